// Project defaults, code-of-practice presets and the choice of a code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "analysis/options_rules.h"
#include "model/records.h"
#include "model/records_io.h"
#include "platform/platform.h"
#include "model/viewstate.h"

namespace {

// Fills a record with the bytes 'A' through its own block reader, so every
// number and text holds a value no default has (0x4141 = 16705, a Single
// of about 12.08, texts of 'A's).
template <class R>
void Scribble(R& r, void (*read)(BinaryReader&, R&), std::size_t size) {
    // A field that the block reader does not set keeps its old value, so the junk reaches just
    // what passes through the block. The size must be that of the same record's block, or the
    // reader is given too few or too many bytes.
    std::vector<std::uint8_t> bytes(size, 'A');
    BinaryReader in(bytes);
    read(in, r);
}

// Both bytes are alike, so the value is the same whichever byte the reader takes as the low one.
constexpr Integer kJunkInt = 0x4141;

// Gets the junk Single by the same route as the scribbled records: it reads a soil block of 'A'
// bytes and takes one field. The comparisons can then be exact, where a typed decimal such as
// 12.08 would not equal it.
Single JunkSingle() {
    SoilRecord s;
    Scribble(s, ReadSoilBlock, kSoilBlockSize);
    return s.TopLevel;
}

// Every record and array as a previous project might have left it.
void ScribbleProject() {
    // This also sets StageCount to 16705, far above the 50 stages the tests go through, and
    // SetProjectDefaults leaves it so. Nothing may loop up to StageCount until the program state
    // is reset.
    Scribble(ProjectHeader, ReadProjectHeaderBlock, kProjectHeaderBlockSize);
    Scribble(WallGeometry, ReadWallGeometryBlock, kWallGeometryBlockSize);
    Scribble(AnalysisOptions, ReadAnalysisOptionsBlock, kAnalysisOptionsBlockSize);
    Scribble(CofferdamInput, ReadCofferdamInputBlock, kCofferdamInputBlockSize);
    Scribble(DesignInput, ReadDesignInputBlock, kDesignInputBlockSize);
    Scribble(DeflectionData, ReadDeflectionBlock, kDeflectionBlockSize);
    Scribble(SlipInput, ReadSlipInputBlock, kSlipInputBlockSize);
    Scribble(TiedWallInput, ReadTiedWallInputBlock, kTiedWallInputBlockSize);
    // These loops take in entry 0 of each array and the fill soil at 26, so the tests can tell
    // which entries the defaults write and which they pass over.
    for (auto& s : Soils) Scribble(s, ReadSoilBlock, kSoilBlockSize);
    for (auto& s : FactoredSoils) Scribble(s, ReadSoilBlock, kSoilBlockSize);
    for (auto& s : Stages) Scribble(s, ReadStageBlock, kStageBlockSize);
    for (auto& p : Props) Scribble(p, ReadPropBlock, kPropBlockSize);
    for (auto& w : WaterProfiles) Scribble(w, ReadWaterProfileBlock, kWaterProfileBlockSize);
    // These values are held outside the blocks above and are set by hand. Each one differs from
    // the default expected later, for example 99 against a lowest toe level of -10, so a default
    // that is not written shows up.
    LowestToeLevel = 99;
    CurrentFrame = 7;
    CurrentWaterProfile = 5;
    SlipViewOption = 3;
    FrameViewOption = 2;
    AutoScale = kFalse;
    DataModified = kTrue;
    // Results must count as current here, or the later check that the wall results are out of date
    // would hold without SetProjectDefaults doing anything.
    MarkResultsComputed(kWallResults);
    MainTabIndex = 5;
    OptionsTabIndex = 2;
    DrawListItems = {"Outline", "Pressures", "Bending moments"};
    DrawListIndex = 2;
    ScaleUpDownEnabled = true;
    CMDialogCancelError = kFalse;
    AnalysisWarningLable = "Stage 3 warning\r";
    // Fills the whole grid, headings included, with a text and a colour that a new project does
    // not show, so a stage row that is not cleared keeps its "x" or its grey.
    for (auto& row : StageGridCells)
        for (auto& cell : row) {
            cell.Text = "x";
            cell.BackColour = GridColour::Grey;
        }
}

// Back to the state of a freshly started program and then a new project, so
// that no scribbled value (StageCount among them) outlives the test.
void CleanProject() { ResetProgramState(ResetKind::ProgramStart); }

// Junk goes in first and the defaults over it. A field that then holds its default was written by
// SetProjectDefaults, and one that still holds junk was left alone. Starting from zeroed records,
// a default of 0 could not be told from a field never set.
class Defaults : public ::testing::Test {
protected:
    void SetUp() override {
        ScribbleProject();
        SetProjectDefaults();
    }
    // googletest runs this after a failed ASSERT in the test body too, so the junk does not reach
    // the next test.
    void TearDown() override { CleanProject(); }
};

}  // namespace

