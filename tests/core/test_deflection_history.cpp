// Each stage's deflected shape carried into the next. A stage's deflection
// is the previous stage's printed shape moved by the elastic change of the
// stage's own actions on its own beam, or its fresh shape where that lies
// further forward: what is put in front or a prop put in holds the wall,
// what loads it moves no level back, and what unloads it moves a level back
// only by what the beam makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/deflections.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "model/listtexts.h"
#include "own_beam_on_springs.h"
#include "platform/testing/scripted.h"
#include "random_wall.h"
#include "whole_metre_levels.h"

namespace {

// ------------------------------------------------- a beam worked by hand
//
// Levels every metre from 10.0 (the wall top) down to -3.0, the toe at 0.0,
// props at 10.0 and 0.0 in both stages and no soil in front (the dredge at
// the toe): the stage's beam is a simple span of L = 10 m, EI = 2e8 x 2e-4
// = 40000 kNm2/m. Nothing pushes the wall in either stage's own model, so
// the stage's fresh shape is 0 and what stage 2 prints is what stage 1 left
// moved by the beam's change.
//   uniform q over the span, at x from a prop: q x (L^3 - 2 L x^2 + x^3) / 24 EI
//   a load P at mid-span, at x <= L / 2:      P x (3 L^2 - 4 x^2) / 48 EI
class SpanBetweenTwoProps : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    static constexpr double kEI = 40000, kL = 10;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        UseWholeMetreLevels(2);
        const std::size_t props = std::size_t(kMaxProps) + 1;
        LockedDeflections.assign(props, 0);
        PropLocked.assign(props, 0);
        PropLevelIndexes.assign(props, 0);
        WallGeometry.PileTopLevel = 10;
        LowestToeLevel = 0;
        DeflectionData.WallE = 2e8f;
        DeflectionData.WallI = 2e-4f;
        DredgeLevelIndex = static_cast<Integer>(At(0));
        ProjectHeader.PropCount = 2;
        for (int p : {1, 2}) {
            Props[std::size_t(p)].Level = p == 1 ? 10 : 0;
            Props[std::size_t(p)].InstallStage = 1;
            Props[std::size_t(p)].RemoveStage = kPropNotRemoved;
            DeflectionData.PropSpacing[std::size_t(p)] = 3;
            DeflectionData.PropLength[std::size_t(p)] = 5;
            DeflectionData.PropE[std::size_t(p)] = 2e8f;
            DeflectionData.PropArea[std::size_t(p)] = 0.01f;
        }
        for (int s = 0; s <= 2; ++s) {
            Stages[std::size_t(s)].ToeLevel = 0;
            Stages[std::size_t(s)].PassiveSurfaceLevel = 0;
        }
        OutputLevelCount = 14;
        OutputLevels.assign(15, 0);
        for (int i = 1; i <= 14; ++i) OutputLevels[std::size_t(i)] = static_cast<Integer>(i);
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    static int At(double level) { return static_cast<int>(std::lround(11 - level)); }
    static Single& Defl(double level, int column) { return WallDeflections(At(level), column); }

    static void Analyse(int column) {
        CurrentStage = static_cast<Integer>(column);
        CurrentStageOrdinal = static_cast<Integer>(column);
        StageResults[std::size_t(column)].StageNumber = static_cast<Integer>(column);
        StageResults[std::size_t(column)].FosOneToeLevel = 0;
        ActiveProps.assign(1, ActivePropRecord{});
        ActivePropCount = 0;
        for (int p = 1; p <= ProjectHeader.PropCount; ++p)
            if (Props[std::size_t(p)].InstallStage <= column && column < Props[std::size_t(p)].RemoveStage) {
                ActiveProps.push_back(ActivePropRecord{static_cast<Integer>(p), static_cast<Single>(Props[std::size_t(p)].Level)});
                ++ActivePropCount;
            }
        AccumulateDeflections();
        ASSERT_FALSE(IsSet(StageResults[std::size_t(column)].DeflectionsUndetermined)) << AnalysisWarningLable;
    }

