#include "input/waterprofiles.h"

#include <utility>

#include "analysis/analysis.h"
#include "model/numbers.h"
#include "model/appstate.h"
#include "model/format.h"
#include "platform/platform.h"


namespace {

constexpr const char* kPointPattern = "#####0.00";

bool validSide(int side) { return side == wsActive || side == wsPassive; }

bool validProfile(int p) { return p >= 1 && p <= kWaterProfileCount; }

// The profile the dialog works on; CurrentWaterProfile is brought within
// 1 to 6 first, so that no edit ever lands on the unused entry 0.
WaterProfileRecord& current() {
    if (!validProfile(CurrentWaterProfile)) CurrentWaterProfile = 1;
    return WaterProfiles[static_cast<std::size_t>(CurrentWaterProfile)];
}

// Every change of a profile: the grids refilled, the project marked
// modified and the wall analysed again; the cross section redrawn unless
// the change was an edit of a point.
void changed(const WaterDialogHands& hands, bool redraw) {
    CallHook(hands.LoadWaterGrids);
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    if (redraw) CallHook(Ui().RedrawSection);
}

// A value of the editor in whole centimetres, rounded down; never -0.
Single centimetres(double v) {
    const double r = RoundDown(v, 2);
    return static_cast<Single>(r == 0 ? 0.0 : r);
}

void showEditor(const WaterDialogHands& hands) { CallHook(hands.ShowPointEditor); }

}  // namespace

std::array<Single, 11>& ProfileLevels(WaterProfileRecord& p, int side) {
    return side == wsPassive ? p.PassiveLevels : p.ActiveLevels;
}

std::array<Single, 11>& ProfileWaterLevels(WaterProfileRecord& p, int side) {
    return side == wsPassive ? p.PassiveWaterLevels : p.ActiveWaterLevels;
}

int ProfilePointCount(const WaterProfileRecord& p, int side) {
    const std::array<Single, 11>& levels = side == wsPassive ? p.PassiveLevels : p.ActiveLevels;
    for (int i = 1; i <= kMaxProfilePoints; ++i)
        if (levels[static_cast<std::size_t>(i)] == kProfileEnd) return i - 1;
    return kMaxProfilePoints;
}

void ResortProfileSide(WaterProfileRecord& p, int side) {
    if (!validSide(side)) return;
    std::array<Single, 11>& L = ProfileLevels(p, side);
    std::array<Single, 11>& W = ProfileWaterLevels(p, side);
    const int n = ProfilePointCount(p, side);
    // Passes of neighbour swaps until one swaps nothing: a stable sort, so
    // points of equal level keep their order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t i = 1; i < static_cast<std::size_t>(n); ++i) {
            if (L[i] < L[i + 1]) {
                std::swap(L[i], L[i + 1]);
                std::swap(W[i], W[i + 1]);
                swapped = true;
            }
        }
    }
    if (n >= 1) W[1] = L[1];
}

WaterGridContents WaterGridsShown() {
    WaterProfileRecord& p = current();
    WaterGridContents g;
    for (int side = wsActive; side <= wsPassive; ++side) {
        const std::array<Single, 11>& L = ProfileLevels(p, side);
        const std::array<Single, 11>& W = ProfileWaterLevels(p, side);
        const int n = ProfilePointCount(p, side);
        auto& rows = g.Rows[static_cast<std::size_t>(side)];
        for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i)
            rows.push_back({FormatNumber(L[i], kPointPattern), FormatNumber(i == 1 ? L[i] : W[i], kPointPattern)});
        g.DeleteEnabled[static_cast<std::size_t>(side)] = n > 0;
    }
    g.CopyEnabled = CurrentWaterProfile != 1;
    return g;
}

int OpenWaterProfiles() {
    current();
    return CurrentWaterProfile;
}

void SelectWaterProfile(int p) {
    if (validProfile(p)) CurrentWaterProfile = static_cast<Integer>(p);
}

void CopyPreviousWaterProfile(const WaterDialogHands& hands) {
    current();
    const int p = CurrentWaterProfile;
    if (p < 2) return;
    WaterProfiles[static_cast<std::size_t>(p)] = WaterProfiles[static_cast<std::size_t>(p - 1)];
    changed(hands, true);
}

