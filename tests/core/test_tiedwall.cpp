// The tied wall design driver: the design stage, the tie layout, pile counts,
// the design load, the raking pile loads by statics, the inputs the tab
// derives, and hostile inputs.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/projectload.h"
#include "model/diagnostics.h"
#include "platform/platform.h"
#include "tiedwall_fixture.h"

namespace {

using TiedLayout = TiedWallFixture;

// The last analysed stage reaching prop 1's largest force is the design
// stage; when none matches it exactly (the basic load no longer that of the
// analysis), the stage of the largest prop 1 force, never an earlier design's.
TEST_F(TiedLayout, DesignStageIsTheLastStageOfTheLargestProp1Force) {
    struct Case {
        Single forces[3];
        double basic;
        int ordinal;
    } cases[] = {
        {{40, 50, 50}, 50, 3},  // equal largest forces: the later stage
        {{50, 40, 30}, 50, 1},
        {{40, 55, 50}, 60, 2},  // no exact match: the largest force
        {{40, 50, 50}, 60, 3},
    };
    for (const Case& c : cases) {
        AnalysedStageCount = 3;
        StageResults.assign(5, StageResultRecord{});
        for (int i = 1; i <= 3; ++i) {
            StageResults[std::size_t(i)].StageNumber = static_cast<Integer>(2 * i);
            StageResults[std::size_t(i)].PropForces[1] = c.forces[i - 1];
            Stages[std::size_t(2 * i)] = Stages[1];
        }
        ProjectHeader.StageCount = 6;
        Props[1].BasicLoad = c.basic;
        TieStage = 9;  // left by an earlier design
        DesignTiedWall();
        EXPECT_EQ(TieStageResult, c.ordinal) << c.basic;
        EXPECT_EQ(TieStage, 2 * c.ordinal) << c.basic;
    }
}

// Ties at the anchor: the tie spacing for a continuous anchor; over a block
// the ties spread over its length less 1 m in whole centimetres, 0.001 m for
// a single tie or a block too short to spread them, and the outer tie's plan
// angle is atan(((n - 1) / 2) (s - a) / D) for spacing s at the wall, a at
// the anchor and distance D = 20 m, its size whichever way the ties fan.
TEST_F(TiedLayout, TieSpacingAtTheAnchorAndPlanAngle) {
    struct Case {
        bool continuous;
        Integer ties;
        Single block, spacing;
        double angle;
    } cases[] = {
        {true, 4, 7, 2, 0},
        {false, 1, 7, 0.001f, 0},
        {false, 3, 4, 1.5f, std::atan(1 * 0.5 / 20)},        // (4 - 1) / 2 = 1.50 m
        {false, 4, 7, 2, 0},                                 // (7 - 1) / 3 = 2.00 m
        {false, 3, 1.9f, 0.45f, std::atan(1 * 1.55 / 20)},   // (1.9 - 1) / 2 = 0.45 m
        {false, 3, 0.6f, 0.001f, std::atan(1 * 1.999 / 20)}, // shorter than a metre
        {false, 3, 7, 3, std::atan(1 * 1.0 / 20)},           // (7 - 1) / 2 = 3.00 m: fanning out
    };
    for (const Case& c : cases) {
        TiedWallInput.ContinuousAnchor = ToFlag(c.continuous);
        TiedWallInput.TiesPerBlock = c.ties;
        TiedWallInput.BlockLength = c.block;
        CalculateTieLayout();
        SCOPED_TRACE(testing::Message() << c.ties << " ties on " << c.block << " m");
        EXPECT_NEAR(AnchorTieSpacing, c.spacing, 1e-6);
        EXPECT_NEAR(TiePlanAngle, c.angle, 1e-6);
        EXPECT_EQ(AnchorPlanLength, c.continuous ? 1.0f : c.block);
    }
}

// A discrete anchor longer than the wall its ties serve is cut to 0.1 m
// short of it, and the user is told, as of a length cut to whole sheet
// piles; the tab and the pages list it with the design's warnings. A 10 m
// block of 3 ties at 2 m serves 6 m of wall: 5.90 m. Its ties then spread
// over 5.90 - 1 = 4.90 m, 2.45 m apart at the anchor, wider than the 2 m at
// the wall: the outer tie leans out by atan(1 x (2.45 - 2) / 20) = 0.0224962
// rad (1.29 degrees), the largest plan angle whichever way the fan opens. A
// block within reach, or a continuous anchor (which has no block length to
// use), says nothing.
TEST_F(TiedLayout, ABlockCutToItsTiesIsSaidAndItsTiesLeanOut) {
    struct Case {
        bool continuous;
        Single block;
        bool said;
    } cases[] = {{false, 10, true}, {false, 5.9f, false}, {true, 10, false}};
    const std::string cut =
        "The anchor plan length will be modified from 10.00 m to 5.90 m to suit the ties: 3 ties at 2.00 m serve "
        "6.00 m of wall, and neighbouring anchors stand at least 0.10 m apart.";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << (c.continuous ? " continuous" : " m blocks"));
        TiedWallInputRecord& t = TiedWallInput;
        t.AnchorType = 0;
        t.ContinuousAnchor = ToFlag(c.continuous);
        t.TiesPerBlock = 3;
        t.BlockLength = c.block;
        MarkResultsOutOfDate(kTiedResults);
        std::vector<Diagnostic> shown;
        const auto saved = Ui().ShowDiagnostics;
        Ui().ShowDiagnostics = [&shown](const Diagnostics& list) { Append(shown, list); };
        UpdateTiedWallDesign();
        Ui().ShowDiagnostics = saved;
        ASSERT_TRUE(TiedWallDesign.ok) << TiedWallDesign.reason;
        EXPECT_FLOAT_EQ(t.BlockLength, 5.9f);
        const auto said = [&cut](const auto& list, auto text) {
            return std::count_if(list.begin(), list.end(), [&](const auto& d) { return text(d) == cut; });
        };
        const auto diagnosticText = [](const Diagnostic& d) { return d.text; };
        const auto warningText = [](const std::string& w) { return w; };
        EXPECT_EQ(said(shown, diagnosticText), c.said ? 1 : 0);
        EXPECT_EQ(said(TiedWallDesign.Warnings, warningText), c.said ? 1 : 0);
        const auto d = std::find_if(shown.begin(), shown.end(), [&cut](const Diagnostic& x) { return x.text == cut; });
        EXPECT_EQ(d != shown.end() ? d->title : std::string(), c.said ? "Anchor Plan Length Modified" : "");
        if (!c.continuous) {
            EXPECT_FLOAT_EQ(AnchorPlanLength, 5.9f);
            EXPECT_NEAR(AnchorTieSpacing, 2.45, 1e-6);
            EXPECT_NEAR(TiePlanAngle, std::atan(0.45 / 20), 1e-6);
        }
    }
}