    // Stage 1 as the method leaves it (nothing pushes: 0), then set to
    // `before` mm at every level of the wall.
    static void StageOneAt(double before) {
        Analyse(1);
        for (double y = 10; y >= 0; --y) Defl(y, 1) = static_cast<Single>(before);
    }
    static double Uniform(double q, double x) { return 1000 * q * x * (kL * kL * kL - 2 * kL * x * x + x * x * x) / (24 * kEI); }
    static double Central(double p, double x) {
        x = std::min(x, kL - x);
        return 1000 * p * x * (3 * kL * kL - 4 * x * x) / (48 * kEI);
    }
};

// The retained side's pressure and a load on the wall, put on or taken off
// between the stages: what loads the wall moves it forward by the beam's
// own amount; what unloads it moves it back by as much, from where stage 1
// left it (10 mm), and no further.
TEST_F(SpanBetweenTwoProps, AStepMovesTheWallByWhatItsBeamMakesOfIt) {
    struct Case {
        const char* what;
        double pressure;  // kPa more on the retained side in stage 2, at every level
        double load;      // kN/m more at 5.0, towards the excavation
        double before;    // mm, stage 1 at every level
    };
    const Case cases[] = {
        {"a surcharge put on", 1, 0, 0},
        {"a surcharge taken off", -1, 0, 10},
        {"a load towards the excavation", 0, 10, 0},
        {"a load towards the retained soil", 0, -10, 10},
    };
    for (const Case& c : cases) {
        SetUp();
        StageOneAt(c.before);
        for (int i = 1; i <= CalcLevelCount; ++i) LevelResults(i, 2).ActivePressure = static_cast<Single>(c.pressure);
        LevelResults(At(5), 2).HorizontalLoad = static_cast<Single>(c.load);
        Analyse(2);
        for (double y = 10; y >= 0; --y) {
            const double x = 10 - y;
            const double hand = c.before + Uniform(c.pressure, x) + Central(c.load, x);
            EXPECT_NEAR(Defl(y, 2), std::max(hand, 0.0), 1e-3) << c.what << " at " << y;
        }
    }
    // 5 q L^4 / 384 EI at mid-span: 3.255 mm for 1 kPa.
    EXPECT_NEAR(Uniform(1, 5), 3.2552, 1e-4);
}

// A surcharge of 0.1 kPa more moves the span by a tenth of what 1 kPa does
// (0.326 mm at mid-span), not by the whole of the wall's earlier movement.
TEST_F(SpanBetweenTwoProps, ATenthOfAKilopascalMovesTheWallByATenth) {
    StageOneAt(20);
    for (int i = 1; i <= CalcLevelCount; ++i) LevelResults(i, 2).ActivePressure = 0.1f;
    Analyse(2);
    EXPECT_NEAR(Defl(5, 2), 20 + Uniform(0.1, 5), 1e-3);
    EXPECT_NEAR(Defl(10, 2), 20, 1e-4);
}

// The note names only the printed rows at which a value was carried
// (printed differs from the stage's own), from and to rows of the table.
// Stage 1 left 10 mm at every level but 6.0 to 4.0, where it left 0, the
// stage's own value everywhere: the note names 10.00 to 7.00 and 3.00 to
// 0.00, and no row below the toe.
TEST_F(SpanBetweenTwoProps, TheNoteNamesOnlyRowsWhereAValueWasCarried) {
    StageOneAt(10);
    for (double y : {6.0, 5.0, 4.0}) Defl(y, 1) = 0;
    Analyse(2);
    const std::vector<std::string> notes = DeflectionNotes(2);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("From 10.00 to 7.00 and from 3.00 to 0.00 the deflections of stage 1 stand", 0), 0u)
        << notes[0];
    EXPECT_EQ(DeflectionHeldLine(2), "Held where stage 1 left the wall from 10.00 to 7.00 and from 3.00 to 0.00");

    // Nothing carried: no note.
    SetUp();
    StageOneAt(0);
    Analyse(2);
    EXPECT_TRUE(DeflectionNotes(2).empty());
    EXPECT_TRUE(DeflectionHeldLine(2).empty());
}

