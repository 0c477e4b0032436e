#include "tiedwall/tiedpages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/resultupdates.h"
#include "model/rounding.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "report/labelkey.h"
#include "report/devicecanvas.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/reportsections.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/tiecatalogues.h"
#include "tiedwall/tiedchecks.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedviews.h"
#include "tiedwall/tiedwall.h"

namespace {

bool Bold() { return LableBoldFlag == -1; }

void Heading(Single line, const std::string& text) {
    TextAlign = 0;
    if (Bold()) BoldOn();
    PrintText(0, line, text);
    if (Bold()) BoldOff();
}

// A row: the label at column 0, the value right-aligned at `column` and the
// unit (when there is one) one column to its right.
void Row(Single column, Single line, const std::string& label, const std::string& value,
         const std::string& unit = {}) {
    PrintLeft(0, line, label);
    TextAlign = 1;
    PrintText(column, line, value);
    TextAlign = 0;
    if (!unit.empty()) PrintText(column + 1, line, unit);
}

// The entry of a list at a stored 1-based choice; empty when out of range.
std::string Entry(const std::vector<std::string>& list, int choice) {
    if (choice < 1 || choice > static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(choice - 1)];
}

std::string SheetPileName(int k) {
    if (k < 1 || k > SheetPileCount || static_cast<std::size_t>(k) >= SheetPiles.size()) return {};
    return SheetPileListText(SheetPiles[static_cast<std::size_t>(k)].Reference.str(),
                             SheetPiles[static_cast<std::size_t>(k)].Weight);
}

// Z piles are driven in pairs, so their block is not rounded to an odd count.
bool ZPiles(int k) {
    if (k < 1 || k > SheetPileCount || static_cast<std::size_t>(k) >= SheetPiles.size()) return false;
    const std::string shape = SheetPiles[static_cast<std::size_t>(k)].ShapeType.trimmed();
    return !shape.empty() && (shape[0] == 'Z' || shape[0] == 'z');
}

// The check row of this description; null when the design has none.
const TiedCheckRecord* Check(const char* description) {
    for (int i = 0; i < TiedCheckCount && i < static_cast<int>(TiedChecks.size()); ++i)
        if (TiedChecks[static_cast<std::size_t>(i)].Description.trimmed() == description)
            return &TiedChecks[static_cast<std::size_t>(i)];
    return nullptr;
}

// The required value of the check row of this description, as the check
// table shows it; NaN when the design has no such row.
double CheckRequired(const char* description) {
    const TiedCheckRecord* c = Check(description);
    return c && !IsSet(c->RequiredUnknown) ? static_cast<double>(c->Required) : std::nan("");
}

// The factor of a soil resistance check row as the check table has it,
// printed under the row's own title with what it requires and its verdict,
// so that the page and the table say the same thing.
void FactorRow(Single column, Single line, const char* description) {
    const TiedCheckRecord* c = Check(description);
    if (!c) {
        Row(column, line, description, "N/A");
        return;
    }
    const std::string required = IsSet(c->RequiredUnknown) ? "N/A" : FormatNumber(c->Required, "0.00");
    Row(column, line, description, IsSet(c->ProvidedUnknown) ? "N/A" : FormatNumber(c->Provided, "######0.00"),
        "required " + required + ", " + TiedCheckVerdictText(*c));
}

std::string Value(double v, const char* pattern) {
    return std::isfinite(v) ? FormatNumber(v, pattern) : std::string("N/A");
}

// Every check of the table is marked on the page with its verdict, on the
// row of what the check allows: the capacity (or the factor, above) with
// its unit, then the verdict. The capacity printed is the table's own, so
// the page and the table never differ.
void CapacityRow(Single column, Single line, const std::string& label, const char* check, double ownValue,
                 const char* pattern, const std::string& unit) {
    const TiedCheckRecord* c = Check(check);
    if (!c) {
        Row(column, line, label, Value(ownValue, pattern), unit);
        return;
    }
    Row(column, line, label, IsSet(c->ProvidedUnknown) ? "N/A" : FormatNumber(c->Provided, pattern),
        unit + ", " + TiedCheckVerdictText(*c));
}

// A load the table lists without a capacity to compare it with, marked as
// the table marks it.
void LoadRow(Single column, Single line, const std::string& label, const char* check, double value,
             const char* pattern, const std::string& unit) {
    const TiedCheckRecord* c = Check(check);
    Row(column, line, label, FormatNumber(value, pattern), c ? unit + ", " + TiedCheckVerdictText(*c) : unit);
}

// The bending and shear checks of a twin channel waling ("Anchor waling",
// "Front waling"): its section, what its grade allows and the actual moment
// and shear, from ReportLine on, each allowance marked with the verdict of
// its check row (`bendingCheck`, `shearCheck`). The shear allowed is the
// check's: 0.6 x yield, the yield divided by the factor on yield as for
// bending. Returns the first line of the shear block.
Single PrintTwinWalingChecks(Single v, const std::string& name, const WalingChannelRecord& w, double moment,
                             double shear, const char* bendingCheck, const char* shearCheck) {
    const TiedWallInputRecord& t = TiedWallInput;
    const char* kN1 = "#########0.0";
    const double z2 = 2.0 * w.ElasticModulus;
    const double stress = static_cast<double>(t.WalingYield) / t.WalingYieldFactor;
    Single r = ReportLine;
    Heading(r + 1, name + " bending check");
    Row(v, r + 2, "Elastic section modulus of twin section", Value(z2, kN1), "cm3");
    CapacityRow(v, r + 3, "Allowable bending moment", bendingCheck, stress * z2 / 1000, kN1, "kNm");
    Row(v, r + 4, "Actual bending moment", Value(moment, kN1), "kNm");
    const double dt2 = 2.0 * w.Depth * w.WebThickness;
    r += 5;
    Heading(r + 1, name + " shear check");
    Row(v, r + 2, "Shear area in twin webs", Value(dt2 / 100, kN1), "cm2");
    CapacityRow(v, r + 3, "Allowable shear force (0.6xYield/Factor)", shearCheck, dt2 * 0.6 * stress / 1000, kN1,
                "kN");
    Row(v, r + 4, "Actual shear force", Value(shear, kN1), "kN");
    return r;
}

// Whether the wall analysis the tie load comes from applied partial factors
// above 1: its prop forces are then design values already.
bool WallAnalysisFactored() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    for (Single f : {o.FactorActiveSoil, o.FactorActiveWater, o.FactorPassiveSoil, o.FactorPassiveWater,
                     o.FactorDrainedCohesion, o.FactorUndrainedCohesion, o.FactorTanPhi, o.FactorSoilLoads,
                     o.FactorWallLoads})
        if (f > 1) return true;
    return false;
}

