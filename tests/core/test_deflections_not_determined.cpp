// Deflections that are not determined are never shown as numbers: not in
// the results, the command-line driver, the stage pages of the report nor
// the cross section's deflection view. A strut whose E x A is not above 0
// leaves the deflections of the first stage that loads it, and of every
// stage after (each builds on the one before), not determined; the stages
// before it keep theirs. A project file cannot bring such a strut in: the
// reader keeps a strut's and a waling's stiffness to the limits of their
// boxes.
//
// The project is the cross-section fixture: a wall from +2 to -14, prop 1 at
// +1 (stage 3), prop 2 at -3 (stage 5), stages 2, 4 and 7 excavating to
// +0.5, -3.5 and -7, analysed as selected, without partial factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/deflections.h"
#include "analysis/programstate.h"
#include "mainwindow/drawing.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/testing/recording_canvas.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "section_fixture.h"
#include "shell_run.h"
#include "stage_pages_print.h"

namespace fs = std::filesystem;

namespace {

namespace fx = section_fixture;

constexpr Rgb kNavy{0, 0, 128};

// Stages 2, 4 and 7 analysed: ordinals 1, 2 and 3.
constexpr int kCantilever = 1;  // stage 2, before any prop
constexpr int kFirstPropped = 2;  // stage 4, prop 1 carries the first load
constexpr int kLater = 3;  // stage 7

void BuildProject() {
    fx::Build();
    for (int i = 1; i <= 8; ++i) Stages[i].Analyse = static_cast<Flag>(i == 2 || i == 4 || i == 7 ? kTrue : kFalse);
    AnalysisOptions.StageSelection[0] = kTrue;
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[std::size_t(i)] = kFalse;
}

// The strut stiffness of prop 1 as a case sets it.
struct StrutCase {
    const char* name;
    Single area;  // m2
    Single e;     // kN/m2
    bool determined;
};

const std::vector<StrutCase>& StrutCases() {
    static const std::vector<StrutCase> cases = {
        {"area 0", 0, 2.1e8f, false},
        {"E -1", 0.02f, -1, false},
        {"E -1e38", 0.02f, -1e38f, false},
        {"sound", 0.02f, 2.1e8f, true},
    };
    return cases;
}

void Analyse(const StrutCase& c) {
    BuildProject();
    DeflectionData.PropArea[1] = c.area;
    DeflectionData.PropE[1] = c.e;
    AnalyseWall();
}

int LevelIndex(double level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) return i;
    ADD_FAILURE() << "no level " << level;
    return 1;
}

class NotDetermined : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override {
        SectionCanvas = nullptr;
        EnvelopeCheckValue = 0;
        ResetProgramState(ResetKind::ProgramStart);
    }
};

// ---------------------------------------------------------------------------
// The result

TEST_F(NotDetermined, AStrutWithoutStiffnessLeavesItsStageAndEveryLaterOneUndetermined) {
    for (const StrutCase& c : StrutCases()) {
        SCOPED_TRACE(c.name);
        Analyse(c);
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
        ASSERT_EQ(StageResults[kFirstPropped].StageNumber, 4);
        ASSERT_TRUE(IsSet(DeflectionsValid));
        // The forces do not depend on the strut's stiffness: they stand.
        for (int k = 1; k <= 3; ++k) EXPECT_FALSE(IsSet(StageResults[std::size_t(k)].ForcesUndetermined)) << k;
        EXPECT_GT(StageResults[kFirstPropped].PropForces[1], 0);

        EXPECT_TRUE(DeflectionsDetermined(kCantilever));
        EXPECT_EQ(DeflectionsDetermined(kFirstPropped), c.determined);
        EXPECT_EQ(DeflectionsDetermined(kLater), c.determined);
        EXPECT_EQ(IsSet(StageResults[kLater].DeflectionsUndetermined), !c.determined);
        // The envelope of the stages stands only when every stage does.
        EXPECT_EQ(AllDeflectionsDetermined(), c.determined);
        EXPECT_EQ(DeflectionsDetermined(4), c.determined);
        EXPECT_EQ(DeflectionsDetermined(5), c.determined);
        EXPECT_FALSE(DeflectionsDetermined(0));
        EXPECT_FALSE(DeflectionsDetermined(6));

        const std::string why =
            "In the analysis of stage number 4 the deflections are not determined: the strut stiffness of prop 1 "
            "is not greater than 0.";
        EXPECT_EQ(AnalysisWarningLable.find(why) != std::string::npos, !c.determined) << AnalysisWarningLable;
        // Stage 7 has none because it builds on stage 4, and says so.
        const std::string after =
            "In the analysis of stage number 7 the deflections are not determined: they build on those of stage "
            "number 4, which are not determined";
        EXPECT_EQ(AnalysisWarningLable.find(after) != std::string::npos, !c.determined) << AnalysisWarningLable;

        // The cantilever stage before the prop leans towards the dig.
        EXPECT_GT(WallDeflections(1, kCantilever), 0);
        if (c.determined) {
            for (int k = 1; k <= 3; ++k)
                for (int i = 1; i <= CalcLevelCount; ++i)
                    EXPECT_TRUE(std::isfinite(WallDeflections(i, k))) << k << " " << i;
        }
    }
}