// ------------------------------------------------------- the case files
//
// Cantilever files: sand, the wall from 0 to -10, EI 40,000 kNm2/m. Propped
// files: a prop at -1.5, the toe at -15. Figures from the analysis as it
// stood and from an incremental beam on elastic-plastic springs of both
// sides (k = E / L) that carries each stage's shape into the next: its
// absolute values differ from the method's; the direction and size of each
// step's change is what it gives.

std::string CaseFile(const std::string& name) {
    return std::string(TARQ_SOURCE_DIR "/tests/data/cases/deflection-history/") + name + ".ryn";
}

class HistoryCases : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void SetUp() override {
        LoadSheetPileCatalogue();
        ResetProgramState(ResetKind::ProgramStart);
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    // The printed deflections by stage number at one level of one file.
    struct Read {
        std::vector<std::pair<int, double>> byStage;
        double At(int stage) const {
            for (const auto& [s, v] : byStage)
                if (s == stage) return v;
            ADD_FAILURE() << "stage " << stage << " not analysed";
            return 0;
        }
    };
    static Read Open(const std::string& name, double level) {
        Read r;
        ResetProgramState(ResetKind::ProgramStart);
        EXPECT_TRUE(OpenProject(CaseFile(name), name)) << name;
        EXPECT_TRUE(IsCurrent(kWallResults)) << name;
        EXPECT_TRUE(AllDeflectionsDetermined()) << name << ": " << AnalysisWarningLable;
        int row = 0;
        for (int i = 1; i <= CalcLevelCount && row == 0; ++i)
            if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) row = i;
        EXPECT_GT(row, 0) << name << ": no level " << level;
        for (int k = 1; k <= AnalysedStageCount && row > 0; ++k)
            r.byStage.emplace_back(StageResults[std::size_t(k)].StageNumber, WallDeflections(row, k));
        return r;
    }
    // No level of the wall, from its top down to the stage's toe, moves
    // back from analysed stage column k - 1 to k by more than `slack` mm.
    static void NoLevelBack(const std::string& name, int k, double slack) {
        const Single toe = Stages[std::size_t(StageResults[std::size_t(k)].StageNumber)].ToeLevel;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            if (!DeflectionRowOnWall(i) || CalcLevels[std::size_t(i)].Level < toe) continue;
            EXPECT_GE(WallDeflections(i, k), WallDeflections(i, k - 1) - slack)
                << name << " stage " << StageResults[std::size_t(k)].StageNumber << " at "
                << CalcLevels[std::size_t(i)].Level;
        }
    }
};

// Fill in front (not analysed) with a surcharge of 0.0 or 0.1 kPa behind
// (stage 3): the top printed 36.301 / 2.829 (dug to -3.5) and 121.882 /
// 4.739 (dug to -4.5). The incremental beam: 61.02 -> 61.05 / 61.07 and
// 189.63 -> 189.99 / 190.01: the fill holds the wall, the 0.1 kPa moves it
// a few hundredths of a millimetre forward.
TEST_F(HistoryCases, AFillWithOrWithoutATenthOfAKilopascalHoldsTheWall) {
    struct Case {
        const char* a;
        const char* b;
        double top;  // stage 1, mm
    };
    for (const Case& c : {Case{"fill-and-surcharge-a", "fill-and-surcharge-b", 36.301},
                          Case{"fill-and-surcharge-deep-a", "fill-and-surcharge-deep-b", 121.882}}) {
        const Read a = Open(c.a, 0);
        NoLevelBack(c.a, 2, 0);
        const Read b = Open(c.b, 0);
        NoLevelBack(c.b, 2, 0);
        EXPECT_NEAR(a.At(1), c.top, 5e-4) << c.a;
        EXPECT_NEAR(a.At(3), c.top, 0.05) << c.a;
        EXPECT_GE(b.At(3), a.At(3)) << c.b;
        EXPECT_LE(b.At(3) - a.At(3), 0.1) << c.b;
    }
}