// Checks the header as the bytes its block writer gives, so a field that moves within the block
// fails here as well as a wrong default. The 14 flags start at 147 and end before 147 + 28 = 175;
// the two bytes at 175 are not compared, and SoilCount follows at 177.
TEST_F(Defaults, HeaderBlockOfANewProject) {
    BinaryWriter w;
    WriteProjectHeaderBlock(w, ProjectHeader);
    const auto& b = w.bytes();
    // Must stop the test on failure, because the lines below index bytes up to 192.
    ASSERT_EQ(b.size(), 193u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 145), std::string(145, ' '));
    // Joins two bytes, the low one first. The shift is done in int, so the cast is what brings the
    // sign back: FF FF gives 255 + 65280 = 65535, which becomes -1.
    auto i16 = [&](std::size_t off) { return static_cast<std::int16_t>(b[off] | (b[off + 1] << 8)); };
    EXPECT_EQ(i16(145), 1);  // FirstPageNumber
    const std::int16_t flags[14] = {-1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, 0, -1, 0};
    for (int k = 0; k < 14; ++k) EXPECT_EQ(i16(147 + 2 * k), flags[k]) << "print flag " << k;
    EXPECT_EQ(i16(177), 0);  // SoilCount
    EXPECT_EQ(i16(179), 0);  // PropCount
    // These two are compared in the record, since the helper above decodes 16-bit integers and not
    // Singles.
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 0.0f);
    EXPECT_EQ(ProjectHeader.ReportLevelMode, 0.0f);
    EXPECT_EQ(i16(189), -1);  // StandardReportScales
    EXPECT_EQ(i16(191), 1);   // CoefficientMethod
}

TEST_F(Defaults, GeometryAndOptions) {
    EXPECT_EQ(WallGeometry.PileTopLevel, 0.0f);
    EXPECT_EQ(WallGeometry.PileLength, 10.0f);
    // With the defaults the toe is the top level less the length, 0 - 10 = -10, and LowestToeLevel
    // below must agree with it in place of the scribbled 99.
    EXPECT_EQ(WallGeometry.PileToeLevel, -10.0f);
    EXPECT_EQ(WallGeometry.InitialWaterLevel, 0.0);
    EXPECT_EQ(WallGeometry.GenMaxCantilever, 3.5f);
    EXPECT_EQ(WallGeometry.GenBackfill, 0);
    EXPECT_EQ(WallGeometry.DimensionL, 3.0f);
    EXPECT_EQ(WallGeometry.DimensionLManual, 0);
    EXPECT_EQ(LowestToeLevel, -10.0f);

    const AnalysisOptionsRecord& o = AnalysisOptions;
    // Entry 0 is there to keep the index equal to the field's own and is not compared in this
    // loop, which starts at 1. The test of the fields that are not reset checks it.
    const Integer selection[7] = {kJunkInt, -1, -1, -1, -1, 0, -1};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(o.StageSelection[k], selection[k]) << k;
    EXPECT_EQ(o.StabilityMethod, 3);  // 0 first, then the presets of code 0
    EXPECT_EQ(o.RequiredFos, 2.0f);
    EXPECT_EQ(o.EmbedmentFos, 1.0f);
    EXPECT_EQ(o.CantileverFactor, 1.2f);
    EXPECT_EQ(o.PinnedFrames, -1);
    EXPECT_EQ(o.TensionCrackDepth, 0.0f);
    EXPECT_EQ(o.WaterUnitWeight, 10.0f);
    EXPECT_EQ(o.MinFluidDensity, 5.0f);
    EXPECT_EQ(o.NominalLoadPhi, 30.0f);
    EXPECT_EQ(o.SpareSpacing, 0.01f);
    EXPECT_EQ(o.FineLevelSpacing, 0.25f);
    EXPECT_EQ(o.AppliedPassiveFos, 2.0f);
    EXPECT_EQ(o.AutoTensionCrack, -1);
    EXPECT_EQ(o.PassiveApplied, 1);
    // All nine factors are 1 because code 0 has no partial factors, as in the first row of
    // kPresets.
    for (Single f : {o.FactorTanPhi, o.FactorDrainedCohesion, o.FactorUndrainedCohesion, o.FactorActiveSoil,
                     o.FactorActiveWater, o.FactorPassiveSoil, o.FactorPassiveWater, o.FactorSoilLoads,
                     o.FactorWallLoads})
        EXPECT_EQ(f, 1.0f);
}