// Whole anchor sheet piles: d = Int(block / width); Z piles in pairs
// (2 Int(d / 2)), U piles an odd number (2 Int(d / 2) + 1), never fewer than
// one pair or one pile. The plan length follows, with a message when it
// changes the block length.
TEST_F(TiedLayout, AnchorSheetPilesAreWholePiles) {
    struct Case {
        const char* shape;
        Single width, block;
        int piles;
        Single length;
    } cases[] = {
        {"U", 600, 7, 11, 6.6f},   // d = 11
        {"Z", 600, 7, 10, 6.0f},
        {"Z", 700, 1, 2, 1.4f},    // d = 1: still a pair
        {"U", 600, 0.5f, 1, 0.6f}, // d = 0: still one pile
        {"U", 500, 5.5f, 11, 5.5f},
    };
    TiedWallInput.AnchorType = 1;
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 4;
    for (const Case& c : cases) {
        UseSheetPile(c.shape, c.width);
        TiedWallInput.BlockLength = c.block;
        const bool changes = c.length != c.block;
        TiedWallDesign.diagnostics.clear();
        CalculateTieLayout();
        SCOPED_TRACE(testing::Message() << c.shape << " " << c.width << " on " << c.block);
        EXPECT_EQ(AnchorPileCount, c.piles);
        EXPECT_FLOAT_EQ(AnchorPlanLength, c.length);
        EXPECT_FLOAT_EQ(TiedWallInput.BlockLength, c.length);
        EXPECT_GE(AnchorTieSpacing, 0.001f);
        EXPECT_TRUE(std::isfinite(TiePlanAngle));
        // The change is said with the design's results; no box is opened.
        EXPECT_TRUE(backend.Messages().empty());
        if (changes) {
            ASSERT_EQ(TiedWallDesign.diagnostics.size(), 1u);
            EXPECT_EQ(TiedWallDesign.diagnostics[0],
                      (Diagnostic{"The anchor wall plan length will be modified to suit the type of sheet pile section "
                                  "selected.",
                                  platform::Icon::None, platform::Buttons::OK, "Anchor Wall Plan Length Modified"}));
        } else {
            EXPECT_TRUE(TiedWallDesign.diagnostics.empty());
        }
    }
    // Continuous: piles per metre, 1 / width rounded.
    TiedWallInput.ContinuousAnchor = kTrue;
    for (auto [width, perMetre] : {std::pair{750.0f, 1}, {300.0f, 3}, {600.0f, 2}}) {
        UseSheetPile("U", width);
        CalculateTieLayout();
        EXPECT_EQ(AnchorPileCount, perMetre) << width;
    }
}