// The stage after a held stage: a surcharge of 0.0 or 0.1 kPa, or a prop
// taken out that is not there. The stage carries on from what the held
// stage printed (-6.0: 77.190), not from its props alone (18.184): the
// incremental beam 79.72 -> 79.72 / 79.73 / 79.72. Cantilever: the top
// 36.301 stands through both stages, 0.1 kPa moving it a few hundredths.
TEST_F(HistoryCases, TheStageAfterAHeldStageGoesOnFromWhatWasPrinted) {
    const Read a = Open("held-next-prop-a", -6);
    const Read b = Open("held-next-prop-b", -6);
    const Read none = Open("held-next-prop-nullrem", -6);
    EXPECT_NEAR(a.At(5), 77.190, 5e-4);
    EXPECT_NEAR(a.At(6), 77.190, 5e-4);
    EXPECT_NEAR(none.At(6), 77.190, 5e-4);
    EXPECT_GE(b.At(6), a.At(6));
    EXPECT_LE(b.At(6) - a.At(6), 0.05);

    const Read ca = Open("held-next-cant-a", 0);
    const Read cb = Open("held-next-cant-b", 0);
    for (int stage : {2, 3}) EXPECT_NEAR(ca.At(stage), 36.301, 5e-4) << stage;
    EXPECT_GE(cb.At(3), ca.At(3));
    EXPECT_LE(cb.At(3) - ca.At(3), 0.1);
}

// The fill with 10 kPa behind, after it (a) or with it (b). Cantilever:
// the top 36.301 went to 5.949 / 5.951; the incremental beam moves it
// forward, 61.05 -> 65.68 (4.6 mm). Propped: -5.0 73.948 went to 20.052;
// the incremental beam 81.41 -> 78.97 (the fill's small elastic effect):
// about where it was or forward.
TEST_F(HistoryCases, FillWithASurchargeMovesTheWallOnByTheSurcharge) {
    for (const char* name : {"mixed-cant-a", "mixed-cant-b"}) {
        const Read r = Open(name, 0);
        NoLevelBack(name, AnalysedStageCount, 0);
        const double step = r.At(3) - 36.301;
        EXPECT_GT(step, 4.63 / 2) << name;
        EXPECT_LT(step, 4.63 * 2) << name;
    }
    for (const char* name : {"mixed-prop-a", "mixed-prop-b"}) {
        const Read r = Open(name, -5);
        EXPECT_NEAR(r.At(4), 73.948, 5e-4) << name;
        EXPECT_GT(r.At(6), 73.948 - 2.44) << name;
        EXPECT_LT(r.At(6), 73.948 + 5) << name;
    }
}

// The prop carrying 48.5 kN/m taken out after the fill (held): -5.0 went
// 73.948 -> 20.511, -6.0 77.190 -> 18.169; the incremental beam moves every
// level on (-5.0 78.06 -> 122.46). Taken out straight after a dig the
// figures stand as printed (-5.0 14.172 -> 50.969, 19.548 -> 152.263), but
// -10.0 went back 7.123 -> 6.547 in dig4, where the beam moves it on (8.58
// -> 9.20).
TEST_F(HistoryCases, APropTakenOutMovesEveryLevelOn) {
    {
        const Read r = Open("relieve-after-fill", -5);
        NoLevelBack("relieve-after-fill", AnalysedStageCount, 0);
        EXPECT_GT(r.At(6), r.At(5) + 1);
        const Read prop = Open("relieve-after-fill", -1.5);
        EXPECT_GT(prop.At(6), prop.At(5) + 10);
    }
    struct Case {
        const char* name;
        double before, after;  // -5.0, stages 4 and 5
    };
    for (const Case& c : {Case{"relieve-dig4", 14.172, 50.969}, Case{"relieve-dig5", 19.548, 152.263}}) {
        const Read r = Open(c.name, -5);
        EXPECT_NEAR(r.At(4), c.before, 5e-4) << c.name;
        EXPECT_NEAR(r.At(5), c.after, 5e-4) << c.name;
        NoLevelBack(c.name, AnalysedStageCount, 0);
    }
    const Read deep = Open("relieve-dig4", -10);
    EXPECT_GE(deep.At(5), 7.123 - 5e-4);
}

// ------------------------------------------------- generated sequences
//
// Projects of 4 to 10 stages drawn at random (digs, props, fill, loads and
// water), each analysed as drawn and again with one input nudged: a load or
// surcharge 0.1 kPa more, a dig 1 mm deeper, or a step of nothing put in.

