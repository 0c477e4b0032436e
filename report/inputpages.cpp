// The wall input data pages of the report: pile geometry, soils and ground
// water, water pressure profiles, construction sequence, code of practice,
// analysis options and deflection parameters.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/rounding.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"

namespace {

constexpr Single kListEnd = -100000.0f;

void Heading(Single line, const std::string& text) {
    TextAlign = 0;
    if (LableBoldFlag == -1) BoldOn();
    PrintText(0, line, text);
    if (LableBoldFlag == -1) BoldOff();
}

void PageBreak() {
    NewPage();
    PrintPageHeader();
}

// A value rounded to two decimals (halves to even) in general form, with a
// leading blank when it is not negative.
std::string Rounded(double v) { return LeadingBlankNumber(static_cast<Single>(RoundHalfEven(v, 2))); }

std::string CiriaText(Integer code) {
    switch (code) {
    case 11: return "A1";
    case 12: return "A2";
    case 13: return "A3";
    case 21: return "BF";
    case 22: return "BS";
    case 31: return "C";
    default: return "";
    }
}

// One soil row: line L the common and active values, L + 1 the passive ones.
void SoilRow(const SoilRecord& s, Single line, bool withTop) {
    if (withTop) PrintRight(7, line, FormatNumber(s.TopLevel, "####.00"));
    PrintLeft(9, line, s.Description.trimmed());
    PrintRight(33, line, FormatNumber(s.BulkDensity, "###.00"));
    PrintRight(39, line, FormatNumber(s.SaturatedDensity, "###.00"));
    PrintRight(45, line, FormatNumber(s.YoungsModulus, "#####0"));
    PrintRight(51, line, FormatNumber(s.YoungsModulusIncrease, "#####0"));
    const char* whole = "####0;-####0; ";
    const char* tenth = "####0.0;-####0.0; ";
    const char* ratio = "###.00;-###.00; ";
    PrintRight(57, line, FormatNumber(s.ActiveCohesion, whole));
    PrintRight(57, line + 1, FormatNumber(s.PassiveCohesion, whole));
    PrintRight(63, line, FormatNumber(s.ActiveCohesionIncrease, tenth));
    PrintRight(63, line + 1, FormatNumber(s.PassiveCohesionIncrease, tenth));
    PrintRight(67, line, FormatNumber(s.ActivePhi, whole));
    PrintRight(67, line + 1, FormatNumber(s.PassivePhi, whole));
    PrintRight(73, line, FormatNumber(s.ActiveWallFriction, ratio));
    PrintRight(73, line + 1, FormatNumber(s.PassiveWallFriction, ratio));
    PrintRight(78, line, FormatNumber(s.Ka, ratio));
    PrintRight(78, line + 1, FormatNumber(s.Kp, ratio));
    PrintRight(83, line, FormatNumber(s.Kac, ratio));
    PrintRight(83, line + 1, FormatNumber(s.Kpc, ratio));
    if (IsSet(AnalysisOptions.CiriaPressures)) PrintRight(88, line, CiriaText(s.CiriaClass));
}

void PileGeometry() {
    Heading(12, "Pile geometry");
    const WallGeometryRecord& g = WallGeometry;
    PrintLeft(0, 14, "Pile top Level");
    PrintTextAtPoint("Pile Length");
    PrintTextAtPoint("Pile toe level");
    PrintRight(21, 14, Rounded(g.PileTopLevel));
    PrintTextAtPoint(Rounded(g.PileLength));
    PrintTextAtPoint(Rounded(g.PileToeLevel));
    PrintLeft(22, 14, "m");
    PrintTextAtPoint("m");
    PrintTextAtPoint("m");
}

// The soils table's column headings over the three lines from line `l`.
void SoilHeadings(Single l) {
    struct H {
        Single c;
        const char *a, *b, *d;
    };
    const H headings[] = {{7, "Top", "Level", "m"},      {33, "Bulk", "Dens", "kN/m3"}, {39, "Sat'", "Dens", "kN/m3"},
                          {45, "Young", "Mod", "kN/m2"}, {51, "Young", "Inc.", "kN/m3"}, {57, "Cu", "C'", "kN/m2"},
                          {63, "C", "Inc.", "kN/m3"},    {67, "", "Phi", "Deg"},       {73, "Wall", "Shear", "Ratio"},
                          {78, "Ka", "Kp", ""},          {83, "Kac", "Kpc", ""}};
    for (const H& h : headings) {
        if (*h.a) PrintRight(h.c, l, h.a);
        PrintRight(h.c, l + 1, h.b);
        if (*h.d) PrintRight(h.c, l + 2, h.d);
    }
    PrintLeft(9, l + 1, "Description");
    if (IsSet(AnalysisOptions.CiriaPressures)) {
        PrintRight(88, l, "Ciria");
        PrintRight(88, l + 1, "Class");
    }
}

void SoilsAndWater() {
    Heading(19, "Soils and ground water initial data");
    PrintLeft(40, 19, "(Soils data given for active and passive sides)");
    PrintLeft(0, 21, "Initial Ground Water level   " + Rounded(WallGeometry.InitialWaterLevel));
    SoilHeadings(23);

    // A full page ends the table there; a row still to come goes on below
    // the title and the headings of the next page.
    bool full = false;
    auto continueTable = [&] {
        PageBreak();
        Heading(ReportLine, "Soils and ground water initial data - continued");
        SoilHeadings(ReportLine + 2);
        ReportLine += 6;
        full = false;
    };
    ReportLine = 27;
    for (int s = 1; s <= ProjectHeader.SoilCount && s < kFillSoil; ++s) {
        if (full) continueTable();
        SoilRow(Soils[static_cast<std::size_t>(s)], ReportLine, true);
        ReportLine += 3;
        full = ReportLine + 7 > LinesPerPage;
    }
    bool fill = false;
    for (int i = 1; i <= ProjectHeader.StageCount && i <= kMaxStages; ++i) {
        const Integer t = Stages[static_cast<std::size_t>(i)].Type;
        if (t == stActiveSideFill || t == stPassiveSideFill) fill = true;
    }
    if (fill) {
        if (full) continueTable();
        else ReportLine += 3;
        SoilRow(Soils[kFillSoil], ReportLine, false);
        ReportLine += 3;
    } else if (full) {
        PageBreak();
    }
    if (ProjectHeader.CoefficientMethod == 2) {
        PrintLeft(0, ReportLine, "Note");
        PrintLeft(9, ReportLine, "The automatic generation of soil pressure coefficients has been turned off.");
        PrintLeft(9, ReportLine + 1, "The values displayed in the table above may have been entered manually.");
        ReportLine += 3;
    }
}

void WaterProfilesSection() {
    const int last = ProjectHeader.StageCount;
    if (last < 1 || last > kMaxStages || Stages[static_cast<std::size_t>(last)].WaterProfile == 0) return;
    if (LinesPerPage - ReportLine < 12) PageBreak();
    Heading(ReportLine, "Water pressure profiles");
    // The column headings stand over the first profile of each page; a
    // page after the first begins with the title as continued. A profile
    // that would run past the page's last line begins the next page.
    bool headed = false, continued = false;
    for (int p = 1; p <= kWaterProfileCount; ++p) {
        const WaterProfileRecord& w = WaterProfiles[static_cast<std::size_t>(p)];
        if (w.ActiveLevels[1] == kListEnd) continue;
        int active = 0, passive = 0;
        while (active < 10 && w.ActiveLevels[static_cast<std::size_t>(active + 1)] != kListEnd) ++active;
        while (passive < 10 && w.PassiveLevels[static_cast<std::size_t>(passive + 1)] != kListEnd) ++passive;
        const int rows = std::max(active, passive);
        if (headed && ReportLine + static_cast<Single>(rows) > LinesPerPage) {
            PageBreak();
            headed = false;
            continued = true;
        }
        if (!headed) {
            if (continued) {
                Heading(ReportLine, "Water pressure profiles - continued");
                ReportLine += 2;
            }
            const Single l = ReportLine;
            const struct {
                Single c;
                const char *a, *b, *d;
            } h[] = {{40, "Active", "Actual", "Level"},
                     {49, "Active", "Water", "Level"},
                     {60, "Passive", "Actual", "Level"},
                     {69, "Passive", "Water", "Level"}};
            for (const auto& x : h) {
                PrintRight(x.c, l, x.a);
                PrintRight(x.c, l + 1, x.b);
                PrintRight(x.c, l + 2, x.d);
            }
            ReportLine += 3;
            headed = true;
        }
        const Single l = ReportLine;
        PrintLeft(1, l + 1, "Water pressure profile " + FormatNumber(p, "####0"));
        for (int k = 1; k <= active; ++k) {
            PrintRight(40, l + k, FormatNumber(w.ActiveLevels[static_cast<std::size_t>(k)], "#####0.00"));
            PrintRight(49, l + k, FormatNumber(w.ActiveWaterLevels[static_cast<std::size_t>(k)], "#####0.00"));
        }
        for (int j = 1; j <= passive; ++j) {
            PrintRight(60, l + j, FormatNumber(w.PassiveLevels[static_cast<std::size_t>(j)], "#####0.00"));
            PrintRight(69, l + j, FormatNumber(w.PassiveWaterLevels[static_cast<std::size_t>(j)], "#####0.00"));
        }
        ReportLine += static_cast<Single>(rows + 1);
        if (LinesPerPage - ReportLine < 8) {
            PageBreak();
            headed = false;
            continued = true;
        }
    }
}

void ConstructionSequence() {
    ReportLine += 1;
    const int count = ProjectHeader.StageCount;
    if (LinesPerPage - ReportLine < count + 2) PageBreak();
    Heading(ReportLine, "Construction sequence");
    SequenceHeadings(ReportLine);
    Single row = ReportLine + 5;
    const char* field = "#####.0;-#####.0;";
    for (int i = 1; i <= count && i <= kMaxStages; ++i) {
        row += 1;
        if (row > LinesPerPage) {
            // The table goes on below the headings of a new page.
            PageBreak();
            Heading(ReportLine, "Construction sequence - continued");
            SequenceHeadings(ReportLine);
            row = ReportLine + 6;
        }
        const StageRecord& s = Stages[static_cast<std::size_t>(i)];
        PrintRight(5, row, FormatNumber(i, "###"));
        if (IsSet(s.Analyse)) PrintRight(7, row, "A");
        PrintLeft(9, row, StageTypeName(s.Type));
        const int t = s.Type;
        const bool level = (t >= 1 && t <= 7) || (t >= 9 && t <= 12) || (t >= 15 && t <= 22);
        if (t == stActiveSlopeChange || t == stPassiveSlopeChange) PrintRight(45, row, FormatNumber(s.Angle, "###0.00"));
        else if (level) PrintRight(45, row, FormatNumber(s.Level, "###0.00"));
        const bool load = t == 1 || (t >= 16 && t <= 22);
        const bool offset = t == 1 || (t >= 16 && t <= 20);
        if (load) PrintRight(51, row, FormatNumber(s.Load, field));
        if (offset) PrintRight(57, row, FormatNumber(s.Offset, field));
        if (t == stStripLoad || t == stPatchLoad) PrintRight(63, row, FormatNumber(s.Width, field));
        if (t == stPatchLoad) PrintRight(69, row, FormatNumber(s.Length, field));
    }
    ReportLine = row + 3;
}

std::string StabilityText(const std::string& fosOne, const char* gross, const char* net, const char* passive) {
    if (AnalysisOptions.RequiredFos == 1) return fosOne;
    switch (AnalysisOptions.StabilityMethod) {
    case 1: return gross;
    case 2: return net;
    case 3: return passive;
    default: return "";
    }
}

}  // namespace