// Bearing piles of a discrete beam: Int((block - 1) / spacing), at least 3,
// an even count above 5 one less; 3 piles are 1 front and 2 rear, 4 are 2
// and 2, c others Int(c / 2) and Int(c / 2) + 1. A continuous beam has
// 1 / (2 spacing) of each per metre.
TEST_F(TiedLayout, BearingPileCounts) {
    struct Case {
        Single block, spacing;
        int piles;
        Single front, rear;
    } cases[] = {
        {6, 2, 3, 1, 2}, {14, 2, 5, 2, 3}, {10, 2, 4, 2, 2}, {12, 1, 11, 5, 6}, {20, 2, 9, 4, 5}, {18, 2, 7, 3, 4},
    };
    TiedWallInput.AnchorType = 2;
    TiedWallInput.ContinuousAnchor = kFalse;
    for (const Case& c : cases) {
        TiedWallInput.BlockLength = c.block;
        TiedWallInput.BearingPileSpacing = c.spacing;
        CalculateTieLayout();
        EXPECT_EQ(AnchorPileCount, c.piles) << c.block;
        EXPECT_EQ(CompressionPiles, c.front) << c.block;
        EXPECT_EQ(TensionPiles, c.rear) << c.block;
    }
    TiedWallInput.ContinuousAnchor = kTrue;
    TiedWallInput.BearingPileSpacing = 2;
    CalculateTieLayout();
    EXPECT_EQ(CompressionPiles, 0.25f);
    EXPECT_EQ(TensionPiles, 0.25f);
}

// Design load: the factored largest prop 1 force, or the minimum when that
// is not exceeded; a discrete anchor carries its ties' wall length.
TEST_F(TiedLayout, DesignLoadAndTheForceOnOneAnchor) {
    struct Case {
        double basic;
        Single factor, minimum, load;
    } cases[] = {
        {50, 1.15f, 0, 57.5f}, {50, 1.15f, 57.5f, 57.5f}, {50, 1.15f, 100, 100}, {0, 1.15f, 0, 0}, {80, 0.8f, 10, 64},
    };
    for (const Case& c : cases) {
        Props[1].BasicLoad = c.basic;
        TiedWallInput.TieLoadFactor = c.factor;
        TiedWallInput.MinimumTieLoad = c.minimum;
        TiedWallInput.ContinuousAnchor = kTrue;
        CalculateTieLayout();
        EXPECT_NEAR(TieDesignLoad, c.load, 1e-4) << c.basic << " x " << c.factor << " min " << c.minimum;
        EXPECT_EQ(TieCheckLoad, TieDesignLoad);
        EXPECT_EQ(BlockTieForce, TieCheckLoad);
        TiedWallInput.ContinuousAnchor = kFalse;
        TiedWallInput.TiesPerBlock = 3;
        CalculateTieLayout();
        EXPECT_NEAR(BlockTieForce, c.load * 3 * 2, 1e-3);  // 3 ties at 2 m
    }
}

