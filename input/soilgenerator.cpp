#include "input/soilgenerator.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "input/factoredsoils.h"
#include "input/soilsgrid.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "platform/platform.h"
#include "model/stateowners.h"

InputEditorState Editors;

namespace {
[[maybe_unused]] const bool kEditorsOwned = RegisterOwnerReset(&BuildAfresh<Editors>, OwnerLifetime::Program);
}  // namespace

namespace {

using Items = std::vector<std::string>;

// The lists of each group, in the order group, strength, composite,
// grading, nature.
struct GroupLists {
    const char* group;
    Items strength, comp, grade, nature;
};

const std::vector<GroupLists>& groups() {
    static const std::vector<GroupLists> g = {
        {"Gravels",
         {"Very Loose", "Loose", "Medium Dense", "Dense", "Very Dense"},
         {"None", "Sandy", "Silty", "Clayey"},
         {"Well graded", "Poorly graded", "Gap graded", "Uniform"},
         {"Angular", "Subangular", "Subrounded", "Rounded", "Flat"}},
        {"Sands",
         {"Very Loose", "Loose", "Medium Dense", "Dense", "Very Dense", "Slightly cemented"},
         {"None", "Gravely", "Silty", "Clayey"},
         {"Well graded", "Poorly graded", "Gap graded", "Uniform", "Fine"},
         {"Angular", "Subangular", "Subrounded", "Rounded", "Flat"}},
        {"Silts", {"River Mud", "Very soft", "Soft", "Firm"}, {"None", "Sandy", "Clayey", "Organic"},
         {"Coarse", "Medium", "Fine"}, {}},
        {"Clays",
         {"Very soft", "Soft", "Firm", "Stiff", "Very stiff"},
         {"None", "Gravely", "Sandy", "Silty", "Organic"},
         {"Fissured", "Intact", "Stratified", "Weathered"},
         {"Low plasticity", "Interm'plasticity", "High plasticity"}},
        {"Organics", {"Peat"}, {}, {"Firm", "Spongy", "Plastic"}, {"Fibrous", "Amorphous"}},
        {"Made Ground",
         {"Rock fill", "Chalk fill", "Graded fill", "Sand fill", "Clay fill", "Hardcore", "PFA", "Slag", "Ashes"},
         {"None", "Silty"},
         {},
         {"None", "Loose", "Compacted"}},
        {"Rocks",
         {"Weak/Soft", "Very weak"},
         {"Marl", "Sandstone", "Mudstone", "Shale", "Chalk grade 1/2", "Chalk grade 3/4", "Chalk grade 5/6"},
         {},
         {"Thickly bedded", "Medium bedded", "Thinly bedded", "Very thinly bed'd", "Thickly laminated",
          "Thinly laminated"}},
    };
    return g;
}

enum Group { gGravels, gSands, gSilts, gClays, gOrganics, gMadeGround, gRocks };

int selectedGroup() {
    const int g = GeneratorChoice.Index[glGroup];
    return g >= 0 && g < static_cast<int>(groups().size()) ? g : -1;
}

// One row of a rule table: the item it keys on (nullptr: the row for no
// selection) and up to four values.
struct Rule {
    const char* item;
    Single a, b, c, d;
};

// The row of a table for what is selected in a list: the "none" row with no
// selection; null for an item without a row (it changes nothing).
const Rule* ruleFor(const std::vector<Rule>& table, int list) {
    const std::string text = GeneratorSelectedText(list);
    for (const Rule& r : table) {
        if (text.empty() ? r.item == nullptr : (r.item && text == r.item)) return &r;
    }
    return nullptr;
}

// The row of a base table, which has a row for every item and ends with the
// row for no selection.
const Rule* baseRule(const std::vector<Rule>& table, int list) {
    const Rule* r = ruleFor(table, list);
    return r ? r : &table.back();
}

// What every rule set but the clays' ends with: drained, no cohesion
// increase, and the passive side the same as the active one.
void commonEnding(SoilRecord& s) {
    s.ActiveDrained = kTrue;
    s.ActiveCohesionIncrease = 0;
    s.PassivePhi = s.ActivePhi;
    s.PassiveCohesion = s.ActiveCohesion;
    s.PassiveCohesionIncrease = 0;
    s.PassiveDrained = kTrue;
}

// A description chosen by the composite type.
void describeByComp(SoilRecord& s, const std::vector<std::pair<const char*, const char*>>& names, const char* plain) {
    const std::string comp = GeneratorSelectedText(glComp);
    for (const auto& [item, name] : names)
        if (comp == item) {
            s.Description = name;
            return;
        }
    s.Description = plain;
}

}  // namespace