void AddWaterPoint(int side, const WaterDialogHands& hands) {
    if (!validSide(side)) return;
    const int n = ProfilePointCount(current(), side);
    if (n >= kMaxProfilePoints) {
        platform::MsgBox(kProfileFullMessage, platform::Buttons::OK, platform::Icon::Exclamation);
        return;
    }
    EditFirstPoint = ToFlag(n == 0);
    EditPointLevel = kProfileEnd;
    showEditor(hands);
    if (EditPointLevel == kProfileEnd) return;

    // The editor may have run anything: take the profile afresh.
    WaterProfileRecord& p = current();
    const std::size_t slot = static_cast<std::size_t>(ProfilePointCount(p, side)) + 1;
    if (slot > static_cast<std::size_t>(kMaxProfilePoints)) return;
    std::array<Single, 11>& L = ProfileLevels(p, side);
    std::array<Single, 11>& W = ProfileWaterLevels(p, side);
    L[slot] = EditPointLevel;
    W[slot] = slot == 1 ? EditPointLevel : EditPointWaterLevel;
    if (slot < static_cast<std::size_t>(kMaxProfilePoints)) L[slot + 1] = kProfileEnd;
    ResortProfileSide(p, side);
    changed(hands, true);
}

void DeleteWaterPoint(int side, int row, const WaterDialogHands& hands) {
    if (!validSide(side)) return;
    WaterProfileRecord& p = current();
    const int n = ProfilePointCount(p, side);
    if (row < 1 || row > n) return;
    std::array<Single, 11>& L = ProfileLevels(p, side);
    std::array<Single, 11>& W = ProfileWaterLevels(p, side);
    for (std::size_t i = static_cast<std::size_t>(row); i < static_cast<std::size_t>(n); ++i) {
        L[i] = L[i + 1];
        W[i] = W[i + 1];
    }
    L[static_cast<std::size_t>(n)] = kProfileEnd;
    W[static_cast<std::size_t>(n)] = 0;
    if (n - 1 >= 1) W[1] = L[1];
    changed(hands, true);
}

void EditWaterPoint(int side, int row, const WaterDialogHands& hands) {
    if (!validSide(side)) return;
    {
        WaterProfileRecord& p = current();
        const int n = ProfilePointCount(p, side);
        if (row < 1 || row > n) return;
        EditFirstPoint = ToFlag(row == 1);
        EditPointLevel = ProfileLevels(p, side)[static_cast<std::size_t>(row)];
        EditPointWaterLevel = ProfileWaterLevels(p, side)[static_cast<std::size_t>(row)];
    }
    showEditor(hands);
    if (EditPointLevel == kProfileEnd) return;

    WaterProfileRecord& p = current();
    if (row > ProfilePointCount(p, side)) return;
    ProfileLevels(p, side)[static_cast<std::size_t>(row)] = EditPointLevel;
    ProfileWaterLevels(p, side)[static_cast<std::size_t>(row)] = EditPointWaterLevel;
    ResortProfileSide(p, side);
    changed(hands, false);
}

std::array<std::string, 2> PointEditorTexts() {
    if (EditPointLevel == kProfileEnd) return {};
    return {FormatNumber(EditPointLevel, kPointPattern), FormatNumber(EditPointWaterLevel, kPointPattern)};
}

bool PointEditorOK(const std::string& levelText, const std::string& waterText) {
    const double level = ReadLeadingNumber(levelText);
    // The first point's water level follows its level: no pressure at the top.
    const double water = IsSet(EditFirstPoint) ? level : ReadLeadingNumber(waterText);
    auto outside = [](double v) { return v < kLowestProfileLevel || v > kHighestProfileLevel; };
    if (outside(level) || outside(water)) {
        platform::MsgBox(kProfileLimitsMessage);
        return false;
    }
    if (level > water) {
        platform::MsgBox(kWaterBelowLevelMessage);
        return false;
    }
    EditPointLevel = centimetres(level);
    EditPointWaterLevel = centimetres(water);
    return true;
}

void PointEditorCancel() { EditPointLevel = kProfileEnd; }