// What one analysis leaves: by analysed stage, its number, toe, printed and
// fresh deflections by level.
struct History {
    struct Column {
        int stage = 0;
        Single toe = 0;
        std::vector<std::pair<Single, Single>> printed, fresh;
    };
    std::vector<Column> columns;
    bool usable = false;
};

History Record() {
    History h;
    if (!IsCurrent(kWallResults) || AnalysedStageCount < 2 || !IsSet(DeflectionsValid) || !AllDeflectionsDetermined())
        return h;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        History::Column c;
        c.stage = StageResults[std::size_t(k)].StageNumber;
        c.toe = Stages[std::size_t(c.stage)].ToeLevel;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (DeflectionRowOnWall(i) && CalcLevels[std::size_t(i)].Level >= c.toe)
                c.printed.emplace_back(CalcLevels[std::size_t(i)].Level, WallDeflections(i, k));
        c.fresh = FreshDeflections(k);
        h.columns.push_back(std::move(c));
    }
    h.usable = true;
    return h;
}

// The first value at `level` (1e-4 m either side), NaN where there is none.
double ValueAt(const std::vector<std::pair<Single, Single>>& v, Single level) {
    for (const auto& [at, mm] : v)
        if (std::fabs(at - level) < 1e-4f) return mm;
    return std::nan("");
}

// A project of 4 to 10 stages, its wall's stiffness given directly.
bool Draw(int seed) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 104729u + 3u);
    RandomWall(rng, RandomWallMix{10, false, 3});
    DeflectionData.WallStiffnessOption = 1;
    AnalysisOptions.StageSelection[0] = kTrue;
    return ProjectHeader.StageCount >= 4;
}

// Whether every stage after `from` up to `to` only restores (fill, a berm
// or a surcharge in front, a prop without preload) or only loads (a dig in
// front, a surcharge behind): `kind` 1 for the first, 2 for the second, 0
// for neither.
int StepKind(int from, int to) {
    bool restores = true, loads = true;
    for (int s = from + 1; s <= to; ++s) {
        const StageRecord& r = Stages[std::size_t(s)];
        bool preload = false;
        for (int p = 1; p <= ProjectHeader.PropCount; ++p)
            preload = preload || (Props[std::size_t(p)].InstallStage == s && DeflectionData.PropPreload[std::size_t(p)] > 0);
        const bool restoring = r.Type == stPassiveSideFill || r.Type == stPassiveBerm ||
                               (r.Type == stPassiveSurcharge && r.Load >= 0) || (r.Type == stInsertProp && !preload);
        const bool loading = r.Type == stPassiveSideExcavation || (r.Type == stActiveSurcharge && r.Load >= 0);
        restores = restores && restoring;
        loads = loads && loading;
    }
    return restores ? 1 : loads ? 2 : 0;
}