std::vector<std::string> GeneratorListItems(int list) {
    if (list == glGroup) {
        Items all;
        for (const GroupLists& g : groups()) all.push_back(g.group);
        return all;
    }
    const int g = selectedGroup();
    if (g < 0) return {};
    const GroupLists& l = groups()[static_cast<std::size_t>(g)];
    switch (list) {
        case glStrength: return l.strength;
        case glComp: return l.comp;
        case glGrade: return l.grade;
        case glNature: return l.nature;
        default: return {};
    }
}

std::string GeneratorSelectedText(int list) {
    if (list < 0 || list >= kGeneratorLists) return {};
    const Items items = GeneratorListItems(list);
    const int i = GeneratorChoice.Index[static_cast<std::size_t>(list)];
    return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : std::string();
}

bool GeneratorShortTermEnabled() { return selectedGroup() == gClays; }

void FillGeneratorLists() {
    for (int l = glStrength; l <= glNature; ++l) GeneratorChoice.Index[static_cast<std::size_t>(l)] = -1;
}

Single StiffnessIndex(Single phi) { return phi > 30 ? 2 * phi - 50 : phi / 3; }

// A gravel or a sand: phi, densities and the stiffness factor by strength,
// then the changes for grading, composition and nature; no cohesion.
static void GranularSoil(SoilRecord& s, const std::vector<Rule>& strength, const std::vector<Rule>& grade,
                         const std::vector<Rule>& comp, const std::vector<Rule>& nature) {
    const Rule* st = baseRule(strength, glStrength);
    Single phi = st->a, bulk = st->b, sat = st->c;
    const Single factor = st->d;
    if (const Rule* r = ruleFor(grade, glGrade)) phi += r->a, bulk += r->b, sat += r->c;
    if (const Rule* r = ruleFor(comp, glComp)) phi += r->a, bulk += r->b;
    if (const Rule* r = ruleFor(nature, glNature)) phi += r->a;
    s.ActivePhi = phi;
    s.ActiveCohesion = 0;
    s.BulkDensity = bulk;
    s.SaturatedDensity = sat;
    s.YoungsModulus = factor * StiffnessIndex(phi);
    s.CiriaClass = 31;
    commonEnding(s);
}

void GenerateGravel() {
    SoilRecord& s = GeneratedSoil;
    describeByComp(s, {{"Sandy", "Sandy GRAVEL"}, {"Silty", "Silty GRAVEL"}, {"Clayey", "Clayey GRAVEL"}}, "GRAVEL");
    // Strength: phi, bulk, saturated, E factor.
    static const std::vector<Rule> strength = {
        {"Very Loose", 30, 18.5f, 21.0f, 1200}, {"Loose", 32, 19.0f, 21.5f, 1400},
        {"Medium Dense", 35, 20.0f, 22.0f, 1600}, {"Dense", 36, 21.0f, 23.0f, 1800},
        {"Very Dense", 38, 21.5f, 23.5f, 1800},  {nullptr, 30, 20.0f, 22.0f, 1400}};
    // Grading: changes of phi, bulk, saturated.
    static const std::vector<Rule> grade = {{"Well graded", 2, 0, 0, 0}, {"Poorly graded", 0, -2, -2, 0},
                                            {"Gap graded", 1, -2, -2, 0}, {"Uniform", 0, -1, -1, 0},
                                            {nullptr, 0, -1, -1, 0}};
    // Composite: changes of phi and bulk.
    static const std::vector<Rule> comp = {{"Silty", -3, 1, 0, 0}, {"Clayey", -2, 1, 0, 0}};
    static const std::vector<Rule> nature = {{"Angular", 2, 0, 0, 0}, {"Subangular", 1, 0, 0, 0}};
    GranularSoil(s, strength, grade, comp, nature);
}

void GenerateSand() {
    SoilRecord& s = GeneratedSoil;
    describeByComp(s, {{"Gravely", "Gravely SAND"}, {"Silty", "Silty SAND"}, {"Clayey", "Clayey SAND"}}, "SAND");
    static const std::vector<Rule> strength = {
        {"Very Loose", 28, 15, 18, 1000}, {"Loose", 30, 16, 19, 1200},       {"Medium Dense", 32, 17, 20, 1400},
        {"Dense", 33, 17, 20, 1500},      {"Very Dense", 34, 18, 20.5f, 1500}, {"Slightly cemented", 35, 17, 19, 1400},
        {nullptr, 30, 17, 19, 1400}};
    static const std::vector<Rule> grade = {{"Well graded", 2, 1, 1, 0}, {"Poorly graded", 0, 0, 0, 0},
                                            {"Gap graded", 1, 0, 0, 0},  {"Uniform", 0, -1, -1, 0},
                                            {"Fine", -2, -1, -1, 0},     {nullptr, 0, -1, 0, 0}};
    static const std::vector<Rule> comp = {{"Silty", -2, 1, 0, 0}, {"Clayey", -1, 1, 0, 0}};
    static const std::vector<Rule> nature = {{"Angular", 2, 0, 0, 0}, {"Subangular", 1, 0, 0, 0}};
    GranularSoil(s, strength, grade, comp, nature);
}