// Pins down what SetProjectDefaults does not touch. Resetting one of these fields as well changes
// what a new project carries over from the last one, and fails here. The first or last entry of an
// array mostly stands for the rest.
TEST_F(Defaults, FieldsThatAreNotResetKeepTheirValues) {
    const Single junk = JunkSingle();
    EXPECT_EQ(ProjectHeader.StageCount, kJunkInt);
    EXPECT_EQ(WallGeometry.SpareValue, junk);
    EXPECT_EQ(WallGeometry.SpareFlag, kJunkInt);
    // The two choices the user sees carried into a new project.
    EXPECT_EQ(AnalysisOptions.StageSelection[0], kJunkInt);
    EXPECT_EQ(AnalysisOptions.CiriaPressures, kJunkInt);
    for (int k = 7; k <= 10; ++k) EXPECT_EQ(AnalysisOptions.StageSelection[k], kJunkInt);
    EXPECT_EQ(AnalysisOptions.SpareReal, junk);
    EXPECT_EQ(AnalysisOptions.SpareFlags[4], kJunkInt);
    EXPECT_EQ(CofferdamInput.Spare1, kJunkInt);
    EXPECT_EQ(CofferdamInput.Spare8, junk);
    EXPECT_EQ(DesignInput.DesignReservedReals[0], junk);
    EXPECT_EQ(DesignInput.DesignReservedInts[6], kJunkInt);

    // The stiffness of soils 1 to 25 is carried over, while the fill soil at 26 gets its own
    // values, 0 at the top and an increase of 5000.
    EXPECT_EQ(Soils[1].YoungsModulus, junk);
    EXPECT_EQ(Soils[25].YoungsModulusIncrease, junk);
    EXPECT_EQ(Soils[25].Spare, kJunkInt);
    EXPECT_EQ(Soils[0].TopLevel, junk);      // entry 0 of every array
    EXPECT_EQ(Soils[0].CiriaClass, kJunkInt);
    // FactoredSoils keeps its junk even at 26, the index at which Soils is given the fill soil.
    EXPECT_EQ(FactoredSoils[26].ActivePhi, junk);

    // Type, Level, Length and some other fields of the same stage are set to 0, so after the
    // defaults a stage holds a mix of zeros and old values. Code that starts to use a stage must
    // set the fields listed here before it reads them.
    const StageRecord& s = Stages[50];
    EXPECT_EQ(s.ActiveFillLevel, junk);
    EXPECT_EQ(s.PassiveSurfaceLevel, junk);
    EXPECT_EQ(s.ToeLevel, junk);
    EXPECT_EQ(s.WaterProfile, kJunkInt);
    EXPECT_EQ(s.Height, junk);
    EXPECT_EQ(s.Angle, junk);
    EXPECT_EQ(s.BermAngle, junk);
    EXPECT_EQ(s.ActiveEquivalentSlope, junk);
    EXPECT_EQ(Stages[0].Type, kJunkInt);

    const PropRecord& p = Props[25];
    // Being other than 0 is enough to show that DesignLoad was not reset, unlike BasicLoad and
    // MinimumLoad of the same prop, which are 0 afterwards.
    EXPECT_NE(p.DesignLoad, 0.0);
    EXPECT_EQ(p.WalingUBName.str(), std::string(20, 'A'));
    EXPECT_EQ(p.StrutUCName.str(), std::string(20, 'A'));
    EXPECT_EQ(p.SpareValues[0], junk);
    EXPECT_EQ(p.SpareFlags[1], kJunkInt);
    EXPECT_EQ(Props[0].InstallStage, kJunkInt);

    // The defaults write the levels 1 to 10 of profiles 1 to 6. The water levels beside them,
    // entry 0 of each list and the whole of profile 0 stay as they were.
    EXPECT_EQ(WaterProfiles[6].ActiveWaterLevels[1], junk);
    EXPECT_EQ(WaterProfiles[1].ActiveLevels[0], junk);
    EXPECT_EQ(WaterProfiles[0].ActiveLevels[1], junk);
    EXPECT_EQ(DeflectionData.PropArea[0], junk);
    EXPECT_EQ(DeflectionData.SpareValues[10], junk);
    EXPECT_EQ(SlipInput.SpareWords[0], kJunkInt);
    EXPECT_EQ(TiedWallInput.AnchorPileName.str(), std::string(20, 'A'));
    EXPECT_EQ(TiedWallInput.SpareFactors[8], junk);
}