TEST_F(TiedLayout, TieAngleInSection) {
    TiedWallInput.AnchorTieLevel = -3.5f;  // prop 1 at -1.5, anchor 20 m away
    TiedWallInput.HorizontalTies = kTrue;
    CalculateTieLayout();
    EXPECT_EQ(TieVerticalAngle, 0);
    TiedWallInput.HorizontalTies = kFalse;
    CalculateTieLayout();
    EXPECT_NEAR(TieVerticalAngle, std::atan(2.0 / 20), 1e-6);
    TiedWallInput.AnchorTieLevel = 0.5f;  // the anchor above the wall's tie
    CalculateTieLayout();
    EXPECT_NEAR(TieVerticalAngle, std::atan(2.0 / 20), 1e-6);
}

// A beam on raking piles by statics. Discrete beam 6 m x 1 m x 1 m
// (3 piles: 1 front, 2 rear; weight 25 x 6 = 150 kN), 2 ties at 2 m with
// 57.5 kN/m: H = 230 kN. Ties falling 2 m over 20 m to the anchor pull it up
// by H x 0.1 = 23 kN, so the net vertical load is V = 23 - 150 = -127 kN.
// Piles raked 1 in 4: a = atan(0.25), sin a = 0.2425356, cos a = 0.9701425.
// Front pile force C and rear pile force T along their axes:
//   horizontal  (C + T) sin a = H   ->  C + T = 948.3143
//   vertical    (C - T) cos a = -V  ->  C - T = 130.9086
//   C = 539.6114 kN on the one front pile, T = 408.7028 kN over two rear piles.
// With the anchor 2 m above the wall's tie the tie pulls the beam down:
// V = -23 - 150 = -173, C - T = 178.3243, C = 563.3193, T = 384.9950.
TEST_F(TiedLayout, RakingPileLoadsByStatics) {
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 2;
    t.ContinuousAnchor = kFalse;
    t.BlockLength = 6;
    t.TiesPerBlock = 2;
    t.BeamWidth = t.BeamHeight = 1;
    t.BearingPileSpacing = 2;
    t.BearingPileRake = 4;
    t.HorizontalTies = kFalse;
    struct Case {
        Single tieLevel;
        double vertical, front, rear;
    } cases[] = {
        {-3.5f, -127, 539.6114, 408.7028 / 2},
        {0.5f, -173, 563.3193, 384.9950 / 2},
    };
    for (const Case& c : cases) {
        t.AnchorTieLevel = c.tieLevel;
        DesignTiedWall();
        EXPECT_NEAR(BlockTieForce, 230, 1e-3);
        EXPECT_NEAR(AnchorVerticalLoad, c.vertical, 1e-3);
        EXPECT_NEAR(FrontPileLoad, c.front, 2e-3);
        EXPECT_NEAR(RearPileLoad, c.rear, 2e-3);
    }
    // Continuous, horizontal ties: per metre, 0.25 piles of each kind;
    // V = -25 kN/m (the beam's weight), C + T = 57.5 / sin a = 237.0804,
    // C - T = 25 / cos a = 25.7694: each front pile 131.4240 / 0.25.
    t.ContinuousAnchor = kTrue;
    t.HorizontalTies = kTrue;
    DesignTiedWall();
    EXPECT_NEAR(AnchorVerticalLoad, -25, 1e-4);
    EXPECT_NEAR(FrontPileLoad, 131.4240 / 0.25, 0.01);
    EXPECT_NEAR(RearPileLoad, 105.6546 / 0.25, 0.01);
}

