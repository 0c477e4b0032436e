#include "input/fillsoil.h"

#include <optional>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "input/editors.h"
#include "input/soilcelledit.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/numbers.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/records_io.h"
#include "model/rounding.h"

static_assert(kFillBoxCount == std::tuple_size_v<decltype(InputEditorState::FillKeptTexts)>);

namespace {

SoilRecord& fill() { return Soils[kFillSoil]; }

Single* fieldOf(int box) {
    SoilRecord& s = fill();
    switch (box) {
        case fbBulkDensity: return &s.BulkDensity;
        case fbSaturatedDensity: return &s.SaturatedDensity;
        case fbYoungs: return &s.YoungsModulus;
        case fbYoungsIncrease: return &s.YoungsModulusIncrease;
        case fbActivePhi: return &s.ActivePhi;
        case fbActiveCohesion: return &s.ActiveCohesion;
        case fbActiveRatio: return &s.ActiveWallFriction;
        case fbPassivePhi: return &s.PassivePhi;
        case fbPassiveCohesion: return &s.PassiveCohesion;
        case fbPassiveRatio: return &s.PassiveWallFriction;
        default: return nullptr;
    }
}

bool isNumberBox(int box) { return box >= fbBulkDensity && box < kFillBoxCount; }
bool isStrength(int box) { return box >= fbActivePhi && box <= fbPassiveRatio; }
bool isDensity(int box) { return box == fbBulkDensity || box == fbSaturatedDensity; }
// The boxes whose values take effect as they are typed.
bool isLive(int box) { return isStrength(box) || isDensity(box); }

// The soils grid's column of the same value.
int gridColumn(int box) {
    switch (box) {
        case fbBulkDensity: return 2;
        case fbSaturatedDensity: return 3;
        case fbYoungs: return 4;
        case fbYoungsIncrease: return 5;
        case fbActiveCohesion:
        case fbPassiveCohesion: return 6;
        case fbActivePhi:
        case fbPassivePhi: return 8;
        default: return 9;  // the wall friction ratios
    }
}

// The decimals a box shows: a typed value is kept to them, so that the
// soil holds what the box shows. Phi and cohesion show their own digits.
int decimalsOf(int box) {
    switch (box) {
        case fbBulkDensity:
        case fbSaturatedDensity: return 1;
        case fbYoungs:
        case fbYoungsIncrease: return 0;
        case fbActiveRatio:
        case fbPassiveRatio: return 2;
        default: return 6;
    }
}

std::string shown(int box, Single v) {
    switch (box) {
        case fbBulkDensity:
        case fbSaturatedDensity: return FormatNumber(v, "####.0");
        case fbYoungs:
        case fbYoungsIncrease: return FormatNumber(v, "#####0");
        case fbActiveRatio:
        case fbPassiveRatio: return FormatNumber(v, "0.00");
        default: return NumberText(v);
    }
}

// The value a box's text gives without a word said: a number within the
// box's limits, kept to its decimals; nothing for anything else.
std::optional<Single> quietValue(int box, const std::string& text) {
    Single lo = 0, hi = 0;
    if (!FillBoxLimits(box, lo, hi) || !IsWholeNumber(text)) return std::nullopt;
    const double v = RoundTypedValue(ReadLeadingNumber(text), decimalsOf(box));
    if (!(v >= lo && v <= hi)) return std::nullopt;
    return static_cast<Single>(v);
}

Single readShown(const std::string& text) { return static_cast<Single>(ReadLeadingNumber(text)); }

void computeCoefficients() { CalcPressureCoefficients("O", kFillSoil, 0, 0); }

void analyseChange() {
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
}

// A live box's value stored, with all that follows from it.
void storeLive(int box, Single v) {
    *fieldOf(box) = v;
    if (isStrength(box)) computeCoefficients();
    analyseChange();
}

std::vector<std::uint8_t> bytesOf(const SoilRecord& s) {
    BinaryWriter w;
    WriteSoilBlock(w, s);
    return w.bytes();
}

void storeAll(const FillTexts& texts) {
    SoilRecord& s = fill();
    s.Description = Utf8Prefix(texts[fbDescription], 15);
    for (int b = fbBulkDensity; b < kFillBoxCount; ++b) *fieldOf(b) = readShown(texts[b]);
    s.ActiveCohesionIncrease = 0;
    s.PassiveCohesionIncrease = 0;
    computeCoefficients();
}

// Leaves a box typed in: false when its entry is refused; `text` becomes
// what the box is to show.
bool leave(int box, std::string& text) {
    const auto b = static_cast<std::size_t>(box);
    if (!isNumberBox(box) || !FillBoxEdited[b]) return true;
    // Cleared first: the message box taking the focus leaves the box again.
    FillBoxEdited[b] = false;
    Single lo = 0, hi = 0;
    FillBoxLimits(box, lo, hi);
    const std::optional<double> typed = BoxValueWithinLimits(text, FillBoxName(box), decimalsOf(box), lo, hi);
    const Single value = typed ? static_cast<Single>(*typed) : FillKeptValues[b];
    if (isLive(box) && *fieldOf(box) != value) storeLive(box, value);
    if (typed) {
        FillKeptValues[b] = value;
        FillKeptTexts[b] = shown(box, value);
    }
    text = FillKeptTexts[b];
    return typed.has_value();
}

}  // namespace