TEST_F(Defaults, SoilsAndTheFillSoil) {
    // Stops at 25 because entry 26 is the fill soil, which has defaults of its own below.
    for (int i = 1; i <= 25; ++i) {
        const SoilRecord& s = Soils[i];
        EXPECT_EQ(s.TopLevel, 0.0f);
        EXPECT_EQ(s.Description.str(), std::string(15, ' '));
        EXPECT_EQ(s.ActiveDrained, -1);
        EXPECT_EQ(s.PassiveDrained, -1);
        EXPECT_EQ(s.ActiveSpare, -1.0f);
        EXPECT_EQ(s.PassiveSpare, -1.0f);
        EXPECT_EQ(s.ActivePhi, 0.0f);
        EXPECT_EQ(s.PassiveCohesionIncrease, 0.0f);
        EXPECT_EQ(s.Kpc, 0.0f);
        EXPECT_EQ(s.CiriaClass, 31);
    }
    const SoilRecord& f = Soils[26];
    // Descriptions have a fixed width of 15, so the 13 letters and blanks of the name are followed
    // by two more blanks. A comparison with the bare name would fail.
    EXPECT_EQ(f.Description.str(), "Granular Fill  ");
    EXPECT_EQ(f.TopLevel, 0.0f);
    EXPECT_EQ(f.BulkDensity, 18.0f);
    EXPECT_EQ(f.SaturatedDensity, 20.0f);
    EXPECT_EQ(f.ActivePhi, 35.0f);
    EXPECT_EQ(f.PassivePhi, 35.0f);
    EXPECT_EQ(f.ActiveCohesion, 0.0f);
    EXPECT_EQ(f.PassiveCohesion, 0.0f);
    EXPECT_EQ(f.ActiveWallFriction, 0.0f);
    EXPECT_EQ(f.PassiveWallFriction, 0.0f);
    EXPECT_EQ(f.YoungsModulus, 0.0f);
    EXPECT_EQ(f.YoungsModulusIncrease, 5000.0f);
    EXPECT_EQ(f.CiriaClass, 31);
    EXPECT_EQ(f.ActiveDrained, -1);
    EXPECT_EQ(f.PassiveDrained, -1);
    EXPECT_EQ(f.Ka, 0.0f);
}

TEST_F(Defaults, StagesPropsAndWaterProfiles) {
    for (int i = 1; i <= 50; ++i) {
        const StageRecord& s = Stages[i];
        EXPECT_EQ(s.Type, 0);
        EXPECT_EQ(s.Level, 0.0f);
        EXPECT_EQ(s.Length, 0.0f);
        EXPECT_EQ(s.PassiveGroundLevel, 0.0f);
        EXPECT_EQ(s.ActiveWaterLevel, 0.0f);
        EXPECT_EQ(s.PassiveSurfaceSlope, 0.0f);
        EXPECT_EQ(s.Analyse, 0);
    }
    // Although the fields are named as spare, the defaults give them these values, and they have
    // to be kept.
    const Integer spareWaling[7] = {450, 300, 25, 8, 12, 1, 300};
    const Integer spareGrades[4] = {35, 25, 1, 0};
    for (int i = 1; i <= 25; ++i) {
        const PropRecord& p = Props[i];
        // -500 and 500 lie outside the stage numbers 1 to 50, so neither can match a row of the
        // stage table.
        EXPECT_EQ(p.InstallStage, -500);
        EXPECT_EQ(p.RemoveStage, 500);
        EXPECT_EQ(p.Level, 0.0);
        EXPECT_EQ(p.BasicLoad, 0.0);
        // Compared with the double 1.15, unlike the tie's factor further down, which is compared
        // with 1.15f. The nearest Single is about 1.14999998, so the two literals are not equal
        // and cannot be exchanged.
        EXPECT_EQ(p.LoadFactor, 1.15);
        EXPECT_EQ(p.MinimumLoad, 0.0);
        EXPECT_EQ(p.StrutSpacing, 5.0);
        EXPECT_EQ(p.Brace, 0);
        EXPECT_EQ(p.BraceOffset, 2.0);
        EXPECT_EQ(p.WalingType, 1);
        EXPECT_EQ(p.WalingUBNumber, 1);
        EXPECT_EQ(p.WalingUCNumber, 1);
        EXPECT_EQ(p.StrutTubeNumber, 1);
        EXPECT_EQ(p.StrutUBNumber, 1);
        EXPECT_EQ(p.StrutUCNumber, 1);
        EXPECT_EQ(p.StrutType, 1);
        EXPECT_EQ(p.WalingGrade, 43);
        EXPECT_EQ(p.StrutGrade, 43);
        EXPECT_EQ(p.PrintFrame, -1);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(p.SpareWaling[k], spareWaling[k]);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p.SpareGrades[k], spareGrades[k]);
    }
    // Both indices start at 1, since profile 0 and level 0 are not reset.
    for (int i = 1; i <= 6; ++i)
        for (int k = 1; k <= 10; ++k) {
            EXPECT_EQ(WaterProfiles[i].ActiveLevels[k], -100000.0f);
            EXPECT_EQ(WaterProfiles[i].PassiveLevels[k], -100000.0f);
        }
}