void SequenceHeadings(Single l) {
    PrintRight(5, l + 2, "Stage");
    PrintRight(5, l + 3, "Ref");
    PrintLeft(9, l + 3, "Stage Type");
    PrintRight(45, l + 2, "Level or");
    PrintRight(45, l + 3, "Angle");
    PrintRight(45, l + 4, "m/deg.");
    const struct {
        Single c;
        const char *b, *d;
    } h[] = {{51, "Load", "kN(/m)"}, {57, "Offset", "m"}, {63, "Width", "m"}, {69, "Length", "m"}};
    // The columns are narrow for their headings ("Width" and "Length"):
    // each stands a blank clear of the one before it.
    Single names = 45 * ColumnWidth, units = names;
    for (const auto& x : h) {
        names = PrintRightClearOf(x.c, l + 3, x.b, names);
        units = PrintRightClearOf(x.c, l + 4, x.d, units);
    }
}

// The code of practice block shared with the brief printout: labels at
// column 0, names at column 41, values at column 45 from line `l` + 2.
void PrintCodeOfPracticeBlock(Single l, bool brief) {
    Heading(l, "Code of practice");
    const AnalysisOptionsRecord& o = AnalysisOptions;
    PrintLeft(0, l + 2, "Code of practice or reference document");
    PrintLeft(41, l + 2, CodeOfPracticeReportName(ProjectHeader.CodeOfPractice));
    PrintLeft(0, l + 3, "Application of pressures for stability");
    PrintLeft(41, l + 3,
         brief ? StabilityText("Not applicable for FOS=1 on stability", "CP2 method (FOS on gross pressures)",
                               "BSC method (FOS on nett pressures)", "CIRIA 104 (FOS on available passive)")
               : StabilityText("Not applicable for FOS=1 on moments", "FOS on gross pressures",
                               "FOS on net pressures", "FOS on available passive"));
    const struct {
        const char* label;
        Single value;
    } rows[] = {{"FOS on moments (stability check)", o.RequiredFos},
                {"ULS factor on Tan(Phi) values", o.FactorTanPhi},
                {"ULS fFactor on drained cohesion values", o.FactorDrainedCohesion},
                {"ULS factor on undrained cohesion values", o.FactorUndrainedCohesion},
                {"ULS factor on active soil pressures", o.FactorActiveSoil},
                {"ULS factor on passive soil pressures", o.FactorPassiveSoil},
                {"ULS factor on active water pressures", o.FactorActiveWater},
                {"ULS factor on passive water pressures", o.FactorPassiveWater},
                {"ULS factor on loads applied to the soil", o.FactorSoilLoads},
                {"ULS factor on loads applied to the wall", o.FactorWallLoads},
                {"FOS on embedment (stability check)", o.EmbedmentFos},
                {"Correction factor on cantilever embedment", o.CantileverFactor}};
    Single line = l + 4;
    for (const auto& r : rows) {
        PrintLeft(0, line, r.label);
        PrintRight(45, line, FormatNumber(r.value, "#####.00"));
        line += 1;
    }
}

