// The wall design page of the report: the section and material properties
// the design uses, then the structural checks with an overstress note
// beside each check that fails, and under them what the design says of them.
#include <algorithm>
#include <cmath>
#include <string>

#include "design/boredpile.h"
#include "design/design.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/records.h"
#include "model/rounding.h"
#include "model/settings.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"

namespace {

// The note beside a section class check that fails, in place of an overstress.
constexpr const char* kClassCheckFails = " Fails";

void Heading(Single line, const std::string& text) {
    TextAlign = 0;
    if (LableBoldFlag == -1) BoldOn();
    PrintText(0, line, text);
    if (LableBoldFlag == -1) BoldOff();
}

// A property: label at column 3, value ending at column 42, unit at 43.
void Property(Single line, const std::string& label, const std::string& value, const std::string& unit = {}) {
    PrintLeft(3, line, label);
    if (!value.empty()) PrintRight(42, line, value);
    if (!unit.empty()) PrintLeft(43, line, unit);
}

std::string SheetPileName() {
    const int i = DesignInput.SheetPileIndex;
    if (i < 1 || i >= static_cast<int>(SheetPiles.size())) return "";
    return SheetPiles[static_cast<std::size_t>(i)].Reference.trimmed();
}

std::string KingPileName() {
    const int i = DesignInput.KingPileIndex;
    if (i < 1 || i >= static_cast<int>(UCSections.size())) return "";
    return UCSections[static_cast<std::size_t>(i)].Name.trimmed();
}

std::string TimberGradeName(Integer g) {
    static const char* names[] = {"C16", "C24", "C27", "D30", "D40", "D50"};
    return g >= 1 && g <= 6 ? names[g - 1] : "";
}


void SectionProperties() {
    const DesignInputRecord& d = DesignInput;
    const char* n = "#####";
    switch (d.WallType) {
    case 0:
        PrintLeft(3, 16, "Sheet pile section ref " + SheetPileName());
        ReportLine = 16;
        break;
    case 1:
        Property(16, "Primary pile diameter", FormatNumber(d.PileDiameter, n), "mm");
        Property(17, "Primary pile spacing", FormatNumber(d.PileSpacing, n), "mm");
        Property(18, "Infill pile diameter", FormatNumber(d.InfillPileDiameter, n), "mm");
        Property(19, "Main rebar bar diameter", FormatNumber(d.PileBarDiameter, n), "mm");
        Property(20, "Main rebar number of bars", FormatNumber(d.PileBarCount, n));
        Property(21, "Links/Helix bar diameter", FormatNumber(d.PileLinkDiameter, n), "mm");
        Property(22, "Links/Helix spacing/pitch", FormatNumber(d.PileLinkPitch, n), "mm");
        // What the checks assume of the pile as cast: the cage may stand at
        // any turn, and to EC2 the concrete is a smaller circle round it.
        Property(23, "Cage orientation", "least favourable");
        ReportLine = 23;
        if (d.DesignCode != 0) {
            Property(24, "Design diameter, EC2 2.3.4.2(2)", FormatNumber(Ec2DesignDiameter(d.PileDiameter), n),
                     "mm");
            ReportLine = 24;
        }
        break;
    case 2:
        Property(16, "Wall  Thickness", FormatNumber(d.PanelThickness, n), "mm");
        Property(17, "Main rebar diameter", FormatNumber(d.PanelBarDiameter, n), "mm");
        Property(18, "Main rebar spacing", FormatNumber(d.PanelBarSpacing, n), "mm");
        Property(19, "Link rebar bar diameter", FormatNumber(d.PanelLinkDiameter, n), "mm");
        Property(20, "Link rebar vert. spacing", FormatNumber(d.PanelLinkVertSpacing, n), "mm");
        Property(21, "Link rebar horz. spacing", FormatNumber(d.PanelLinkHorzSpacing, n), "mm");
        ReportLine = 21;
        break;
    default: {
        const char* w = "####0";
        PrintLeft(3, 16, "King pile steel ref " + KingPileName());
        Property(17, "King pile spacing", FormatNumber(d.KingPileSpacing, w), "mm");
        Property(18, "King pile pre-bore diameter", FormatNumber(d.PreboreDiameter, w), "mm");
        Property(19, "Lagging material", d.LaggingType == 0 ? "Timber" : "Reinforced concrete");
        Property(20, "Lagging thickness", FormatNumber(d.InfillThickness, w), "mm");
        ReportLine = 20;
        if (d.LaggingType == 1) {
            Property(21, "Lagging reinforcement diameter", FormatNumber(d.InfillBarDiameter, w), "mm");
            Property(22, "Lagging reinforcement spacing", FormatNumber(d.InfillBarSpacing, w), "mm");
            ReportLine = 22;
        }
        break;
    }
    }
}

// A king pile wall: the steel as the checks take it (the yield strength of
// its flange's thickness; the permissible stresses of the UK checks, or the
// load factor of the European ones), then the lagging, and what the checks
// assume of the pile's compression flange.
void KingPileMaterials(Single l) {
    const DesignInputRecord& d = DesignInput;
    const char* w = "####0";
    const int k = d.KingPileIndex;
    const bool known = k >= 1 && k < static_cast<int>(UCSections.size());
    const double yield = known ? RolledSteelYield(d.SteelYield, UCSections[static_cast<std::size_t>(k)]) : d.SteelYield;
    const Single thickness = known ? RolledSteelThickness(UCSections[static_cast<std::size_t>(k)]) : Single(0);
    Property(l + 1, "Yield stress of steel", FormatNumber(d.SteelYield, w), "N/mm2");
    Property(l + 2, "Yield stress for flange of " + FormatNumber(thickness, "##0.0") + " mm", FormatNumber(yield, w),
             "N/mm2");
    Single n = l + 2;
    if (d.DesignCode == 0) {
        const double ratio = d.BendingStressRatio;
        // A ratio of 0 would leave no allowable stress to speak of.
        const double bending = ratio != 0 ? std::floor(yield / ratio) : 0;
        const double shear = ratio != 0 ? std::floor(0.6 * yield / ratio) : 0;
        Property(n + 1, "Bending stress ratio", FormatNumber(ratio, "##0.00"));
        Property(n + 2, "Allowable bending stress", FormatNumber(bending, w), "N/mm2");
        Property(n + 3, "Allowable shear stress", FormatNumber(shear, w), "N/mm2");
        n += 3;
    } else {
        Property(n + 1, "Ultimate load factor", FormatNumber(d.WallForceFactor, "###.00"));
        n += 1;
    }
    if (d.LaggingType != 0) {
        Property(n + 1, "Concrete lagging grade", FormatNumber(d.ConcreteStrength, w), "N/mm2");
        Property(n + 2, "Reinforcement yield strength", FormatNumber(d.MainBarGrade, w), "N/mm2");
        Property(n + 3, "Concrete cover to reinforcement", FormatNumber(d.ConcreteCover, w), "mm");
        n += 3;
    } else {
        Property(n + 1, "Timber lagging grade", TimberGradeName(d.TimberGrade));
        n += 1;
    }
    PrintLeft(3, n + 1, "Compression flange taken as restrained: no lateral-torsional buckling check");
    ReportLine = n + 1;
}

void MaterialProperties() {
    const DesignInputRecord& d = DesignInput;
    Heading(ReportLine + 2, "Wall material properties");
    ReportLine += 3;
    const Single l = ReportLine;
    const char* w = "####0";
    if (d.WallType == 3) {
        KingPileMaterials(l);
    } else if (d.WallType == 0) {
        const double yield = d.SteelYield, ratio = d.BendingStressRatio;
        // A ratio of 0 would leave no allowable stress to speak of.
        const double bending = ratio != 0 ? std::floor(yield / ratio) : 0;
        const double shear = ratio != 0 ? std::floor(0.6 * yield / ratio) : 0;
        Property(l + 1, "Yield stress of steel", FormatNumber(d.SteelYield, w), "N/mm2");
        Property(l + 2, "Bending Stress Ratio", FormatNumber(d.BendingStressRatio, "##0.00"));
        Property(l + 3, "Allowable bending stress", FormatNumber(bending, w), "N/mm2");
        Property(l + 4, "Allowable shear stress", FormatNumber(shear, w), "N/mm2");
        ReportLine += 4;
    } else {
        Property(l + 1, "Concrete cube strength", FormatNumber(d.ConcreteStrength, w), "N/mm2");
        Property(l + 2, "Concrete cover", FormatNumber(d.ConcreteCover, w), "mm");
        Property(l + 3, "Main rebar steel grade", FormatNumber(d.MainBarGrade, w), "N/mm2");
        Property(l + 4, "Link rebar steel grade", FormatNumber(d.LinkBarGrade, w), "N/mm2");
        Property(l + 5, "Ultimate load factor", FormatNumber(d.WallForceFactor, "###.00"));
        ReportLine += 5;
    }
}

// A message of the design, wrapped within the page from column 3, and
// carried over a page of its own (a header and no title, as the checks are)
// when it runs past the last line; the line after it.
Single PrintDesignMessageLines(Single line, const std::string& message) {
    return PrintMessageLines(3, line, message, [] {
        NewPage();
        PrintPageHeader();
        return ReportLine;
    });
}

// What the design has to say beside its checks (why a section fails them,
// what it took for a value the inputs leave open), each under the last,
// a line apart, as the Wall Design tab shows them; `said` is already on the
// page.
void PrintDesignMessages(const std::string& said = {}) {
    for (const std::string& m : DesignMessages) {
        if (m == said) continue;
        ReportLine = PrintDesignMessageLines(ReportLine + 1, m) + 1;
    }
}

}  // namespace