void GenerateSilt() {
    SoilRecord& s = GeneratedSoil;
    describeByComp(s, {{"Sandy", "Sandy SILT"}, {"Clayey", "Clayey SILT"}, {"Organic", "Organic SILT"}}, "SILT");
    // Strength: phi, cohesion, bulk, E factor.
    static const std::vector<Rule> strength = {{"River Mud", 22, 5, 16, 300}, {"Very soft", 24, 0, 17, 350},
                                               {"Soft", 26, 0, 17, 400},      {"Firm", 28, 0, 18, 400},
                                               {nullptr, 25, 0, 17, 350}};
    static const std::vector<Rule> comp = {{"Sandy", 1, 0, 0, 0}, {"Organic", -1, 0, 0, 0}};
    static const std::vector<Rule> grade = {{"Coarse", 1, 0, 0, 0}, {"Medium", 0, 0, 0, 0}, {"Fine", -1, 0, 0, 0}};
    const Rule* st = baseRule(strength, glStrength);
    Single phi = st->a;
    if (const Rule* r = ruleFor(comp, glComp)) phi += r->a;
    if (const Rule* r = ruleFor(grade, glGrade)) phi += r->a;
    s.ActivePhi = phi;
    s.ActiveCohesion = st->b;
    s.BulkDensity = st->c;
    s.SaturatedDensity = 20;
    s.YoungsModulus = st->d * StiffnessIndex(phi);
    s.CiriaClass = 31;
    commonEnding(s);
}

void GenerateClay() {
    SoilRecord& s = GeneratedSoil;
    describeByComp(s,
                   {{"Gravely", "Gravely CLAY"}, {"Sandy", "Sandy CLAY"}, {"Silty", "Silty CLAY"},
                    {"Organic", "Organic CLAY"}},
                   "CLAY");
    // Nature: phi' base, E factor.
    static const std::vector<Rule> nature = {{"Low plasticity", 30, 900, 0, 0}, {"Interm'plasticity", 28, 600, 0, 0},
                                             {"High plasticity", 25, 400, 0, 0}, {nullptr, 28, 600, 0, 0}};
    // Strength: phi' change, cu base, bulk, class.
    static const std::vector<Rule> strength = {{"Very soft", -2, 15, 18, 12},   {"Soft", -1, 25, 19, 12},
                                               {"Firm", -1, 50, 19.5f, 12},     {"Stiff", 0, 100, 20.5f, 11},
                                               {"Very stiff", 1, 150, 21.5f, 11}, {nullptr, -1, 25, 20, 12}};
    // Composite: phi' change, cu factor.
    static const std::vector<Rule> comp = {{"Gravely", 2, 1, 0, 0}, {"Sandy", 1, 1, 0, 0},   {"Silty", -1, 0.8f, 0, 0},
                                           {"Organic", -2, 0.5f, 0, 0}, {"None", 0, 1, 0, 0}, {nullptr, 0, 1, 0, 0}};
    // Grading: cu factor.
    static const std::vector<Rule> grade = {{"Fissured", 0.8f, 0, 0, 0},  {"Intact", 1, 0, 0, 0},
                                            {"Stratified", 0.8f, 0, 0, 0}, {"Weathered", 0.6f, 0, 0, 0},
                                            {nullptr, 1, 0, 0, 0}};
    const Rule* na = baseRule(nature, glNature);
    const Rule* st = baseRule(strength, glStrength);
    const Rule* co = baseRule(comp, glComp);
    const Rule* gr = baseRule(grade, glGrade);
    const Single phiDrained = na->a + st->a + co->a;
    const Single cu = st->b * co->b * gr->a;
    const std::string strengthText = GeneratorSelectedText(glStrength);
    const bool stiff = strengthText == "Stiff" || strengthText == "Very stiff";
    const Single cDrained = GeneratorSelectedText(glNature) == "Low plasticity" && stiff ? 10.0f : 0.0f;
    s.BulkDensity = st->c;
    s.SaturatedDensity = st->c;
    s.CiriaClass = static_cast<Integer>(st->d);
    s.YoungsModulus = na->b * cu;
    const bool activeShort = IsSet(GeneratorChoice.ActiveShortTerm);
    const bool passiveShort = IsSet(GeneratorChoice.PassiveShortTerm);
    s.ActivePhi = activeShort ? 0.0f : phiDrained;
    s.ActiveCohesion = activeShort ? cu : cDrained;
    s.ActiveCohesionIncrease = 0;
    s.PassivePhi = passiveShort ? 0.0f : phiDrained;
    s.PassiveCohesion = passiveShort ? cu : cDrained;
    s.PassiveCohesionIncrease = 0;
    // The drained flags stay as the rule set run before left them.
}