// No stage whose steps only restore or only load moves a level back by more
// than 0.5 mm; and a surcharge put on behind a wall on its soil alone (no
// prop) moves each level on by no less than an own beam of the wall on the
// soil's springs (both sides, k = E / L from the dredge down) makes of it.
TEST(GeneratedHistories, RestoringOrLoadingMovesNoLevelBack) {
    platform::testing::ScriptedBackend backend;
    int checked = 0, surcharges = 0;
    for (int seed = 1; seed <= 400; ++seed) {
        if (!Draw(seed)) continue;
        backend.Clear();
        AnalyseWall();
        const History h = Record();
        if (!h.usable) continue;
        for (std::size_t k = 1; k < h.columns.size(); ++k) {
            const History::Column &now = h.columns[k], &was = h.columns[k - 1];
            const int kind = StepKind(was.stage, now.stage);
            if (kind == 0) continue;
            ++checked;
            for (const auto& [level, mm] : now.printed) {
                const double before = ValueAt(was.printed, level);
                if (std::isnan(before)) continue;
                EXPECT_GE(mm, before - 0.5) << "seed " << seed << " stage " << now.stage << " at " << level
                                            << (kind == 1 ? " (restores)" : " (loads)");
            }
        }
        // The own beam: a step that is one surcharge behind a cantilever.
        for (std::size_t k = 1; k < h.columns.size(); ++k) {
            const History::Column &now = h.columns[k], &was = h.columns[k - 1];
            if (now.stage != was.stage + 1 || Stages[std::size_t(now.stage)].Type != stActiveSurcharge) continue;
            bool propped = false;
            for (int p = 1; p <= ProjectHeader.PropCount; ++p)
                propped = propped || (Props[std::size_t(p)].InstallStage <= now.stage && now.stage < Props[std::size_t(p)].RemoveStage);
            if (propped) continue;
            const int col = static_cast<int>(k) + 1, prev = static_cast<int>(k);
            const double top = WallGeometry.PileTopLevel, toe = now.toe;
            const double dredge = Stages[std::size_t(now.stage)].PassiveSurfaceLevel;
            const double e = dredge - toe;
            if (!(e > 0.5) || IsSet(WallGeometry.DimensionLManual)) continue;
            // The levels down the wall, and by depth below the top the
            // change of the retained pressure and the soils' modulus.
            std::vector<int> rows;
            for (int i = 1; i <= CalcLevelCount; ++i)
                if (DeflectionRowOnWall(i) && CalcLevels[std::size_t(i)].Level >= toe) rows.push_back(i);
            if (rows.size() < 2) continue;
            // (A fill's modulus grows from where the stage places it: such
            // steps are left to the files.)
            bool fill = false;
            for (int i : rows)
                fill = fill || LevelResults(i, col).PassiveSoil == kFillSoil || LevelResults(i, col).ActiveSoil == kFillSoil;
            if (fill) continue;
            auto change = [&](int i) {
                const LevelResultRecord &a = LevelResults(i, col), &b = LevelResults(i, prev);
                return static_cast<double>(a.ActivePressure) + a.ActiveWater - b.ActivePressure - b.ActiveWater;
            };
            auto between = [&](double z, auto value) {
                const double level = top - z;
                for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
                    const double l0 = CalcLevels[std::size_t(rows[r])].Level, l1 = CalcLevels[std::size_t(rows[r + 1])].Level;
                    if (level <= l0 && level >= l1) return l0 > l1 ? value(rows[r], rows[r + 1], (l0 - level) / (l0 - l1)) : value(rows[r], rows[r], 0.0);
                }
                return 0.0;
            };
            Beam own;
            own.length = top - toe;
            own.ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
            own.loadedTo = own.length;
            own.pressure = [&](double z) {
                return between(z, [&](int a, int b, double t) { return std::max(0.0, change(a) + (change(b) - change(a)) * t); });
            };
            own.springsFrom = top - dredge;
            own.stiffness = [&](double z) {
                return between(z, [&](int a, int, double) {
                    double sum = 0;
                    for (int soil : {LevelResults(a, col).PassiveSoil, LevelResults(a, col).ActiveSoil}) {
                        if (soil <= 0 || soil >= kFillSoil) continue;
                        const SoilRecord& s = FactoredSoils[std::size_t(soil)];
                        sum += s.YoungsModulus + (s.TopLevel - (top - z)) * s.YoungsModulusIncrease;
                    }
                    return sum / e;
                });
            };
            const int nodes = own.Node(own.length) + 1;
            std::vector<double> force(std::size_t(nodes), 0.0), spring(std::size_t(nodes), 0.0), couple(std::size_t(nodes), 0.0),
                held(std::size_t(nodes), 0.0);
            for (int i = 0; i < nodes; ++i) {
                const double z = i * own.h, a = std::max(0.0, z - own.h / 2), b = std::min(own.length, z + own.h / 2);
                if (b > a) force[std::size_t(i)] = own.pressure((a + b) / 2) * (b - a);
                const double sa = std::max(own.springsFrom, a);
                if (b > sa) spring[std::size_t(i)] = own.stiffness((sa + b) / 2) * (b - sa);
            }
            const std::vector<long double> x =
                own.Displacements(force, spring, couple, std::vector<bool>(std::size_t(nodes), false), held, 0);
            ++surcharges;
            for (const auto& [level, mm] : now.printed) {
                const double before = ValueAt(was.printed, level);
                if (std::isnan(before)) continue;
                const double moved = 1000.0 * static_cast<double>(x[std::size_t(2 * own.Node(top - level))]);
                if (!(moved > 0)) continue;
                EXPECT_GE(mm - before, moved * 0.9 - 0.5) << "seed " << seed << " stage " << now.stage << " at " << level
                                                          << ": the own beam moves it " << moved << " mm";
            }
        }
    }
    std::printf("steps that only restore or only load: %d; surcharges behind a cantilever: %d\n", checked, surcharges);
    EXPECT_GT(checked, 20);
    ResetProgramState(ResetKind::ProgramStart);
}