TEST_F(Defaults, FeatureInputs) {
    EXPECT_EQ(CofferdamInput.CornerPins, -1);
    EXPECT_EQ(CofferdamInput.PropPins, -1);
    EXPECT_EQ(CofferdamInput.WalingLengthOption, 2);
    EXPECT_EQ(CofferdamInput.BracketSpacing, 3);
    EXPECT_EQ(CofferdamInput.StrutAccidentalLoad, 20.0f);
    EXPECT_EQ(CofferdamInput.WalingAccessLoad, 1.5f);

    const DesignInputRecord& d = DesignInput;
    EXPECT_EQ(d.CofferdamLength, 12.0f);
    EXPECT_EQ(d.CofferdamWidth, 6.0f);
    EXPECT_EQ(d.SheetPileIndex, 1);
    EXPECT_EQ(d.UBSectionIndex, 50);
    EXPECT_EQ(d.KingPileIndex, 50);
    // The names are blank although the section indices above are already 1, 50 and 50: the
    // defaults choose a number without filling in the name that goes with it.
    for (const std::string& name : {d.SheetPileName.str(), d.UBSectionName.str(), d.KingPileName.str()})
        EXPECT_EQ(name, std::string(20, ' '));
    EXPECT_EQ(d.PileSpacing, 750.0f);
    EXPECT_EQ(d.PanelLinkHorzSpacing, 300.0f);
    EXPECT_EQ(d.KingPileSpacing, 1200.0f);
    // This ratio and the wall force factor below are the same as those SelectCodeOfPractice sets
    // for code 3, so a new project starts with working-stress factors.
    EXPECT_EQ(d.BendingStressRatio, 1.55f);
    EXPECT_EQ(d.WallForceFactor, 1.4f);
    EXPECT_EQ(d.DesignReserved1, 0.2f);
    EXPECT_EQ(d.FitCofferdamToPiles, -1);
    EXPECT_EQ(d.PreboreDiameter, 0.0f);
    EXPECT_EQ(d.InfillBarSpacing, 200.0f);
    EXPECT_EQ(d.TimberGrade, 2);
    EXPECT_EQ(d.DesignCode, 1);
    EXPECT_EQ(d.AutoWallForceFactor, -1);
    EXPECT_EQ(d.LaggingType, 0);

    const DeflectionRecord& f = DeflectionData;
    EXPECT_EQ(f.WallStiffnessOption, 0);
    EXPECT_EQ(f.WallI, 0.0005f);
    EXPECT_EQ(f.WallArea, 0.01f);
    EXPECT_EQ(f.WallE, 2.1e8f);
    // Runs over props 1 to 25. Entry 0 keeps its old value, as PropArea[0] shows in the test of
    // the fields that are not reset.
    for (int i = 1; i <= 25; ++i) {
        EXPECT_EQ(f.PropStiffnessSource[i], 0);
        EXPECT_EQ(f.PropArea[i], 0.02f);
        EXPECT_EQ(f.PropE[i], 2.1e8f);
        EXPECT_EQ(f.PropLength[i], 10.0f);
        EXPECT_EQ(f.PropSpacing[i], 6.0f);
        EXPECT_EQ(f.WalingOption[i], 0);
        EXPECT_EQ(f.WalingI[i], 0.001f);
        EXPECT_EQ(f.WalingE[i], 2.1e8f);
        EXPECT_EQ(f.PropPreload[i], 0.0f);
        EXPECT_EQ(f.PropLackOfFit[i], 0.0f);
    }

    const SlipInputRecord& s = SlipInput;
    EXPECT_EQ(s.Stage, 0);
    EXPECT_EQ(s.GridXMax, 2.0f);
    EXPECT_EQ(s.GridYMin, -1000.0f);
    EXPECT_EQ(s.GridYMax, -1000.0f);
    EXPECT_EQ(s.AutoExtendGrid, -1);
    EXPECT_EQ(s.MinSlices, 10);
    EXPECT_EQ(s.Method, 1);
    EXPECT_EQ(s.PrintSlipCircles, 0);
    EXPECT_EQ(s.FactorSet, 2);
    EXPECT_EQ(s.CohesionFactor, 1.0f);

    const TiedWallInputRecord& t = TiedWallInput;
    EXPECT_EQ(t.AnchorType, 0);
    EXPECT_EQ(t.TieLoadFactor, 1.15f);
    EXPECT_EQ(t.AnchorSurcharge, 15.0f);
    EXPECT_EQ(t.AnchorDistance, 20.0f);
    EXPECT_EQ(t.ModulesPerTie, 2);
    EXPECT_EQ(t.FrontWalingSection, 12);
    EXPECT_EQ(t.WalingYieldFactor, 1.55f);
    EXPECT_EQ(t.TieBar, 5);
    EXPECT_EQ(t.TieBarFactor, 1.67f);
    EXPECT_EQ(t.ThreadFactor, 2.0f);
    EXPECT_EQ(t.BlockWidth, 0.6f);
    EXPECT_EQ(t.TiesPerBlock, 4);
    EXPECT_EQ(t.AnchorPileSection, 3);
    EXPECT_EQ(t.AnchorPileYieldFactor, 1.55f);
    EXPECT_EQ(t.BearingPileRake, 4.0f);
    EXPECT_EQ(t.PrintTiedWall, 0);
    EXPECT_EQ(t.PrintPlanDrawing, -1);
    EXPECT_EQ(t.AnchorFriction, 0);
    EXPECT_EQ(t.SoilFactorsOnly, 1);
    EXPECT_EQ(t.RequiredSoilFactor, 2.0f);
}