// The inputs the tab derives: the tie spacing from the wall's module, the
// tie level from prop 1 for horizontal ties, and the block kept 0.1 m short
// of the wall length of its ties. They mark the design stale, not the project.
TEST_F(TiedLayout, DerivedInputs) {
    TiedWallInputRecord& t = TiedWallInput;
    t.SpaceByModule = kTrue;
    struct Case {
        Integer wallType, modules;
        Single spacing;
    } cases[] = {
        {0, 2, 2.4f},   // 2 modules of a pair of 600 mm piles
        {1, 3, 2.25f},  // bored piles at 750 mm
        {2, 4, 4},      // a diaphragm wall's module is 1 m
        {3, 1, 2.5f},   // king piles at 2500 mm
    };
    const int pile = UseSheetPile("U", 600);
    DesignInput.SheetPileIndex = static_cast<Integer>(pile);
    DesignInput.SheetPileName = "Test pile";
    DesignInput.PileSpacing = 750;
    DesignInput.KingPileSpacing = 2500;
    for (const Case& c : cases) {
        DesignInput.WallType = c.wallType;
        t.ModulesPerTie = c.modules;
        MarkResultsComputed(kTiedResults);
        DataModified = kFalse;
        DeriveTiedWallInputs();
        EXPECT_FLOAT_EQ(t.TieSpacing, c.spacing) << c.wallType;
        EXPECT_TRUE(IsOutOfDate(kTiedResults));
        EXPECT_EQ(DataModified, kFalse);
    }
    // No module to take: the spacing stands.
    DesignInput.WallType = 1;
    DesignInput.PileSpacing = 0;
    DeriveTiedWallInputs();
    EXPECT_FLOAT_EQ(t.TieSpacing, 2.5f);

    t.SpaceByModule = kFalse;
    t.TieSpacing = 0.3f;
    t.TiesPerBlock = 1;
    t.BlockLength = 7;
    Props[1].Level = 98.5;
    t.AnchorTieLevel = 0;
    DeriveTiedWallInputs();
    EXPECT_FLOAT_EQ(t.BlockLength, 0.2f);
    EXPECT_FLOAT_EQ(t.AnchorTieLevel, 98.5f);
    t.HorizontalTies = kFalse;
    t.AnchorTieLevel = 3;
    DeriveTiedWallInputs();
    EXPECT_FLOAT_EQ(t.AnchorTieLevel, 3);
}

// Values no tab would let through, as a damaged project file can hold them:
// the design amends them with one message and every result is a number.
TEST_F(TiedLayout, HostileInputsFinishWithOneMessageAndFiniteResults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Integer type : {0, 1, 2}) {
        for (Flag continuous : {kTrue, kFalse}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " continuous " << continuous);
            TiedWallInputRecord& t = TiedWallInput;
            t.AnchorType = type;
            t.ContinuousAnchor = continuous;
            t.AnchorDistance = nan;
            t.BlockWidth = 0;
            t.BlockHeight = 1e30f;
            t.BlockLength = inf;
            t.TiesPerBlock = 32767;
            t.BearingPileSpacing = 0;
            t.BearingPileRake = -3;
            t.TieBar = 999;
            t.FrontWalingSection = -5;
            t.AnchorWalingSection = 31;
            t.AnchorPileSection = 30000;
            t.HorizontalTies = kFalse;
            t.AnchorTieLevel = -1e30f;
            t.TieSpacing = nan;
            t.TieLoadFactor = inf;
            t.RequiredSoilFactor = nan;
            t.SoilFactorsOnly = 7;
            backend.Clear();
            DesignTiedWall();
            // The design's messages come back in order with its results; no box.
            EXPECT_TRUE(backend.Messages().empty());
            const Diagnostics& said = TiedWallDesign.diagnostics;
            ASSERT_EQ(said.size(), type == 1 && !IsSet(continuous) ? 2u : 1u);
            EXPECT_EQ(said[0].text, "Data outside valid limits and has been amended");
            if (said.size() > 1) { EXPECT_EQ(said[1].text.rfind("The anchor wall plan length will be modified", 0), 0u); }
            for (Single v : {TieDesignLoad, AnchorTopLevel, AnchorBottomLevel, AnchorTieSpacing, TiePlanAngle,
                             TieVerticalAngle, AnchorPlanLength, BlockTieForce, AnchorVerticalLoad, FrontPileLoad,
                             RearPileLoad, AnchorActiveForce, AnchorPassiveForce, WedgeSideFriction})
                EXPECT_TRUE(std::isfinite(v)) << v;
            ASSERT_GT(TiedCheckCount, 0);
            for (int i = 0; i < TiedCheckCount; ++i) {
                const TiedCheckRecord& r = TiedChecks[std::size_t(i)];
                EXPECT_TRUE(std::isfinite(r.Required) && std::isfinite(r.Provided)) << r.Description.trimmed();
                EXPECT_FALSE(IsSet(r.RequiredUnknown) || IsSet(r.ProvidedUnknown)) << r.Description.trimmed();
            }
            EXPECT_TRUE(IsCurrent(kTiedResults));
        }
    }
}

