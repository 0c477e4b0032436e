// Texts of the frame check table.
#include "cofferdam/frame_texts.h"

#include <cctype>

#include "cofferdam/cofferdam_plan.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "model/format.h"

namespace {

// One line of the check table as it is shown: label, units and display pattern, the pattern being
// what FrameCheckCellText passes to FormatNumber.
struct Property {
    const char* label;
    const char* units;
    const char* pattern;
};

// Indexed directly by property number k, so entry 0 is a blank filler. The order must match the
// switch in FrameCheckValue and the numbers listed in FrameCheckValueDetermined: moving an entry
// here alone would put a label over another property's value.
constexpr Property kProperties[kFrameCheckProperties + 1] = {
    {"", "", ""},
    {"Axial force", "kN", "######"},
    {"Bending mom. XX", "kNm", "######"},
    {"Bending mom. YY", "kNm", "######"},
    {"Shear force", "kN", "######"},
    {"C.S.Area", "cm2", "######"},
    {"Shear area", "cm2", "######"},
    {"Section mod. XX", "cm3", "######"},
    {"Section mod. YY", "cm3", "######"},
    {"Effective length", "mm", "######"},
    {"L/Ryy", "Ratio", "######"},
    {"D/T", "Ratio", "######"},
    {"Pbc", "N/mm2", "######"},
    {"Pc", "N/mm2", "######"},
    {"Pq", "N/mm2", "######"},
    {"Fbc", "N/mm2", "######"},
    {"Fc", "N/mm2", "######"},
    {"Fq", "N/mm2", "######"},
    {"Bending check", "Ratio", "###.00"},
    {"Axial check", "Ratio", "###.00"},
    {"Shear check", "Ratio", "###.00"},
    {"Bending + axial", "Ratio", "###.00"},
    {"Bending + shear", "Ratio", "###.00"},
};

// Guards each lookup in kProperties. Property 0, though it has an entry in the table, counts as
// invalid.
bool ValidProperty(int k) { return k >= 1 && k <= kFrameCheckProperties; }
bool ValidRow(int row) { return row >= 1 && row <= kFrameCheckRows; }

}  // namespace

// A row outside 1..7 gives an empty string instead of reading past the table.
std::string FrameCheckCaption(int row) {
    static const char* const kCaptions[kFrameCheckRows + 1] = {
        "", "Waling axial", "Waling hog BM", "Waling sag BM", "Waling shear", "Corner brace", "Width struts",
        "Length struts"};
    return ValidRow(row) ? kCaptions[row] : "";
}

namespace {

// The plan decides, not the check results: rows 1 to 4 are the waling checks that each frame has,
// and rows 5 to 7 depend on the plan having braces, width struts or length struts.
bool RowShownOnPlan(const CofferdamPlanState& plan, int row) {
    if (row >= 1 && row <= 4) return true;
    if (row == 5) return plan.CornerBraces != 0;
    if (row == 6) return plan.WidthStrutCount != 0;
    if (row == 7) return plan.LengthStrutCount != 0;
    return false;
}

}  // namespace

// Reads the plan as last sized, so the answer follows whichever frame was sized last; the overload
// below reads the plan kept with a design.
bool FrameCheckRowShown(int row) { return RowShownOnPlan(FramePlan, row); }

bool FrameCheckRowShown(const FrameDesignResult& design, int row) {
    // A frame never sized has its walings only.
    return design.Solved ? RowShownOnPlan(design.Solved->Plan, row) : row >= 1 && row <= 4;
}

std::string FrameCheckLabel(int k) { return ValidProperty(k) ? kProperties[k].label : ""; }
std::string FrameCheckUnits(int k) { return ValidProperty(k) ? kProperties[k].units : ""; }
std::string FrameCheckPattern(int k) { return ValidProperty(k) ? kProperties[k].pattern : ""; }

double FrameCheckValue(int row, int k) { return FrameCheckValue(FrameDesignWork, row, k); }

// Picks the field for property k and converts it to the table's units. An invalid row or property
// gives 0, so a caller cannot tell it from a true zero.
double FrameCheckValue(const FrameDesignResult& design, int row, int k) {
    if (!ValidRow(row) || !ValidProperty(k)) return 0;
    const FrameCheckRecord& r = design.FrameChecks[std::size_t(row)];
    switch (k) {
        case 1: return r.AxialForce;
        case 2: return r.BendingXX;
        case 3: return r.BendingYY;
        case 4: return r.ShearForce;
        // Areas are held in mm2 and shown in cm2: 2850 mm2 becomes 28.5.
        case 5: return r.Area / 100.0;
        case 6: return r.ShearArea / 100.0;
        // Moduli are held in mm3 and shown in cm3: 1,200,000 mm3 becomes 1200.
        case 7: return r.ModulusXX / 1000.0;
        case 8: return r.ModulusYY / 1000.0;
        case 9: return r.EffectiveLength;
        case 10: return r.Slenderness;
        case 11: return r.DepthThickness;
        case 12: return r.Pbc;
        case 13: return r.Pc;
        case 14: return r.Pq;
        case 15: return r.Fbc;
        case 16: return r.Fc;
        case 17: return r.Fq;
        case 18: return r.BendingRatio;
        case 19: return r.AxialRatio;
        case 20: return r.ShearRatio;
        case 21: return r.BendingAxialRatio;
        // The guard above leaves just k = 22 to reach this case. A property added to the table
        // needs its own case, or it would show this ratio.
        default: return r.BendingShearRatio;
    }
}