void GeneratePeat() {
    SoilRecord& s = GeneratedSoil;
    const std::string grade = GeneratorSelectedText(glGrade);
    Single phi = 5;
    if (grade == "Firm") s.Description = "Firm PEAT", phi = 10;
    else if (grade == "Spongy") s.Description = "Spongy PEAT";
    else if (grade == "Plastic") s.Description = "Plastic PEAT";
    else s.Description = "PEAT";
    if (GeneratorSelectedText(glNature) == "Amorphous") phi = 0;
    s.ActivePhi = phi;
    s.ActiveCohesion = 5;
    s.BulkDensity = s.SaturatedDensity = 12;
    s.YoungsModulus = std::max<Single>(300 * StiffnessIndex(phi), 200);
    s.CiriaClass = 13;
    commonEnding(s);
}

void GenerateMadeGround() {
    SoilRecord& s = GeneratedSoil;
    struct Fill {
        const char* item;
        const char* description;
        Single phi, bulk, sat;
    };
    static const Fill fills[] = {{"Rock fill", "Rock Fill", 40, 17, 20},    {"Chalk fill", "Chalk Fill", 32, 17, 18},
                                 {"Graded fill", "Graded Fill", 38, 19, 20}, {"Sand fill", "Sand Fill", 35, 17, 20},
                                 {"Clay fill", "Clay Fill", 28, 20, 20},     {"Hardcore", "Hardcore", 38, 16, 18},
                                 {"PFA", "PFA", 35, 14, 17},                 {"Slag", "Slag", 32, 14, 17},
                                 {"Ashes", "Ashes", 32, 14, 17},             {nullptr, "Fill", 30, 18, 20}};
    const std::string strength = GeneratorSelectedText(glStrength);
    const Fill* f = &fills[std::size(fills) - 1];
    for (const Fill& x : fills)
        if (x.item && strength == x.item) f = &x;
    Single phi = f->phi, bulk = f->bulk;
    const std::string nature = GeneratorSelectedText(glNature);
    if (nature == "Loose") phi -= 2, bulk -= 1;
    else if (nature == "Compacted") phi += 2, bulk += 1;
    if (GeneratorSelectedText(glComp) == "Silty") phi -= 2;
    s.Description = f->description;
    s.ActivePhi = phi;
    s.ActiveCohesion = 0;
    s.BulkDensity = bulk;
    s.SaturatedDensity = f->sat;
    s.YoungsModulus = 1600 * StiffnessIndex(phi);
    s.CiriaClass = 31;
    commonEnding(s);
}

void GenerateRock() {
    SoilRecord& s = GeneratedSoil;
    // Composite: phi, bulk, saturated; the description is the item itself.
    static const std::vector<Rule> comp = {
        {"Marl", 32, 21, 21, 0},   {"Sandstone", 40, 23, 23, 0},       {"Mudstone", 30, 23, 23, 0},
        {"Shale", 32, 21, 21, 0},  {"Chalk grade 1/2", 35, 16, 18, 0}, {"Chalk grade 3/4", 32, 15, 17, 0},
        {"Chalk grade 5/6", 30, 14, 17, 0}, {nullptr, 30, 22, 22, 0}};
    static const std::vector<Rule> strength = {{"Very weak", -2, 0, 0, 0}, {"Weak/Soft", 0, 0, 0, 0}};
    static const std::vector<Rule> nature = {{"Very thinly bed'd", -1, 0, 0, 0},
                                             {"Thickly laminated", -2, 0, 0, 0},
                                             {"Thinly laminated", -2, 0, 0, 0}};
    const Rule* co = baseRule(comp, glComp);
    s.Description = co->item ? co->item : "Rock";
    Single phi = co->a;
    if (const Rule* r = ruleFor(strength, glStrength)) phi += r->a;
    if (const Rule* r = ruleFor(nature, glNature)) phi += r->a;
    s.ActivePhi = phi;
    s.ActiveCohesion = 0;
    s.BulkDensity = co->b;
    s.SaturatedDensity = co->c;
    s.YoungsModulus = 2000 * StiffnessIndex(phi);
    s.CiriaClass = 31;
    commonEnding(s);
}