FillTexts FillBoxTexts() {
    const SoilRecord& s = fill();
    FillTexts t;
    t[fbDescription] = s.Description.str();
    for (int b = fbBulkDensity; b < kFillBoxCount; ++b) t[b] = shown(b, *fieldOf(b));
    return t;
}

std::string FillBoxName(int box) {
    switch (box) {
        case fbDescription: return "Description";
        case fbBulkDensity: return "Bulk Density";
        case fbSaturatedDensity: return "Saturated Density";
        case fbYoungs: return "Youngs Modulus";
        case fbYoungsIncrease: return "Y. Mod. Increment";
        default: break;
    }
    if (!isStrength(box)) return {};
    static const char* const kNames[3] = {"Phi (degrees)", "Cohesion", "Wall friction ratio"};
    const bool active = box <= fbActiveRatio;
    return std::string(active ? "Active side: " : "Passive side: ") +
           kNames[(box - (active ? fbActivePhi : fbPassivePhi))];
}

bool FillBoxLimits(int box, Single& lower, Single& upper) {
    if (!isNumberBox(box)) return false;
    const ValueLimits& l = kSoilColumnLimits[gridColumn(box)];
    lower = l.lower;
    upper = l.upper;
    return true;
}

void OpenFillSoil() {
    const FillTexts t = FillBoxTexts();
    // The strength boxes store back what they show.
    for (int b = fbActivePhi; b <= fbPassiveRatio; ++b) *fieldOf(b) = readShown(t[b]);
    computeCoefficients();
    for (int b = fbBulkDensity; b < kFillBoxCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        FillKeptTexts[i] = t[b];
        FillKeptValues[i] = *fieldOf(b);
    }
    FillBoxEdited = {};
    // Closing without typing stores the boxes as shown.
    const SoilRecord keep = fill();
    storeAll(t);
    FillSoilUntouched = bytesOf(fill());
    fill() = keep;
}

void FillBoxChanged(int box, const std::string& text) {
    if (!isNumberBox(box)) return;
    FillBoxEdited[static_cast<std::size_t>(box)] = true;
    if (!isLive(box)) return;
    if (const std::optional<Single> v = quietValue(box, text)) storeLive(box, *v);
}

std::string FillBoxLeft(int box, const std::string& text) {
    std::string t = text;
    leave(box, t);
    return t;
}

std::array<std::string, 4> FillCoefficientTexts() {
    const SoilRecord& s = fill();
    return {FormatNumber(s.Ka, "##0.00"), FormatNumber(s.Kac, "##0.00"), FormatNumber(s.Kp, "##0.00"),
            FormatNumber(s.Kpc, "##0.00")};
}

bool CloseFillSoil(FillTexts& texts) {
    for (int b = fbBulkDensity; b < kFillBoxCount; ++b) {
        // A text other than the one last taken is checked even without a
        // change seen: nothing reaches the soil unchecked.
        if (texts[b] != FillKeptTexts[static_cast<std::size_t>(b)]) FillBoxEdited[static_cast<std::size_t>(b)] = true;
        if (!leave(b, texts[b])) return false;
    }
    storeAll(texts);
    if (bytesOf(fill()) != FillSoilUntouched) {
        DataModified = kTrue;
        MarkProjectChanged();
        CallHook(Ui().RefreshCurrentTab);
    }
    return true;
}