constexpr double kDegrees = 180.0 / static_cast<double>(kPiAsSingleF);

}  // namespace

void PrintTiedWallInput() {
    const TiedWallInputRecord& t = TiedWallInput;
    NewPage();
    PrintPageHeader();
    Heading(12, "Tied Wall Input Data");
    Heading(14, "Tie loads");
    const Single v = 40;
    // A prop force of an analysis with partial factors is factored already,
    // and the tie's load factor comes on top of them.
    Row(v, 15, "Basic load from wall analysis", FormatNumber(Props[1].BasicLoad, "#######0.0"),
        WallAnalysisFactored() ? "kN/m (factored by the wall analysis)" : "kN/m");
    Row(v, 16, "Minimum load factor to be applied", FormatNumber(t.TieLoadFactor, "#######0.00"));
    Row(v, 17, "Minimum design load", FormatNumber(t.MinimumTieLoad, "######0.0"), "kN/m");
    Row(v, 18, "Design load for tie system", FormatNumber(TieDesignLoad, "#######0.0"), "kN/m");
    if (t.SoilFactorsOnly != 0)
        Row(v, 19, "Anchor soil resistance is factored by", FormatNumber(t.RequiredSoilFactor, "#######0.00"));
    else
        PrintLeft(0, 19, "Partial factors from main wall analysis are applied to anchor analysis");
    PrintLeft(0, 20, IsSet(t.AnchorFriction) ? "Soil parameters are derived assuming anchor/soil friction"
                                      : "No anchor/soil friction is assumed in determining soil parameters");
    Heading(22, "Anchor and waling details");
    // With the partial factors of the wall analysis the anchor takes the
    // surcharge factored: the page gives the value used, and what it came from.
    const Single surchargeFactor = AnchorSurchargeFactor();
    Row(v, 23, "Surcharge applied behind anchor", FormatNumber(t.AnchorSurcharge * surchargeFactor, "#######0.0"),
        surchargeFactor == 1 ? std::string("kN/m2")
                             : "kN/m2 (" + FormatNumber(t.AnchorSurcharge, "0.0") + " x partial factor " +
                                   FormatNumber(surchargeFactor, "0.00") + ")");
    Row(v, 24, "Dimension from wall to anchor", FormatNumber(t.AnchorDistance, "#######0.0"), "m");
    PrintLeft(0, 25, "Front waling sections (twin)");
    PrintLeft(36, 25, Entry(WalingChannelTexts(), t.FrontWalingSection));
    Row(v, 26, "Yield stress of waling sections", FormatNumber(t.WalingYield, "#######0"), "N/mm2");
    Row(v, 27, "Factor on yield for service bending", FormatNumber(t.WalingYieldFactor, "#######0.00"));
    Heading(29, "Tie details");
    PrintLeft(0, 30, "Tie description");
    PrintLeft(36, 30, Entry(TieBarTexts(), t.TieBar));
    Row(v, 31, "Tie bar diameter", FormatNumber(t.TieDiameter, "#######0.0"), "mm");
    Row(v, 32, "Minor diameter of thread", FormatNumber(t.ThreadDiameter, "#######0.0"), "mm");
    Row(v, 33, "Yield stress of tie material", FormatNumber(t.TieYield, "#######0"), "N/mm2");
    Row(v, 34, "Factor on yield for tension in tie bar", FormatNumber(t.TieBarFactor, "#######0.00"));
    Row(v, 35, "Factor on yield for tension in thread", FormatNumber(t.ThreadFactor, "#######0.00"));
    Row(v, 36, "Tie spacing at front wall", FormatNumber(t.TieSpacing, "#######0.00"), "m");
    Row(v, 37, "Tie level at front wall", FormatNumber(Props[1].Level, "#######0.00"), "m");
    Row(v, 38, "Tie level at anchor", FormatNumber(t.AnchorTieLevel, "#######0.00"), "m");
    Heading(40, "Anchor layout and type");
    if (IsSet(t.ContinuousAnchor)) {
        PrintLeft(0, 41, "The anchor structure is continuous");
        ReportLine = 41;
    } else {
        PrintLeft(0, 41, "The anchor is split into blocks");
        Row(v, 42, "Number of ties per anchor block", FormatNumber(t.TiesPerBlock, "#######0.00"));
        Row(v, 43, "Length of each anchor block", FormatNumber(AnchorPlanLength, "#######0.00"),
            t.AnchorType == 1 && !ZPiles(t.AnchorPileSection) ? "m (after rounding up to an odd number of piles)"
                                                              : "m");
        ReportLine = 44;
    }
    const Single r = ReportLine;
    switch (t.AnchorType) {
    case 0:
        PrintLeft(0, r + 1, "Type of anchor");
        PrintLeft(36, r + 1, "Concrete block");
        Row(v, r + 2, "Width of concrete block", FormatNumber(t.BlockWidth, "#######0.00"), "m");
        Row(v, r + 3, "Height of concrete block", FormatNumber(t.BlockHeight, "#######0.00"), "m");
        ReportLine = r + 3;
        break;
    case 1:
        PrintLeft(0, r + 1, "Type of anchor");
        PrintLeft(36, r + 1, "Sheet pile wall");
        PrintLeft(0, r + 2, "Sheet pile section description");
        PrintLeft(36, r + 2, SheetPileName(t.AnchorPileSection));
        Row(v, r + 3, "Sheet pile length (tie at mid height)",
            FormatNumber(RoundHalfEven(static_cast<double>(AnchorTopLevel) - t.AnchorTieLevel, 1), "#######0.0"), "m");
        Row(v, r + 4, "Sheet pile material yield stress", FormatNumber(t.AnchorPileYield, "#######0"), "N/mm2");
        Row(v, r + 5, "Factor on yield for service bending", FormatNumber(t.AnchorPileYieldFactor, "#######0.00"));
        PrintLeft(0, r + 6, "Anchor wall waling section (twin)");
        PrintLeft(36, r + 6, Entry(WalingChannelTexts(), t.AnchorWalingSection));
        ReportLine = r + 6;
        break;
    case 2:
        PrintLeft(0, r + 1, "Type of anchor");
        PrintLeft(36, r + 1, "Concrete beam on bearing piles");
        Row(v, r + 2, "Width of concrete piled beam", FormatNumber(t.BeamWidth, "#######0.00"), "m");
        Row(v, r + 3, "Height of concrete piled beam", FormatNumber(t.BeamHeight, "#######0.00"), "m");
        Row(v, r + 4, "Spacing of bearing piles", FormatNumber(t.BearingPileSpacing, "#######0.00"), "m");
        Row(v, r + 5, "Rake of bearing piles", "1 in " + FormatNumber(t.BearingPileRake, "#######0.0"));
        ReportLine = r + 5;
        break;
    default:
        PrintLeft(0, r + 1, "Type of anchor");
        break;
    }
    TextAlign = 0;
}