// Nothing to design without an analysed stage or a prop: no earlier rows stand.
TEST_F(TiedLayout, NoAnalysedStageLeavesNoRows) {
    DesignTiedWall();
    ASSERT_GT(TiedCheckCount, 0);
    AnalysedStageCount = 0;
    MarkResultsOutOfDate(kTiedResults);
    DesignTiedWall();
    EXPECT_EQ(TiedCheckCount, 0);
    EXPECT_EQ(TieStage, 0);
}

// The design takes the wall analysis as it stands and starts none: with the
// analysis out of date it designs on the stage results there are, and the
// analysis is left as it was for the command that asked to bring it up to
// date.
TEST_F(TiedLayout, TheDesignStartsNoWallAnalysis) {
    MarkResultsOutOfDate(kWallResults | kTiedResults);
    const Revision analysis = WallResults.revision;
    const Integer stages = AnalysedStageCount;
    ASSERT_TRUE(DesignTiedWall().ok) << TiedWallDesign.reason;
    EXPECT_EQ(WallResults.revision, analysis);
    EXPECT_EQ(AnalysedStageCount, stages);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_GT(TiedCheckCount, 0);
}

// The tab's update on an anchor of sheet piles in blocks 7.3 m long: the
// first design amends the block to whole piles, the inputs derived from it
// then cut the block to the ties' reach (two ties 3 m apart, less 0.1 m),
// and the second design amends it to whole piles once more. The user is told
// the block length is amended once, not once per design.
TEST(TiedWallUpdate, AnAmendedBlockLengthIsSaidOnce) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    if (SheetPileCount < 1) LoadSheetPileCatalogue();
    if (UCSectionCount < 1) LoadUCCatalogue();
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 1;
    t.ContinuousAnchor = kFalse;
    t.BlockLength = 7.3f;
    t.TiesPerBlock = 2;
    ASSERT_GE(t.AnchorPileSection, 1);
    ASSERT_LE(t.AnchorPileSection, SheetPileCount);
    const SheetPileSection& pile = SheetPiles[std::size_t(t.AnchorPileSection)];
    const double w = pile.WidthOfSingle / 1000.0;
    ASSERT_GT(w, 0);
    const bool z = pile.ShapeType.trimmed() == "Z";
    // Whole piles in a block: Z piles in pairs, U piles an odd number.
    auto whole = [z, w](double block) {
        const int d = static_cast<int>(std::floor(block / w + 1e-6));
        return (z ? 2 * (d / 2) : 2 * (d / 2) + 1) * w;
    };
    const double first = whole(7.3);
    ASSERT_NE(first, 7.3);

    std::vector<std::string> shown;
    const auto saved = Ui().ShowDiagnostics;
    Ui().ShowDiagnostics = [&shown](const Diagnostics& list) {
        for (const Diagnostic& d : list) shown.push_back(d.text);
    };
    UpdateTiedWallDesign();
    Ui().ShowDiagnostics = saved;

    const std::string amended =
        "The anchor wall plan length will be modified to suit the type of sheet pile section selected.";
    int times = 0;
    for (const std::string& text : shown) times += text == amended;
    EXPECT_EQ(times, 1);
    // Then the cut to the ties' reach, said once as well.
    ASSERT_EQ(TiedWallDesign.diagnostics.size(), 2u);
    EXPECT_EQ(TiedWallDesign.diagnostics[0].text, amended);
    EXPECT_TRUE(TiedWallDesign.ok) << TiedWallDesign.reason;
    // The tie spacing as the update derived it (from the wall's module).
    const double reach = t.TieSpacing * 2 - 0.1;
    ASSERT_LT(reach, first) << "the derived inputs cut the block, and a second design followed";
    EXPECT_EQ(TiedWallDesign.diagnostics[1].text,
              BlockLengthCutText(static_cast<Single>(first), static_cast<Single>(t.TieSpacing * 2 - 0.1f)));
    EXPECT_NEAR(t.BlockLength, whole(reach), 1e-4);
    EXPECT_TRUE(backend.Messages().empty());
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