long CheckOverstress(Single sense, Single required, Single provided) {
    const double req = required, prov = provided;
    double p;
    if (sense >= 0) {
        p = prov <= 0 ? 100 : (req - prov) * 100 / prov;
    } else {
        // A limit is exceeded by the share of the limit the actual value
        // passes it by.
        if (!(prov > req)) return 0;
        p = req <= 0 ? 100 : (prov - req) * 100 / req;
    }
    return RoundHalfEvenWithin(p, -2000000000L, 2000000000L);
}

void PrintWallDesign() {
    BeginReportPage("Structural design of wall");
    Heading(14, "Wall section properties");
    SectionProperties();
    MaterialProperties();

    if (LinesPerPage - ReportLine < 5 + 3 * DesignCheckCount) {
        NewPage();
        PrintPageHeader();
    }
    const Single l = ReportLine;
    Heading(l + 2, "Wall structural design checks");
    PrintLeft(3, l + 4, "Check description");
    PrintRight(52, l + 3, "Required");
    PrintRight(64, l + 3, "Provided");
    PrintRight(52, l + 4, "or Limit");
    PrintRight(64, l + 4, "or Actual");
    PrintRight(76, l + 4, "Units");
    ReportLine = l + 5;

    // The checks of the design the report driver made; when it could make
    // none, why not.
    if (!WallDesign.ok) {
        ReportLine = PrintDesignMessageLines(ReportLine + 1, WallDesign.reason) + 1;
        PrintDesignMessages(WallDesign.reason);
        return;
    }
    const char* whole = "####;-####;\\";
    for (int i = 1; i <= DesignCheckCount && i <= kMaxDesignChecks; ++i) {
        const DesignCheckRecord& c = DesignChecks[static_cast<std::size_t>(i)];
        const Single line = ReportLine + 1;
        // A description longer than the room before the Required value
        // goes on over the row's next line, broken at a blank.
        const std::string required = FormatNumber(c.Required, whole);
        const Single room = (52 - 3 - 1) * ColumnWidth - TextWidthOnPage(required);
        std::string first = c.Description.trimmed(), rest;
        while (TextWidthOnPage(first) > room) {
            const std::size_t blank = first.find_last_of(' ');
            if (blank == std::string::npos || blank == 0) break;
            rest = first.substr(blank + 1) + (rest.empty() ? "" : " " + rest);
            first = first.substr(0, blank);
            while (!first.empty() && first.back() == ' ') first.pop_back();
        }
        PrintLeft(3, line, FitTextToWidth(first, room));
        if (!rest.empty()) PrintLeft(3, line + 1, FitTextToWidth(rest, (76 - 3) * ColumnWidth));
        PrintRight(52, line, required);
        PrintRight(64, line, FormatNumber(c.Provided, whole));
        // The units end at their column; a percentage wider than the four
        // columns after them moves right, note and all, to stand a blank
        // clear of the units rather than print into them.
        const Single units = PrintRightClearOf(76, line, c.Units.trimmed(), kLineStart);
        const long p = CheckOverstress(c.Sense, c.Required, c.Provided);
        if (p > 0 && CheckOfClass(c)) {
            // A class above the limit is no stress: no share of one class
            // number over another, only that the check fails.
            const Single end = std::max<Single>(80 * ColumnWidth, units);
            PrintLeft(ColumnWidth > 0 ? end / ColumnWidth : 80, line, kClassCheckFails);
        } else if (p > 0) {
            const Single end = PrintRightClearOf(80, line, FormatNumber(static_cast<double>(p), "####") + "%", units);
            PrintLeft(ColumnWidth > 0 ? end / ColumnWidth : 80, line, " Overstress");
        }
        ReportLine += 3;
    }
    PrintDesignMessages();
}