void PrintTiedWallCalculations() {
    const TiedWallInputRecord& t = TiedWallInput;
    NewPage();
    PrintPageHeader();
    Heading(12, "Tied Wall Design Calculations");
    ReportLine = 13;
    const Single v = 50;
    const char* kN1 = "#########0.0";
    if (t.AnchorType != 2) {
        if (!IsSet(t.ContinuousAnchor)) {
            const Single r = ReportLine;
            Heading(r + 1, "Stability of a single anchor block");
            Row(v, r + 2, "Tie force on one anchor block", FormatNumber(BlockTieForce, kN1), "kN");
            Row(v, r + 3, "Active force on one anchor block", FormatNumber(AnchorActiveForce, kN1), "kN");
            Row(v, r + 4, "Passive resistance of one anchor block", FormatNumber(AnchorPassiveForce, kN1), "kN");
            Row(v, r + 5, "Side friction on passive wedge (2 sides)", FormatNumber(WedgeSideFriction, kN1), "kN");
            FactorRow(v, r + 6, "Factor on soil resistance as blocks");
            ReportLine = r + 7;
        }
        const Single r = ReportLine;
        Heading(r + 1, "Stability of a continuous anchor");
        Row(v, r + 2, "Tie force on unit length of anchor", FormatNumber(TieCheckLoad, kN1), "kN/m");
        Row(v, r + 3, "Active force on anchor", FormatNumber(AnchorActiveForcePerMetre, kN1), "kN/m");
        Row(v, r + 4, "Passive resistance of anchor", FormatNumber(AnchorPassiveForcePerMetre, kN1), "kN/m");
        FactorRow(v, r + 5, "Factor on soil resistance, continuous");
        ReportLine = r + 6;
    } else if (!IsSet(t.ContinuousAnchor)) {
        const Single r = ReportLine;
        const char* p = "#########0";
        Heading(r + 1, "Pile loads in an anchor block");
        Row(v, r + 2, "Tie force on one anchor block", FormatNumber(BlockTieForce, p), "kN");
        Row(v, r + 3, "Net vertical load on a block", FormatNumber(AnchorVerticalLoad, p), "kN");
        Row(v, r + 4, "Number of compression piles in block", FormatNumber(CompressionPiles, p));
        Row(v, r + 5, "Number of tension piles in block", FormatNumber(TensionPiles, p));
        LoadRow(v, r + 6, "Compression load in each front raking pile", "Compression in front anchor piles",
                FrontPileLoad, p, "kN");
        LoadRow(v, r + 7, "Tension load in each rear raking pile", "Tension in rear anchor piles", RearPileLoad, p,
                "kN");
        ReportLine = r + 8;
    } else {
        const Single r = ReportLine;
        const char* p = "#########0";
        Heading(r + 1, "Pile loads in a continuous anchor");
        Row(v, r + 2, "Tie force on anchor", FormatNumber(BlockTieForce, p), "kN/m");
        Row(v, r + 3, "Net vertical load on anchor", FormatNumber(AnchorVerticalLoad, p), "kN/m");
        LoadRow(v, r + 4, "Compression load in each front raking pile", "Compression in front anchor piles",
                FrontPileLoad, p, "kN");
        LoadRow(v, r + 5, "Tension load in each rear raking pile", "Tension in rear anchor piles", RearPileLoad, p,
                "kN");
        ReportLine = r + 6;
    }
    {
        const Single r = ReportLine;
        const double va = TieVerticalAngle, pa = TiePlanAngle;
        Heading(r + 1, "Tie capacity");
        Row(v, r + 2, "Spacing of ties at the anchor block", FormatNumber(AnchorTieSpacing, "#######0.00"), "m");
        Row(v, r + 3, "Horizontal angle of ties (max. in plan)", FormatNumber(pa * kDegrees, "#######0.0"), "degrees");
        Row(v, r + 4, "Vertical angle of ties (in section)", FormatNumber(va * kDegrees, "#######0.0"), "degrees");
        Row(v, r + 5, "Maximum axial load in a single tie",
            Value(static_cast<double>(t.TieSpacing) * TieCheckLoad / (std::cos(va) * std::cos(pa)), "#######0.0"),
            "kN");
        const double pi = kPiAsSingleF;
        CapacityRow(v, r + 6, "Allowable load in main section of tie", "Tie load - Limit in main bar",
                    pi / 4 * t.TieDiameter * t.TieDiameter * t.TieYield / t.TieBarFactor / 1000, "#######0.0", "kN");
        CapacityRow(v, r + 7, "Allowable load in threaded section of tie", "Tie load - Limit in threaded section",
                    pi / 4 * t.ThreadDiameter * t.ThreadDiameter * t.TieYield / t.ThreadFactor / 1000, "#######0.0",
                    "kN");
        ReportLine = r + 8;
    }
    if (t.AnchorType == 1) {
        double modulus = std::nan("");
        const int k = t.AnchorPileSection;
        if (k >= 1 && k <= SheetPileCount && static_cast<std::size_t>(k) < SheetPiles.size())
            modulus = SheetPiles[static_cast<std::size_t>(k)].ElasticModulus;
        Single r = ReportLine;
        Heading(r + 1, "Anchor sheet pile bending check");
        CapacityRow(v, r + 2, "Elastic section modulus", "Sheet pile section modulus", modulus, "#########0", "cm3/m");
        CapacityRow(v, r + 3, "Allowable bending moment", "Sheet pile bending",
                    t.AnchorPileYield * modulus / (static_cast<double>(t.AnchorPileYieldFactor) * 1000), kN1, "kNm/m");
        Row(v, r + 4, "Applied bending moment",
            Value(static_cast<double>(BlockTieForce) / AnchorPlanLength * (AnchorTopLevel - t.AnchorTieLevel) / 8, kN1),
            "kNm/m");
        ReportLine = r + 5;

        // The actual moment and shear of the anchor waling are the check
        // table's, which treat a single tie per block as a point load on
        // the block's own length.
        ReportLine = PrintTwinWalingChecks(v, "Anchor waling", AnchorWaling, CheckRequired("Anchor waling bending"),
                                           CheckRequired("Anchor waling shear"), "Anchor waling bending",
                                           "Anchor waling shear") +
                     5;
    }
    const int wallType = DesignInput.WallType;
    // The first line free after the sections: the front waling checks leave
    // ReportLine on their last row, the others one past theirs.
    Single next = ReportLine;
    if (wallType == 0 || wallType == 3) {
        const double s = t.TieSpacing;
        ReportLine = PrintTwinWalingChecks(v, "Front waling", FrontWaling, s * s * TieCheckLoad / 10,
                                           0.55 * TieCheckLoad * s, "Main wall waling bending",
                                           "Main wall waling shear") +
                     4;
        next = ReportLine + 1;
    }
    // What the design warns of beside its checks, after a blank line, carried
    // over a page of its own when it runs past the last line.
    const auto newPage = [] {
        NewPage();
        PrintPageHeader();
        return Single(12);
    };
    for (const std::string& w : TiedWallDesign.Warnings) {
        Single line = next + 1;
        if (line + 1 > LinesPerPage) line = newPage();
        Heading(line, "Warning");
        // Within the page header's frame, 180 mm across, as the rows above.
        next = PrintMessageLines(0, line + 1, w, newPage, 180);
        ReportLine = next - 1;
    }
    TextAlign = 0;
}

