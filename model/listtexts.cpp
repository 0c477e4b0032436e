#include "model/listtexts.h"

#include "model/catalogues.h"
#include "model/format.h"

const std::vector<std::string>& StageTypeNames() {
    static const std::vector<std::string> names = {
        "Active surcharge",      "Active side excavation", "Passive side excavation",
        "Insert prop",           "Remove prop",            "Active water level",
        "Passive water level",   "Equalize water at toe",  "Active side fill",
        "Passive side fill",     "Active finite slope",    "Passive berm",
        "Active slope change",   "Passive slope change",   "Pile toe level",
        "Line load",             "Point load",             "Strip load",
        "Patch load",            "Passive surcharge",      "Horizontal load",
        "Moment load",           "Water profile 1",        "Water profile 2",
        "Water profile 3",       "Water profile 4",        "Water profile 5",
        "Water profile 6",
    };
    return names;
}

std::string StageTypeName(int code) {
    if (code < 1 || code > kStageTypeCount) return {};
    return StageTypeNames()[code - 1];
}

const std::vector<std::string>& CiriaClassTexts() {
    static const std::vector<std::string> t = {
        "A1 Firm clay",
        "A2 Soft clay",
        "A3 Soft clay enhanced base stability",
        "BF Stiff clay with flexible wall",
        "BS Stiff clay with stiff wall",
        "C Granular soil",
    };
    return t;
}

const std::vector<Integer>& CiriaClassCodes() {
    static const std::vector<Integer> c = {11, 12, 13, 21, 22, 31};
    return c;
}

const std::vector<std::string>& LaggingTexts() {
    static const std::vector<std::string> t = {"Timber", "Concrete"};
    return t;
}

const std::vector<std::string>& TimberGradeTexts() {
    static const std::vector<std::string> t = {"C16", "C24", "C27", "D30", "D40", "D50"};
    return t;
}

const std::vector<std::string>& SteelGradeTexts() {
    static const std::vector<std::string> t = {"S275", "S355"};
    return t;
}

const std::vector<std::string>& TieSpacingTexts() {
    static const std::vector<std::string> t = {"1 wall module", "2 wall modules", "3 wall modules",
                                               "4 wall modules"};
    return t;
}

const std::vector<std::string>& TieBarTexts() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> v;
        v.push_back("Custom tie defined below");
        const int sizes[] = {36, 42, 48, 56, 64, 72, 85, 90, 100, 105, 110, 120, 130, 135, 140, 145, 150};
        for (int s : sizes) v.push_back("Arcelor M" + std::to_string(s) + " Plain Bar");
        for (int s : sizes) v.push_back("Arcelor M" + std::to_string(s) + " Upset Bar");
        const char* q = "\u00BC";  // one quarter
        const char* h = "\u00BD";  // one half
        const char* tq = "\u00BE"; // three quarters
        const std::pair<const char*, const char*> w[] = {
            {"Arcelor 38mm W1", h},  {"Arcelor 45mm W1", tq},
            {"Arcelor 38mm W2", ""}, {"Arcelor 45mm W2", q},  {"Arcelor 50mm W2", h},  {"Arcelor 52mm W2", tq},
            {"Arcelor 57mm W3", ""}, {"Arcelor 63mm W3", q},  {"Arcelor 70mm W3", h},  {"Arcelor 75mm W3", tq},
            {"Arcelor 80mm W4", ""}, {"Arcelor 82mm W4", q},  {"Arcelor 90mm W4", h},  {"Arcelor 95mm W4", tq},
            {"Arcelor 100mm W5", ""}, {"Arcelor 105mm W5", q}, {"Arcelor 110mm W5", h}, {"Arcelor 115mm W5", tq},
            {"Arcelor 120mm W6", ""}, {"Arcelor 125mm W6", q}, {"Arcelor 130mm W6", h},
        };
        for (const auto& [base, fraction] : w) v.push_back(std::string(base) + fraction + "\"");
        const char* mac[] = {"Macalloy 39mm M42 17MHS",  "Macalloy 45mm M48 17MHS",  "Macalloy 52mm M56 17MHS",
                             "Macalloy 60mm M64 17MHS",  "Macalloy 72mm M76 17MHS",  "Macalloy 82mm M85 17MHS",
                             "Macalloy 87mm M90 17MHS",  "Macalloy 97mm M100 17MHS", "Macalloy 102mm M105 17MHS"};
        for (const char* m : mac) v.push_back(m);
        return v;
    }();
    return t;
}

const std::vector<std::string>& WalingChannelTexts() {
    static const std::vector<std::string> t = {
        "PFC 100x50x10",        "PFC 125x65x15",        "PFC 150x75x18",        "PFC 150x90x24",
        "PFC 180x75x20",        "PFC 180x90x26",        "PFC 200x75x23",        "PFC 200x90x30",
        "PFC 230x75x26",        "PFC 230x90x32",        "PFC 260x75x28",        "PFC 260x90x35",
        "PFC 300x90x41",        "PFC 300x100x46",       "PFC 380x100x54",       "PFC 430x100x64",
        "UPE 80 (80x50x8)",     "UPE 100 (100x55x10)",  "UPE 120 (120x60x12)",  "UPE 140 (140x65x15)",
        "UPE 160 (160x70x17)",  "UPE 180 (180x75x20)",  "UPE 200 (200x80x23)",  "UPE 220 (220x85x27)",
        "UPE 240 (240x90x30)",  "UPE 270 (270x95x35)",  "UPE 300 (300x100x44)", "UPE 330 (330x105x53)",
        "UPE 360 (360x110x61)", "UPE 400 (400x115x72)",
    };
    return t;
}

std::string SheetPileListText(const std::string& reference, Single weight) {
    std::string name = reference;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    if (name.size() < 17) name.append(17 - name.size(), ' ');
    return name + "(" + FormatNumber(weight, "####0.0") + "Kg/m2)";
}

namespace {

// What SheetPiles(index) lacks that some use of it needs.
std::uint16_t ListedMissing(int index) { return SheetPileMissing(index, kSpAllFields & ~kSpPlasticModulus); }

}  // namespace

std::string SheetPileListItemText(int index) {
    if (index < 1 || index > SheetPileCount || std::size_t(index) >= SheetPiles.size()) return std::string();
    const SheetPileSection& s = SheetPiles[std::size_t(index)];
    if (SheetPileListNote(index).empty()) return SheetPileListText(s.Reference.str(), s.Weight);
    // The mark follows the name, inside its padding: at the end of the text
    // it lay past the edge of a narrow list, out of sight.
    std::string name = s.Reference.str();
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    return SheetPileListText(name + kSheetPileListMark, s.Weight);
}

std::string SheetPileListNote(int index) {
    if (index < 1 || index > SheetPileCount || std::size_t(index) >= SheetPiles.size()) return std::string();
    const SheetPileSection& s = SheetPiles[std::size_t(index)];
    const std::string leftOut = SheetPileLeftOutMessage(index);
    if (!leftOut.empty()) return leftOut;
    if (ListedMissing(index))
        return SheetPileMissingMessage(index, kSpAllFields & ~kSpPlasticModulus);
    const std::string problem = SheetPileWebProblem(s);
    if (problem.empty()) return std::string();
    return "Sheet pile section \"" + s.Reference.trimmed() + "\": " + problem +
           ". The European checks of web buckling and of bending under high shear cannot be made for it.";
}