TEST_F(Defaults, ScalarsFlagsAndWindowState) {
    EXPECT_EQ(CurrentFrame, 1);
    EXPECT_EQ(CurrentWaterProfile, 1);
    EXPECT_EQ(AutoScale, -1);
    EXPECT_EQ(SlipViewOption, 0);
    EXPECT_EQ(FrameViewOption, 0);
    // ScribbleProject had set this flag, so filling in the defaults must clear it: a new project
    // does not count as edited.
    EXPECT_EQ(DataModified, 0);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_EQ(MainTabIndex, 0);
    EXPECT_EQ(OptionsTabIndex, 0);
    EXPECT_EQ(DrawListIndex, 0);
    // The list must hold something before its first entry is read on the next line.
    ASSERT_FALSE(DrawListItems.empty());
    EXPECT_EQ(DrawListItems[0], "Outline");
    EXPECT_FALSE(ScaleUpDownEnabled);
    EXPECT_EQ(CMDialogCancelError, -1);
    EXPECT_EQ(AnalysisWarningLable, "");
    // The stage table shows the numbers 1 to 50 and nothing else, also in
    // rows that held the previous project's stages.
    for (int row = 1; row <= 50; ++row) {
        // Column 0 holds the row's number as text, and columns 1 to 9 must be empty with the
        // window's own background, in place of the scribbled "x" on grey.
        EXPECT_EQ(StageGridCells[row][0].Text, std::to_string(row));
        for (int col = 1; col <= 9; ++col) {
            EXPECT_EQ(StageGridCells[row][col].Text, "");
            EXPECT_EQ(StageGridCells[row][col].BackColour, GridColour::WindowBackground);
        }
    }
}

// A new project is a new revision: no result of the one before it is current,
// while the program's own SuppressEvents is left as it was.
TEST(DefaultsLeave, SuppressEventsButNoResultCurrent) {
    // Does not use the Defaults fixture, because ScribbleProject neither sets this flag nor marks
    // any but the wall results as computed.
    SuppressEvents = kTrue;
    MarkResultsComputed(kAllResults);
    // Read after the results are marked, so that the increase checked below can come from
    // SetProjectDefaults alone.
    const Revision before = ProjectRevision();
    SetProjectDefaults();
    EXPECT_EQ(SuppressEvents, -1);
    EXPECT_GT(ProjectRevision(), before);
    for (unsigned r : {kWallResults, kSlipResults, kTiedResults, kCofferdamResults}) EXPECT_TRUE(IsOutOfDate(r)) << r;
    // SuppressEvents must not stay set for the tests that follow, since SelectCodeOfPractice does
    // nothing while it is on.
    ResetProgramState(ResetKind::ProgramStart);
}

// ---------------------------------------------------------------------------
// Code-of-practice presets