namespace {

void CodeOfPracticeSection() {
    if (LinesPerPage - ReportLine < 15) PageBreak();
    PrintCodeOfPracticeBlock(ReportLine, false);
    ReportLine += 17;
}

void OptionsSection() {
    if (LinesPerPage - ReportLine < 7) PageBreak();
    const Single l = ReportLine;
    Heading(l, "Wall analysis detail options");
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const struct {
        const char* label;
        Single value;
        const char* unit;
    } rows[] = {{"Nominal Phi for load distribution", o.NominalLoadPhi, "Degrees"},
                {"Depth of water filled tension cracks", o.TensionCrackDepth, "m"},
                {"Density of water", o.WaterUnitWeight, "kN/m3"},
                {"Minimum equivalent fluid density", o.MinFluidDensity, "kN/m3"},
                {"Depth of passive softened soil", o.PassiveSofteningDepth, "m"}};
    Single line = l + 2;
    for (const auto& r : rows) {
        PrintLeft(0, line, r.label);
        PrintRight(45, line, FormatNumber(r.value, "####.0"));
        PrintLeft(46, line, r.unit);
        line += 1;
    }
    PrintLeft(0, l + 7, "Continuity model for wall analysis");
    PrintLeft(41, l + 7, IsSet(o.PinnedFrames) ? "Pins at second and lower props" : "Continuous over props");
    ReportLine += 9;
}

void DeflectionSection() {
    if (LinesPerPage - ReportLine < 4) PageBreak();
    const DeflectionRecord& d = DeflectionData;
    Single l = ReportLine;
    Heading(l, "Deflection parameters");
    PrintLeft(0, l + 2, "Wall moment of inertia");
    PrintRight(45, l + 2, FormatNumber(static_cast<double>(d.WallI) * 100000000.0, "#########0"));
    PrintLeft(46, l + 2, "cm4/m");
    PrintLeft(0, l + 3, "Wall Youngs modulus");
    PrintRight(45, l + 3, FormatNumber(d.WallE, "#########0"));
    PrintLeft(46, l + 3, "kN/m2");
    ReportLine += 5;
    for (int n = 1; n <= ProjectHeader.PropCount && n <= kMaxProps; ++n) {
        const auto k = static_cast<std::size_t>(n);
        if (LinesPerPage - ReportLine < 9) {
            PageBreak();
            Heading(ReportLine, "Deflection parameters - continued");
            ReportLine += 2;
        }
        l = ReportLine;
        PrintLeft(0, l, "Properties for prop at " + FormatNumber(Props[k].Level, "####0.0#"));
        const struct {
            const char* label;
            double value;
            const char* pattern;
            const char* unit;
        } rows[] = {{"Prop/Tie cross sectional area", static_cast<double>(d.PropArea[k]) * 10000.0, "#########0", "cm2 each"},
                    {"Prop/Tie Youngs modulus", d.PropE[k], "#########0", "kN/m2"},
                    {"Prop/Tie length", d.PropLength[k], "######0.0", "m"},
                    {"Prop/Tie spacing", d.PropSpacing[k], "#######.0", "m"},
                    {"Waling moment of inertia", static_cast<double>(d.WalingI[k]) * 100000000.0, "#########0", "cm4"},
                    {"Waling Youngs modulus", d.WalingE[k], "#########0", "kN/m2"},
                    {"Prop/Tie preload", d.PropPreload[k], "######0", "kN"},
                    {"Initial lack of fit", d.PropLackOfFit[k], "####0.0", "mm"}};
        for (int r = 0; r < 8; ++r) {
            const Single line = l + 1 + static_cast<Single>(r);
            PrintLeft(0, line, rows[r].label);
            if ((r == 4 || r == 5) && d.WalingOption[k] == 0) {
                PrintLeft(41, line, "Waling deflection not included");
                continue;
            }
            PrintRight(45, line, FormatNumber(rows[r].value, rows[r].pattern));
            PrintLeft(46, line, rows[r].unit);
        }
        ReportLine += 10;
    }
}

}  // namespace

void PrintWallInput() {
    NewPage();
    PrintPageHeader();
    platform::YieldToEvents();
    PileGeometry();
    SoilsAndWater();
    WaterProfilesSection();
    ConstructionSequence();
    CodeOfPracticeSection();
    OptionsSection();
    DeflectionSection();
    TextAlign = 0;
}