bool FrameCheckValueDetermined(int row, int k) { return FrameCheckValueDetermined(FrameDesignWork, row, k); }

bool FrameCheckValueDetermined(const FrameDesignResult& design, int row, int k) {
    // The row is tested first because it indexes PbcNotDetermined. An invalid row counts as
    // determined, and its value then reads as 0.
    if (!ValidRow(row) || !IsSet(design.PbcNotDetermined[std::size_t(row)])) return true;
    // Pbc itself (12) and the three ratios that involve bending: bending (18), bending + axial
    // (21) and bending + shear (22).
    return !(k == 12 || k == 18 || k == 21 || k == 22);
}

std::string FrameCheckCellText(int row, int k) { return FrameCheckCellText(FrameDesignWork, row, k); }

// The test for an undetermined value comes before formatting, so the number stored for such a
// property is never printed as if it were a result.
std::string FrameCheckCellText(const FrameDesignResult& design, int row, int k) {
    if (!FrameCheckValueDetermined(design, row, k)) return kNotDeterminedText;
    return FormatNumber(FrameCheckValue(design, row, k), FrameCheckPattern(k));
}

// Both limits belong to the lower band: 0.9 gives 1, 0.95 and 1.0 give 2, 1.01 gives 3. A ratio
// that is not a number fails both comparisons and also lands in band 3.
int RatioBand(Single ratio) {
    if (ratio <= 0.9f) return 1;
    if (ratio <= 1.0f) return 2;
    return 3;
}

std::string FrameMemberKind(int m) { return FrameMemberKind(FrameDesignWork, m); }

// Relies on the member order walings, then four braces, then struts. With 18 walings and braces,
// members 19 to 22 are braces and 23 onwards struts; without braces the struts start at 19. A
// number outside the frame also reads as a strut.
std::string FrameMemberKind(const FrameDesignResult& design, int m) {
    const int walings = design.WalingMemberCount;
    // A design that holds no solved model yet takes the brace setting from the current plan
    // globals instead.
    const bool braced = design.Solved ? design.Solved->Plan.CornerBraces == 1 : CornerBraces == 1;
    if (m >= 1 && m <= walings) return "waling";
    if (braced && m > walings && m <= walings + 4) return "brace";
    return "strut";
}

namespace {

const char* ModulusName(Integer axis) { return axis == 1 ? "Section Modulus XX" : "Section Modulus YY"; }

bool StrutsCross(const FrameDesignResult& design) {
    return design.Solved && design.Solved->Plan.WidthStrutCount > 0 && design.Solved->Plan.LengthStrutCount > 0;
}

}  // namespace

// Builds the notes in a fixed order: self weight, accidental load, the flange shear note where it
// applies, then the crossing note.
std::vector<std::string> StrutCheckNotes(const FrameDesignResult& design) {
    std::vector<std::string> notes;
    const Integer type = design.StrutTypeChecked;
    // No notes without a known strut type, a self weight axis and a solved model; the plan read
    // below comes from that model.
    if (type < 1 || type > 4 || design.SelfWeightAxis == 0 || !design.Solved) return notes;
    // A ring without struts or braces has nothing to say of them.
    const CofferdamPlanState& plan = design.Solved->Plan;
    if (plan.CornerBraces == 0 && plan.WidthStrutCount == 0 && plan.LengthStrutCount == 0) return notes;
    const std::string weight = ModulusName(design.SelfWeightAxis);
    const std::string accidental = ModulusName(design.AccidentalAxis);
    if (type == 1) {
        notes.push_back("Tube struts: self weight bends them in the vertical plane, on " + weight);
        notes.push_back("Accidental load taken in plan, on " + accidental + "; a tube gives the same stress either way");
    } else {
        // Type 1 was handled above and types outside 1..4 returned early, so this branch sees
        // types 2 to 4, and 4 is the one turned as an I.
        notes.push_back(std::string(type == 4 ? "Struts turned as an I (web vertical)" : "Struts stand as an H (web horizontal)") +
                        ": self weight bends them on " + weight);
        notes.push_back(std::string("Accidental load taken ") + (design.AccidentalVertical ? "vertically" : "in plan") +
                        ", on " + accidental + ", where it gives the larger stress");
        // The shear area printed is then not the web's, which a reader
        // would look for.
        if (type != 4 && design.AccidentalVertical) notes.push_back(kStrutFlangeShearNote);
    }
    if (const std::string crossing = StrutCrossingNote(design); !crossing.empty()) notes.push_back(crossing);
    return notes;
}

std::string StrutCrossingNote(const FrameDesignResult& design) {
    // The pieces between crossings are pinned to the crossing: only a
    // support there carries them vertically.
    if (!StrutsCross(design)) return {};
    return "Struts are taken as held vertically at every crossing (king posts or hangers needed there)";
}

std::vector<std::string> FrameLayoutFaultTexts(const FrameDesignResult& design) {
    std::vector<std::string> texts;
    // Taken by value, so lowering the first letter leaves the design's stored fault text as it
    // was.
    for (std::string fault : design.LayoutFaults) {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values, which accented letters can have.
        if (!fault.empty()) fault[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(fault[0])));
        texts.push_back("Layout fails: " + fault);
    }
    return texts;
}