void GenerateSoil() {
    switch (selectedGroup()) {
        case gGravels: GenerateGravel(); break;
        case gSands: GenerateSand(); break;
        case gSilts: GenerateSilt(); break;
        case gClays: GenerateClay(); break;
        case gOrganics: GeneratePeat(); break;
        case gMadeGround: GenerateMadeGround(); break;
        case gRocks: GenerateRock(); break;
        default: break;
    }
    SoilRecord& s = GeneratedSoil;
    s.ActiveWallFriction = 0.5f;
    s.PassiveWallFriction = 0.5f;
    // A purely cohesive stiff soil takes no wall friction.
    if (s.ActivePhi == 0 && s.ActiveCohesion > 50) s.ActiveWallFriction = 0;
    if (s.PassivePhi == 0 && s.PassiveCohesion > 50) s.PassiveWallFriction = 0;
    CalcPressureCoefficients("g", 0, 0, 0);
}

GeneratedSoilTexts ShowGeneratedSoil() {
    SoilRecord& s = GeneratedSoil;
    const auto& codes = CiriaClassCodes();
    if (std::find(codes.begin(), codes.end(), s.CiriaClass) == codes.end()) s.CiriaClass = 31;
    GeneratedSoilTexts t;
    t[gsDescription] = s.Description.str();
    t[gsBulk] = FormatNumber(s.BulkDensity, "###0.0");
    t[gsSaturated] = FormatNumber(s.SaturatedDensity, "###0.0");
    t[gsYoungs] = FormatNumber(s.YoungsModulus, "#####0");
    t[gsActiveC] = FormatNumber(s.ActiveCohesion, "####0");
    t[gsActivePhi] = FormatNumber(s.ActivePhi, "####0");
    t[gsActiveFriction] = FormatNumber(s.ActiveWallFriction, "##0.00");
    t[gsKa] = FormatNumber(s.Ka, "##0.00");
    t[gsKac] = FormatNumber(s.Kac, "##0.00");
    t[gsClass] = CiriaClassText(s.CiriaClass);
    t[gsPassiveC] = FormatNumber(s.PassiveCohesion, "####0");
    t[gsPassivePhi] = FormatNumber(s.PassivePhi, "####0");
    t[gsPassiveFriction] = FormatNumber(s.PassiveWallFriction, "##0.00");
    t[gsKp] = FormatNumber(s.Kp, "##0.00");
    t[gsKpc] = FormatNumber(s.Kpc, "##0.00");
    return t;
}

void OpenSoilGenerator() {
    GeneratorChoice = GeneratorSelection{};
    GroupListClick(0);
}

void GroupListClick(int index) {
    GeneratorChoice.Index[glGroup] = index;
    if (!GeneratorShortTermEnabled()) {
        GeneratorChoice.ActiveShortTerm = kFalse;
        GeneratorChoice.PassiveShortTerm = kFalse;
    }
    FillGeneratorLists();
    GenerateSoil();
}

void GeneratorListClick(int list, int index) {
    if (list <= glGroup || list >= kGeneratorLists) return;
    GeneratorChoice.Index[static_cast<std::size_t>(list)] = index;
    GenerateSoil();
}

void ShortTermClick(bool activeSide, bool ticked) {
    // The boxes are disabled outside the clays; a click there changes nothing.
    if (!GeneratorShortTermEnabled()) ticked = false;
    (activeSide ? GeneratorChoice.ActiveShortTerm : GeneratorChoice.PassiveShortTerm) = ToFlag(ticked);
    GenerateSoil();
}

void GeneratorApply() { GenerateSoil(); }

void GeneratorCancel() { GeneratedSoil.ActivePhi = kGeneratorCancelled; }

bool SoilsGenBtnClick(const std::function<void()>& showGenerator, const std::function<void()>& askLevel) {
    if (showGenerator) showGenerator();
    if (GeneratedSoil.ActivePhi == kGeneratorCancelled) return false;
    if (askLevel) askLevel();
    if (NewSoilLevel == kSoilLevelCancelled) return false;
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    // By level among the strata, never past the 25th nor over the fill soil.
    const int i = InsertStratum(NewSoilLevel, GeneratedSoil);
    if (i == 0) return false;
    CalcPressureCoefficients("O", static_cast<Integer>(i), AnalysisOptions.InitialActiveSlope, 0);
    MarkProjectChanged();
    AnalyseWall();
    CallHook(Ui().RefreshCurrentTab);
    CallHook(Ui().RedrawSection);
    return true;
}