// An input nudged (0.1 kPa on a load, a dig 1 mm deeper, a step of nothing
// put in) moves no printed deflection by more than 0.5 mm beyond what the
// nudge moves the stage's own shape, or the previous stage's printed one,
// there: carrying the shape forward adds no leap of its own.
TEST(GeneratedHistories, ANudgedInputMovesNoDeflectionByMoreThanItExplains) {
    platform::testing::ScriptedBackend backend;
    int compared = 0;
    for (int seed = 1; seed <= 150; ++seed) {
        for (int nudge = 0; nudge < 3; ++nudge) {
            if (!Draw(seed)) break;
            backend.Clear();
            AnalyseWall();
            const History a = Record();
            if (!a.usable) break;
            Draw(seed);
            int inserted = 0;
            const int n = ProjectHeader.StageCount;
            if (nudge == 0) {
                bool any = false;
                for (int s = 1; s <= n && !any; ++s)
                    if (Stages[std::size_t(s)].Type == stActiveSurcharge || Stages[std::size_t(s)].Type == stPassiveSurcharge ||
                        Stages[std::size_t(s)].Type == stHorizontalLoad) {
                        Stages[std::size_t(s)].Load += 0.1f;
                        any = true;
                    }
                if (!any) continue;
            } else if (nudge == 1) {
                bool any = false;
                for (int s = 1; s <= n && !any; ++s)
                    if (Stages[std::size_t(s)].Type == stPassiveSideExcavation) {
                        Stages[std::size_t(s)].Level -= 0.001f;
                        any = true;
                    }
                if (!any) continue;
            } else {
                // A step of nothing: not analysed anywhere, or analysed
                // straight after an analysed stage (the same state again).
                inserted = 2 + seed % (n - 1);
                const bool analysed = IsSet(Stages[std::size_t(inserted - 1)].Analyse) && seed % 2 == 0;
                StageRecord nothing = RandomStageOf(stHorizontalLoad, Stages[std::size_t(inserted - 1)].Level, 0, analysed);
                if (!InsertRandomStage(inserted, nothing)) continue;
            }
            backend.Clear();
            AnalyseWall();
            const History b = Record();
            if (!b.usable) continue;
            auto same = [&](int stage) { return inserted != 0 && stage >= inserted ? stage + 1 : stage; };
            for (std::size_t k = 0; k < a.columns.size(); ++k) {
                const History::Column& x = a.columns[k];
                const History::Column* y = nullptr;
                std::size_t yk = 0;
                for (std::size_t j = 0; j < b.columns.size(); ++j)
                    if (b.columns[j].stage == same(x.stage)) y = &b.columns[yk = j];
                if (!y) continue;
                for (const auto& [level, mm] : x.printed) {
                    const double other = ValueAt(y->printed, level);
                    if (std::isnan(other)) continue;
                    double explained = std::fabs(ValueAt(y->fresh, level) - ValueAt(x.fresh, level));
                    if (k > 0 && yk > 0)
                        explained = std::max(explained, std::fabs(ValueAt(b.columns[yk - 1].printed, level) -
                                                                  ValueAt(a.columns[k - 1].printed, level)));
                    if (std::isnan(explained)) continue;
                    ++compared;
                    EXPECT_LE(std::fabs(other - mm), 0.5 + explained)
                        << "seed " << seed << " nudge " << nudge << " stage " << x.stage << " at " << level << ": " << mm
                        << " then " << other << " (explained " << explained << ")";
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