void PrintTiedWallDrawing(bool plan) {
    // The window of the report's drawing pages, 160 mm across by 180 mm
    // down; the view is laid out on a canvas of that size in twips.
    OutputTarget* printer = OutputTargetFor(DevicePrinter);
    if (!printer) throw OutputDeviceError("no printer available");
    const Single pageWidth = static_cast<Single>(printer->PageWidth());
    DrawingCentreX = (pageWidth - LeftMargin - RightMargin) / 2;
    const double centreX = DrawingCentreX, centreY = 170;
    const double natural = 25.4 / 1440;  // mm per twip
    const double w = 160 / natural, h = 180 / natural;
    auto draw = [plan](Canvas& c) {
        if (plan)
            DrawTiedWallPlan(c);
        else
            DrawTiedWallSection(c);
    };
    // The strata the section could not name in place: their tags in the
    // margin left of the picture and the key under it, whose caption stays
    // at the picture's foot. A key too long for the page under a picture of
    // the full window takes room from the picture's foot: the picture is
    // drawn shorter, and so at a smaller scale, until the key fits under it.
    double height = h;  // of the picture, in twips
    double k = natural, offsetX = 0, offsetY = 0;
    std::string scale;
    KeyPlace at;
    const double last = (LinesPerPage - 1) * LineHeight;
    for (int pass = 0; pass < 8; ++pass) {
        LayoutCanvas probe(w, height, natural, 0, 0);
        draw(probe);
        // The view fits itself at s twips a metre, the smaller of its two
        // scales; the page takes the next standard scale below that fit.
        const double s = std::min<double>(SectionScale, SectionScaleX);
        k = natural;
        scale.clear();
        if (s > 0 && std::isfinite(s)) {
            DrawingScale = ScaleForRatio(static_cast<Single>(1000 / (s * natural)), IsSet(ProjectHeader.StandardReportScales));
            if (DrawingScale > 0) {
                k = 1000 / (s * DrawingScale);
                scale = "Scale 1 to " + GeneralNumber(DrawingScale);
            }
        }
        // The view centres itself on its picture: the middle of the full
        // picture on the middle of the window, a shorter one from the same
        // top.
        offsetX = centreX - w / 2 * k;
        offsetY = centreY - h / 2 * k;
        if (plan) break;
        LayoutCanvas layout(w, height, k, offsetX, offsetY);
        draw(layout);
        const TiedSectionKey& key = LastTiedSectionKey();
        at.keyTop = static_cast<Single>(offsetY + height * k + 2);
        at.keyRight = static_cast<Single>(2 * centreX);
        const double under = KeyHeight(key.labels, at);
        if (LinesPerPage <= 0 || at.keyTop + under <= last || height < h / 4) break;
        height -= (at.keyTop + under - last) / k + 1;
    }
    BeginReportPage(plan ? "Tied wall plan drawing" : "Tied wall cross section drawing", scale);
    DeviceCanvas page(w, height, k, offsetX, offsetY);
    draw(page);
    if (!plan) {
        const TiedSectionKey& key = LastTiedSectionKey();
        std::vector<KeyedLabel> labels = key.labels;
        for (KeyedLabel& l : labels) l.y = offsetY + l.y * k;
        LabelRoom room(0.3);
        SetPen(0);
        at.leftEdge = static_cast<Single>(offsetX + key.edge * k);
        at.rightEdge = static_cast<Single>(offsetX + w * k);
        at.top = static_cast<Single>(offsetY + key.top * k);
        at.bottom = static_cast<Single>(offsetY + key.bottom * k);
        at.keyTop = static_cast<Single>(offsetY + height * k + 2);
        at.keyRight = static_cast<Single>(2 * centreX);
        PrintTagsAndKey(labels, room, at);
    }
    SetPen(0);
    TextAlign = 0;
}