namespace {

// The rows of kPresets fill these fields by position, so a field moved or added here shifts the
// numbers of each row without a compile error. EmbedmentFos and CantileverFactor have no column,
// as they are 1.0 and 1.2 for all the codes listed.
struct Preset {
    float code;
    Integer method;
    float fos, tanPhi, drained, undrained, activeSoil, activeWater, passiveSoil, passiveWater, soilLoads,
        wallLoads;
};

// The preset table, written out as the nearest Singles of the printed values.
const Preset kPresets[] = {
    {0, 3, 2.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 3, 1.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 1, 2.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {3, 2, 2.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {7, 1, 1.0f, 1, 1, 1, 1.35f, 1.35f, 1.35f, 1.35f, 1.11f, 1.5f},
    {8, 1, 1.0f, 1.25f, 1.25f, 1.4f, 1, 1, 1, 1, 1.3f, 1.3f},
    {9, 1, 1.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// Compares the global options with one row, exactly and without a tolerance, because both sides
// should hold the nearest Single of the same printed value. The code in ProjectHeader is not
// checked, so a caller may use the row of an earlier code.
void ExpectPreset(const Preset& p) {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    SCOPED_TRACE("code " + std::to_string(p.code));
    EXPECT_EQ(o.StabilityMethod, p.method);
    EXPECT_EQ(o.RequiredFos, p.fos);
    EXPECT_EQ(o.EmbedmentFos, 1.0f);
    EXPECT_EQ(o.CantileverFactor, 1.2f);
    EXPECT_EQ(o.FactorTanPhi, p.tanPhi);
    EXPECT_EQ(o.FactorDrainedCohesion, p.drained);
    EXPECT_EQ(o.FactorUndrainedCohesion, p.undrained);
    EXPECT_EQ(o.FactorActiveSoil, p.activeSoil);
    EXPECT_EQ(o.FactorActiveWater, p.activeWater);
    EXPECT_EQ(o.FactorPassiveSoil, p.passiveSoil);
    EXPECT_EQ(o.FactorPassiveWater, p.passiveWater);
    EXPECT_EQ(o.FactorSoilLoads, p.soilLoads);
    EXPECT_EQ(o.FactorWallLoads, p.wallLoads);
}

// Options with values that no preset gives.
void OddOptions() {
    // The junk, about 12.08 in the Singles, equals no factor of the table. The method is then set
    // to 9, where the presets use 1 to 3, which gives the tests one known value to look for.
    Scribble(AnalysisOptions, ReadAnalysisOptionsBlock, kAnalysisOptionsBlockSize);
    AnalysisOptions.StabilityMethod = 9;
}

}  // namespace

// The odd options are put back before each code. Without that, a factor that one code failed to
// set could pass on what the code before it left, as codes 2 and 3 share all their factors and
// differ in the method alone.
TEST(CodePresets, EachCodeOfTheTable) {
    ResetProgramState(ResetKind::ProgramStart);
    for (const Preset& p : kPresets) {
        OddOptions();
        ProjectHeader.CodeOfPractice = p.code;
        ApplyCodePresets();
        ExpectPreset(p);
        // Applying them again changes nothing.
        ApplyCodePresets();
        ExpectPreset(p);
    }
    CleanProject();
}

TEST(CodePresets, SingleFactorsAreTheNearestFloats) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 7;
    ApplyCodePresets();
    // Rounds the double to a Single before comparing. The stored value is about 1.35000002, so a
    // comparison with the plain double 1.35 would fail.
    EXPECT_EQ(AnalysisOptions.FactorActiveSoil, static_cast<float>(1.35));
    EXPECT_EQ(AnalysisOptions.FactorSoilLoads, static_cast<float>(1.11));
    ResetProgramState(ResetKind::ProgramStart);
}

TEST(CodePresets, CodesWithoutPresetsChangeNothing) {
    ResetProgramState(ResetKind::ProgramStart);
    // The code is a Single and has to match a row exactly. 7.000001f is the trial for this: it is
    // a different Single from 7, and rounding or cutting it to an integer would wrongly give the
    // presets of code 7. In the same way 0.5 must not be taken as 0.
    for (float code : {10.0f, 4.0f, 5.0f, 6.0f, 0.5f, 7.000001f, -1.0f}) {
        OddOptions();
        const AnalysisOptionsRecord before = AnalysisOptions;
        ProjectHeader.CodeOfPractice = code;
        ApplyCodePresets();
        // Comparing the written blocks covers all the fields the block holds in one step, the
        // spare ones included, without naming them one by one.
        BinaryWriter a, b;
        WriteAnalysisOptionsBlock(a, before);
        WriteAnalysisOptionsBlock(b, AnalysisOptions);
        EXPECT_EQ(a.bytes(), b.bytes()) << "code " << code;
        EXPECT_EQ(AnalysisOptions.StabilityMethod, 9) << "code " << code;
    }
    CleanProject();
}

TEST(CodePresets, CustomKeepsTheLastCodesFactorsUntilAnotherIsChosen) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 8;
    ApplyCodePresets();
    ProjectHeader.CodeOfPractice = 10;
    ApplyCodePresets();
    // The index is the row of the table and not the code: row 5 is code 8, whose factors must
    // still stand although the code is now 10. Row 6 below is code 9, which puts tan phi back from
    // 1.25 to 1.
    ExpectPreset(kPresets[5]);
    ProjectHeader.CodeOfPractice = 9;
    ApplyCodePresets();
    ExpectPreset(kPresets[6]);
    ResetProgramState(ResetKind::ProgramStart);
}

// ---------------------------------------------------------------------------
// Choosing a code on the Analysis Options tab

class ChooseCode : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        // The hooks are set after the reset, so that the counts start with what the test itself
        // does.
        Ui().RefreshCurrentTab = [this] { ++refreshes; };
        Ui().RedrawSection = [this] { ++redraws; };
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture, which is destroyed after the test, so they are
        // removed first; a later call would otherwise count into an object that is gone.
        Ui().RefreshCurrentTab = nullptr;
        Ui().RedrawSection = nullptr;
        ResetProgramState(ResetKind::ProgramStart);
    }
    int refreshes = 0;
    int redraws = 0;
};