// A failed analysis has no deflections at all.
TEST_F(NotDetermined, NothingIsDeterminedAfterAFailedAnalysisOrWithoutStages) {
    Analyse(StrutCases().back());
    ASSERT_TRUE(AllDeflectionsDetermined());
    AnalysisFailed = kTrue;
    EXPECT_FALSE(DeflectionsDetermined(kCantilever));
    EXPECT_FALSE(AllDeflectionsDetermined());
    AnalysisFailed = kFalse;
    AnalysedStageCount = 0;
    EXPECT_FALSE(DeflectionsDetermined(1));
    EXPECT_FALSE(AllDeflectionsDetermined());
}

// The strut's shortening is 1000 F s L / (E A) mm at its level (F the prop
// force, kN/m; s the strut spacing, 6 m; L the length for deflection, 10 m).
// The beam model takes the prop as rigid, so the force is the same for any
// area, and halving the area from 0.02 to 0.01 m2 adds
// 1000 x 6 x 10 x F / 2.1e8 x (1 / 0.01 - 1 / 0.02) = F / 70 mm there.
TEST_F(NotDetermined, StrutShorteningFollowsTheAreaByHand) {
    Analyse({"0.02", 0.02f, 2.1e8f, true});
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    const double force = StageResults[kFirstPropped].PropForces[1];
    const double stiff = WallDeflections(LevelIndex(1), kFirstPropped);
    Analyse({"0.01", 0.01f, 2.1e8f, true});
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    EXPECT_FLOAT_EQ(StageResults[kFirstPropped].PropForces[1], static_cast<Single>(force));
    const double soft = WallDeflections(LevelIndex(1), kFirstPropped);
    ASSERT_GT(force, 1);
    EXPECT_NEAR(soft - stiff, force / 70, 1e-3 * force / 70 + 1e-4);
}

// ---------------------------------------------------------------------------
// The cross section's deflection view

class DeflectionView : public NotDetermined {
protected:
    RecordingCanvas canvas{fx::kWidth, fx::kHeight};

    void Show(int stage, bool envelope) {
        SectionCanvas = &canvas;
        EnvelopeCheckValue = envelope ? 1 : 0;
        FullScale = 0;
        AutoScale = kTrue;
        StageGridRow = stage;
        DrawListIndex = 6;
        RedrawSection();
    }
    std::size_t CurveLines() const {
        std::size_t n = 0;
        for (const auto& p : canvas.Lines())
            if (p.pen.Colour == kNavy) ++n;
        return n;
    }
};