void PrintTiedWallGroup() {
    const TiedWallInputRecord& t = TiedWallInput;
    if (!IsSet(t.PrintTiedWall)) return;
    // A design that failed stays out of date and says why; one that
    // succeeded for an earlier project, or none at all, was not brought up
    // to date before the run: never its pages.
    if (TiedWallDesign.ok ? IsOutOfDate(kTiedResults) : TiedWallDesign.reason.empty()) {
        PrintNotDesignedPage("Tied Wall Design", NotDesignedText(kTiedNotDesignedReason));
        return;
    }
    if (!TiedWallDesign.ok) {
        // No design: its pages would show zeros and another bar's loads.
        PrintNotDesignedPage("Tied Wall Design", TiedWallDesign.reason, !SectionDoesNotApply(TiedWallDesign.reason));
        return;
    }
    if (IsSet(t.PrintInput)) PrintTiedWallInput();
    if (IsSet(AbortPrinting)) return;
    if (IsSet(t.PrintCalculations)) PrintTiedWallCalculations();
    if (IsSet(AbortPrinting)) return;
    if (IsSet(t.PrintSectionDrawing)) PrintTiedWallDrawing(false);
    if (IsSet(AbortPrinting)) return;
    if (IsSet(t.PrintPlanDrawing)) PrintTiedWallDrawing(true);
}

namespace {

// A wall without a prop prints only the page that says why, which the
// estimate does not count.
int TiedPageEstimate() {
    const TiedWallInputRecord& t = TiedWallInput;
    if (ProjectHeader.PropCount <= 0) return 0;
    int pages = 0;
    for (Flag f : {t.PrintInput, t.PrintCalculations, t.PrintSectionDrawing, t.PrintPlanDrawing})
        if (IsSet(f)) pages += 1;
    return pages;
}

// The design the pages print, brought up to date as the Tied Wall tab does
// (the inputs it derives included), and the critical slip circle the
// cross section shows when it is asked to.
void PrepareTiedWallGroup() {
    UpdateTiedWallDesign();
    if (IsSet(ShowSlipCircle)) BringUpToDate(kSlipResults);
}

[[maybe_unused]] const bool kTiedSectionRegistered = RegisterReportSection(
    {kTiedWallSectionOrder, "Tied wall", [] { return IsSet(TiedWallInput.PrintTiedWall); }, TiedPageEstimate,
     PrintTiedWallGroup, PrepareTiedWallGroup});

}  // namespace