TEST_F(ChooseCode, LimitStateCodeSetsDesignTiedAndPropFactors) {
    // 3 is a factor that neither code used below gives, so it shows whether the loop over the
    // props wrongly starts at 0.
    Props[0].LoadFactor = 3;  // entry 0 is no prop
    SelectCodeOfPractice(7);
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 7.0f);
    EXPECT_EQ(DesignInput.BendingStressRatio, 1.05f);
    EXPECT_EQ(DesignInput.WallForceFactor, 1.05f);
    EXPECT_EQ(TiedWallInput.AnchorPileYieldFactor, 1.05f);
    EXPECT_EQ(TiedWallInput.WalingYieldFactor, 1.05f);
    EXPECT_EQ(TiedWallInput.TieBarFactor, 1.2f);
    EXPECT_EQ(TiedWallInput.ThreadFactor, 1.45f);
    EXPECT_EQ(TiedWallInput.RequiredSoilFactor, 1.4f);
    for (int i = 1; i <= 25; ++i) EXPECT_EQ(Props[i].LoadFactor, 0.82);
    EXPECT_EQ(Props[0].LoadFactor, 3.0);
    ExpectPreset(kPresets[4]);
    EXPECT_EQ(DataModified, -1);
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    // One choice of code gives one refresh and one redraw, however many factors it changes.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(redraws, 1);

    // Back to a working-stress code.
    SelectCodeOfPractice(3);
    // Code 3 writes its own fixed factors and does not bring back saved ones. They equal the
    // defaults of a new project, so a factor left at its limit-state value, such as 1.05 here,
    // shows.
    EXPECT_EQ(DesignInput.BendingStressRatio, 1.55f);
    EXPECT_EQ(DesignInput.WallForceFactor, 1.4f);
    EXPECT_EQ(TiedWallInput.TieBarFactor, 1.67f);
    EXPECT_EQ(TiedWallInput.ThreadFactor, 2.0f);
    EXPECT_EQ(TiedWallInput.RequiredSoilFactor, 2.0f);
    EXPECT_EQ(Props[25].LoadFactor, 1.15);
    ExpectPreset(kPresets[3]);
}

TEST_F(ChooseCode, CustomKeepsEveryFactor) {
    SelectCodeOfPractice(8);
    // The three values set by hand differ from what code 8 gives, a RequiredFos of 1.0 for
    // example, so applying any preset again when code 10 is chosen would overwrite them visibly.
    DesignInput.WallForceFactor = 1.7f;
    Props[4].LoadFactor = 0.9;
    AnalysisOptions.RequiredFos = 1.8f;
    SelectCodeOfPractice(10);
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 10.0f);
    EXPECT_EQ(DesignInput.WallForceFactor, 1.7f);
    EXPECT_EQ(Props[4].LoadFactor, 0.9);
    EXPECT_EQ(AnalysisOptions.RequiredFos, 1.8f);
    // This one was not set by hand: 1.4 comes from code 8 and has to outlast the change to code
    // 10.
    EXPECT_EQ(AnalysisOptions.FactorUndrainedCohesion, 1.4f);
    EXPECT_EQ(DataModified, -1);
}

TEST_F(ChooseCode, IgnoredWhileControlsAreBeingFilled) {
    SuppressEvents = kTrue;
    SelectCodeOfPractice(8);
    // The values expected from here on are those of a fresh project. Had code 8 been taken, tan
    // phi would be 1.25 and the code 8.
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 0.0f);
    EXPECT_EQ(AnalysisOptions.FactorTanPhi, 1.0f);
    EXPECT_EQ(Props[1].LoadFactor, 1.15);
    EXPECT_EQ(DataModified, 0);
    EXPECT_EQ(refreshes, 0);
}