TEST_F(DeflectionView, SaysNotDeterminedInPlaceOfTheCurve) {
    Analyse(StrutCases().front());
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    const std::string stage = "Deflections not determined";
    const std::string envelope = "Deflections of one or more stages not determined";
    struct Case {
        int stage;
        bool envelope;
        const char* text;  // null: the curve is drawn
    } cases[] = {
        {2, false, nullptr},
        {4, false, "Deflections not determined"},
        {7, false, "Deflections not determined"},
        {2, true, "Deflections of one or more stages not determined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.envelope ? " envelope" : ""));
        Show(c.stage, c.envelope);
        EXPECT_EQ(DiagramTitle, c.envelope ? "Wall Deflection Envelope (mm)" : "Wall Deflection Diagram (mm)");
        if (c.text) {
            EXPECT_NE(canvas.FindText(c.text), nullptr);
            EXPECT_EQ(CurveLines(), 0u);
        } else {
            EXPECT_EQ(canvas.FindText(stage), nullptr);
            EXPECT_EQ(canvas.FindText(envelope), nullptr);
            EXPECT_GT(CurveLines(), 0u);
        }
    }
}

TEST_F(DeflectionView, ASoundProjectDrawsEveryStageAndTheEnvelope) {
    Analyse(StrutCases().back());
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    for (int stage : {2, 4, 7})
        for (bool envelope : {false, true}) {
            SCOPED_TRACE("stage " + std::to_string(stage) + (envelope ? " envelope" : ""));
            Show(stage, envelope);
            EXPECT_GT(CurveLines(), 0u);
            for (const auto& t : canvas.Texts()) EXPECT_EQ(t.text.find("not determined"), std::string::npos);
        }
}

// ---------------------------------------------------------------------------
// The stage pages of the report

class StagePages : public NotDetermined {
protected:
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;

    void SetUp() override {
        if (SheetPileCount == 0) LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        SetSettingsDefaults();
        printer.LineHeightAt = [](double) { return 4.0; };
    }
    void TearDown() override {
        ReportLine = 0;
        NotDetermined::TearDown();
    }
    // The stage graphs and the stage table of every analysed stage.
    void PrintStagePages() { PrintStageTablesAndGraphs(); }
    int Count(const std::string& text) const {
        int n = 0;
        for (const RecordedOp& o : printer.OfKind(RecordedOp::Kind::Text)) n += o.text == text;
        return n;
    }
    int CountContaining(const std::string& text) const {
        int n = 0;
        for (const RecordedOp& o : printer.OfKind(RecordedOp::Kind::Text))
            n += o.text.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(StagePages, StagesWithoutDeterminedDeflectionsSaySoOnTheGraphsAndTheTable) {
    struct Case {
        StrutCase strut;
        int diagrams;  // stages whose deflection diagram is drawn
        int notes;     // stages whose pages say their deflections are not determined
    } cases[] = {
        {StrutCases().front(), 1, 2},
        {StrutCases().back(), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strut.name);
        Analyse(c.strut);
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
        printer.ops.clear();
        PrintStagePages();
        EXPECT_EQ(Count("Deflection diagram (mm)"), c.diagrams);
        EXPECT_EQ(Count("Deflection diagram not shown: deflections not determined"), c.notes);
        EXPECT_EQ(Count("The deflections of this stage are not determined: see the warnings of the analysis."),
                  c.notes);
        EXPECT_EQ(CountContaining("partial factors"), 0);
    }
}

// ---------------------------------------------------------------------------
// The command-line driver

struct DriverRun {
    int status = -1;
    std::string output;
    std::vector<std::string> heading;
    std::vector<std::vector<std::string>> rows;  // the deflection lines
};

// Writes the project as it stands and runs the driver on it with
// --deflections.
DriverRun RunDriver(const std::string& name) {
    DriverRun run;
    const fs::path dir = shelltest::FreshFolder("tarq-defl-nd-" + name);
    const fs::path file = dir / "wall.ryn";
    ProjectPath = file.string();
    if (!WriteProjectFile()) {
        ADD_FAILURE() << "could not write " << file;
        return run;
    }
    const shelltest::Output r =
        shelltest::RunAnalyse(dir, shelltest::Quote(file.string()) + " --deflections", shelltest::Stderr::Merge);
    fs::remove_all(dir);
    run.status = r.status;
    run.output = r.text;
    const auto lines = shelltest::Lines(r.text);
    std::size_t head = 0;
    while (head < lines.size() && lines[head].rfind("Level\t", 0) != 0) ++head;
    if (head == lines.size()) return run;
    run.heading = shelltest::Cells(lines[head]);
    for (std::size_t i = head + 1; i < lines.size(); ++i) {
        auto cells = shelltest::Cells(lines[i]);
        if (cells.size() != run.heading.size()) break;
        run.rows.push_back(cells);
    }
    return run;
}

bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

// The stiffness the driver's reader takes to the box limits stands, so the
// deflections are worked out; it names what it amended.
TEST_F(NotDetermined, DriverReadsStrutStiffnessWithinItsLimits) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
    struct Case {
        StrutCase strut;
        const char* amended;  // null: nothing amended
    } cases[] = {
        {StrutCases()[0], "PropArea(1)"},
        {StrutCases()[1], "PropE(1)"},
        {StrutCases()[2], "PropE(1)"},
        {StrutCases()[3], nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strut.name);
        BuildProject();
        DeflectionData.PropArea[1] = c.strut.area;
        DeflectionData.PropE[1] = c.strut.e;
        const DriverRun run = RunDriver("strut");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("not determined"), std::string::npos) << run.output;
        const bool amended = run.output.find("They have been amended") != std::string::npos;
        EXPECT_EQ(amended, c.amended != nullptr) << run.output;
        if (c.amended) {
            EXPECT_NE(run.output.find(std::string("Stiffness: ") + c.amended), std::string::npos);
        }
        ASSERT_EQ(run.heading, (std::vector<std::string>{"Level", "2", "4", "7"})) << run.output;
        ASSERT_GE(run.rows.size(), 17u) << run.output;  // every metre from +2 to -14
        for (const auto& row : run.rows)
            for (const auto& cell : row) EXPECT_TRUE(IsNumber(cell)) << cell;
    }
}

// A waling of the least stiffness the boxes allow, 200 m between struts,
// bends by 5 w s^4 / 384 EI: with w s of some thousands of kN, s^3 = 8e6 m3
// and EI = 1e5 x 1e-8 = 1e-3 kNm2, some 1e17 mm. No wall moves so far: the
// deflections of stage 4, where prop 1 first carries load, and of stage 7
// after it are not determined, those of stage 2 stand, and the driver
// fails.
TEST_F(NotDetermined, DriverPrintsNotDeterminedAndFails) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
    BuildProject();
    DeflectionRecord& d = DeflectionData;
    d.WalingOption[1] = 1;
    d.WalingI[1] = 1e-8f;
    d.WalingE[1] = 1e5f;
    d.PropSpacing[1] = 200;
    const DriverRun run = RunDriver("waling");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("In the analysis of stage number 4 the deflections are not determined"),
              std::string::npos)
        << run.output;
    ASSERT_EQ(run.heading, (std::vector<std::string>{"Level", "2", "4", "7"})) << run.output;
    ASSERT_GE(run.rows.size(), 17u) << run.output;
    bool moves = false;
    for (const auto& row : run.rows) {
        EXPECT_TRUE(IsNumber(row[0])) << row[0];
        EXPECT_TRUE(IsNumber(row[1])) << row[1];
        moves = moves || std::stod(row[1]) != 0;
        EXPECT_EQ(row[2], "not determined");
        EXPECT_EQ(row[3], "not determined");
    }
    EXPECT_TRUE(moves);

    // The default waling (EI 2.1e8 x 0.001 = 2.1e5 kNm2) with its struts
    // still 200 m apart bends under prop 1's 51.2 kN/m by 1000 x 5 / 384 x
    // (51.2 x 200) x 200^3 / 2.1e5 = 5.1e6 mm: five kilometres, which turns
    // the wall by far more than a beam of small deflections can. Not
    // determined either.
    BuildProject();
    d.WalingOption[1] = 1;
    d.PropSpacing[1] = 200;
    const DriverRun far = RunDriver("waling-far");
    EXPECT_EQ(far.status, 1) << far.output;
    EXPECT_NE(far.output.find("In the analysis of stage number 4 the deflections are not determined"),
              std::string::npos)
        << far.output;

    // The same waling with its struts at the default 6 m: 1000 x 5 / 384 x
    // (51.2 x 6) x 6^3 / 2.1e5 = 4.1 mm. Every stage's deflections, and
    // success.
    BuildProject();
    d.WalingOption[1] = 1;
    d.PropSpacing[1] = 6;
    const DriverRun sound = RunDriver("waling-sound");
    EXPECT_EQ(sound.status, 0) << sound.output;
    for (const auto& row : sound.rows)
        for (const auto& cell : row) EXPECT_TRUE(IsNumber(cell)) << cell;
}

}  // namespace
