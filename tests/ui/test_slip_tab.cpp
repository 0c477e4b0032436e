// The Slip Circles tab in the main window, offscreen: its loader and search,
// the results grid, the factor boxes, the method under water, the slice
// spinner, the grid boxes, and the view in GenPic.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include "model/format.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/updown.h"
#include "slipcircle/slipcircle.h"
#include "slipcircle/sliptab_rules.h"
#include "slipcircle/ui/slip_tab.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

using uitest::Click;

namespace {

// A cantilever 10 m long in dense sand (phi 32, gamma 20), dug to -3, with
// the water table at `water` on both sides and `props` props near the top.
void WriteSlipProject(const std::string& path, double water, int props, Integer method) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ResetProgramState(ResetKind::ProgramStart);
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 10;
    WallGeometry.PileToeLevel = -10;
    WallGeometry.InitialWaterLevel = water;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.Description = "Sand";
    s.BulkDensity = 18;
    s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 32;
    s.ActiveCohesion = s.PassiveCohesion = 2;
    int n = 0;
    for (int p = 1; p <= props; ++p) {
        Stages[++n].Type = 4;
        Stages[n].Level = static_cast<Single>(-0.5 * p);
    }
    Stages[++n].Type = 3;
    Stages[n].Level = -3;
    ProjectHeader.StageCount = static_cast<Integer>(n);
    SlipInput.GridXMin = -2;
    SlipInput.GridXMax = 2;
    SlipInput.GridXStep = 1;
    SlipInput.GridYStep = 1;
    SlipInput.Method = method;
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
}

// Pixels of the picture in the critical slip's red.
int RedPixels(PictureBox* box) {
    const QImage& img = box->Canvas();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 120 && c.blue() < 120) ++n;
        }
    return n;
}

}  // namespace

class SlipTabTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }
    void Open(double water = -20, int props = 0, Integer method = 1) {
        const std::string path = home + "/slip.ryn";
        WriteSlipProject(path, water, props, method);
        Start(path);
        ASSERT_GT(AnalysedStageCount, 0);
    }
    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    SlipCirclesTabControls& C() { return SlipCirclesTab(); }
    void Type(QLineEdit* box, const QString& text) { uitest::TypeOver(box, text); }
    void Leave() { uitest::Leave(C().SlipStageList); }
};

// The first showing places the grid on the ground, searches, and shows one
// row per circle under the heading, the critical slip in the summary and
// its circle in red over the section.
TEST_F(SlipTabTest, FirstShowingSearchesAndShowsEveryCircle) {
    Open();
    Pick(tabSlipCircles);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabSlipCircles);
    // The grid is placed where the search takes it and the boxes show it
    // there; the input keeps it left to the program, so that a save now
    // writes what the user entered.
    EXPECT_EQ(::SlipSearch.input.GridYMin, 0.0f) << "raised to the higher surface";
    EXPECT_EQ(::SlipSearch.input.GridYMax, 1.0f);
    EXPECT_EQ(SlipInput.GridYMin, -1000.0f);
    EXPECT_EQ(SlipInput.GridYMax, -1000.0f);
    EXPECT_EQ(C().InputOtherBox[4]->text(), "0");
    EXPECT_EQ(C().InputOtherBox[5]->text(), "1");
    EXPECT_TRUE(IsCurrent(kSlipResults));
    EXPECT_EQ(DataModified, kFalse) << "the loader's own changes do not modify the project";
    ASSERT_GT(SlipCount, 0);
    ASSERT_GT(CriticalSlip, 0);
    FlexGrid* g = C().ResultGrid;
    ASSERT_EQ(g->Rows(), SlipCount + 1);
    EXPECT_EQ(g->TextMatrix(0, 4), "FOS");
    for (Long i = 1; i <= SlipCount; ++i) {
        const auto cells = SlipResultRowTexts(i);
        for (int col = 0; col < 5; ++col) EXPECT_EQ(g->TextMatrix(static_cast<int>(i), col), cells[static_cast<std::size_t>(col)]);
    }
    EXPECT_EQ(C().CritFOS->text().toStdString(), FormatNumber(Slips[CriticalSlip].FOS, "####0.00"));
    EXPECT_EQ(C().SliceLable->text(), "10");
    EXPECT_EQ(C().SlipStageList->count(), AnalysedStageCount);
    EXPECT_EQ(C().SlipStageList->currentText(), "Stage 1");
    EXPECT_FALSE(C().PropCheck->isEnabled()) << "no props";
    EXPECT_EQ(C().PropCheck->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(C().FactorBox[0]->isEnabled()) << "code factors";
    EXPECT_TRUE(window->GenPic->isVisibleTo(window.get()));
    EXPECT_GT(RedPixels(window->GenPic), 50);
    SaveScreenshot("slipcircles-tab-critical");
    Click(C().DrawOpt[2]);
    SaveScreenshot("slipcircles-tab-all");
    Click(C().DrawOpt[3]);
    SaveScreenshot("slipcircles-tab-grid");
}

// A factor typed into a box is rounded to two decimals and then held to 1 to
// 3: a value just inside is stored, one just outside is refused with its
// message and a beep, and the stored factor stays.
TEST_F(SlipTabTest, FactorBoxesAcceptOneToThree) {
    Open();
    Pick(tabSlipCircles);
    Click(C().CodeOption[3]);
    ASSERT_TRUE(C().FactorBox[0]->isEnabled());
    struct Case {
        const char* typed;
        bool accepted;
        Single stored;
    };
    const Case cases[] = {
        {"3.004", true, 3.0f}, {"1.25", true, 1.25f}, {"3.006", false, 1.25f}, {"0.994", false, 1.25f}, {"", false, 1.25f},
        {"1", true, 1.0f},
    };
    for (const Case& k : cases) {
        DataModified = kFalse;
        const int beeps = script->Beeps();
        if (!k.accepted) script->ExpectMessage(kFactorLimits, platform::Answer::OK, true);
        Type(C().FactorBox[1], k.typed);
        Leave();
        EXPECT_EQ(SlipInput.TanPhiFactor, k.stored) << k.typed;
        if (k.accepted) {
            EXPECT_EQ(DataModified, kTrue) << k.typed;
            EXPECT_TRUE(IsCurrent(kSlipResults)) << "searched again: " << k.typed;
        } else {
            EXPECT_EQ(script->Messages().back().title, kFactorTitle);
            EXPECT_EQ(script->Beeps(), beeps + 1) << k.typed;
            EXPECT_EQ(DataModified, kFalse) << k.typed;
            EXPECT_TRUE(C().FactorBox[1]->hasFocus()) << "the focus goes back: " << k.typed;
            EXPECT_EQ(C().FactorBox[1]->text(), "1.25") << "the stored factor shows again";
        }
    }
    // A code option presets its factors.
    Click(C().CodeOption[1]);
    EXPECT_EQ(SlipInput.LoadFactor, 1.3f);
    EXPECT_EQ(SlipInput.TanPhiFactor, 1.25f);
    EXPECT_EQ(SlipInput.CohesionFactor, 1.4f);
    EXPECT_FALSE(C().FactorBox[0]->isEnabled());
    EXPECT_EQ(C().FactorBox[2]->text(), "1.40");
}

// Free water above the passive ground: the Swedish method stored in the
// project turns to Bishop's with its message, and cannot be chosen.
TEST_F(SlipTabTest, SubmergedPassiveGroundForcesBishop) {
    Open(-1, 0, 0);
    ASSERT_GT(Stages[CurrentStage].PassiveWaterLevel, Stages[CurrentStage].PassiveSurfaceLevel);
    script->ExpectMessage(kSubmergedSwedish, platform::Answer::OK, true);
    Pick(tabSlipCircles);
    EXPECT_EQ(SlipInput.Method, 1);
    EXPECT_TRUE(C().MethodOpt[1]->isChecked());
    EXPECT_FALSE(C().MethodOpt[0]->isEnabled());
    EXPECT_TRUE(IsCurrent(kSlipResults));
}

// The spinner keeps the slice count within 6 to 51; at a limit a click does
// nothing at all; otherwise the results go stale without a new search.
TEST_F(SlipTabTest, SliceSpinnerKeepsItsLimits) {
    Open();
    Pick(tabSlipCircles);
    struct Case {
        Integer from;
        bool up;
        Integer to;
        bool changes;
    };
    for (const Case k : {Case{51, true, 51, false}, Case{50, true, 51, true}, Case{6, false, 6, false},
                         Case{7, false, 6, true}}) {
        SlipInput.MinSlices = k.from;
        DataModified = kFalse;
        MarkResultsComputed(kSlipResults);
        emit(k.up ? C().SliceSpin->UpClick() : C().SliceSpin->DownClick());
        QApplication::processEvents();
        EXPECT_EQ(SlipInput.MinSlices, k.to) << k.from;
        EXPECT_EQ(DataModified, k.changes ? kTrue : kFalse) << k.from;
        EXPECT_EQ(IsOutOfDate(kSlipResults), k.changes) << k.from;
        if (k.changes) { EXPECT_EQ(C().SliceLable->text().toStdString(), std::to_string(k.to)); }
    }
}

// Each input searches again and redraws; a grid box is held to its limits,
// marks the results stale and redraws without a search.
TEST_F(SlipTabTest, ChangesSearchAgainAndRedraw) {
    Open();
    Pick(tabSlipCircles);
    const Single bishop = Slips[CriticalSlip].FOS;
    const QImage before = window->GenPic->Canvas().copy();
    Click(C().MethodOpt[0]);
    EXPECT_EQ(SlipInput.Method, 0);
    EXPECT_TRUE(IsCurrent(kSlipResults));
    EXPECT_NE(Slips[CriticalSlip].FOS, bishop) << "the Swedish factor";
    EXPECT_EQ(C().CritFOS->text().toStdString(), FormatNumber(Slips[CriticalSlip].FOS, "####0.00"));
    Click(C().AutoGridOpt);
    EXPECT_EQ(SlipInput.AutoExtendGrid, 0);
    EXPECT_TRUE(IsCurrent(kSlipResults));
    Click(C().DrawOpt[3]);
    EXPECT_EQ(SlipViewOption, 3);
    EXPECT_NE(window->GenPic->Canvas(), before) << "redrawn";

    // X maximum 99: held to 50 with the message and a beep; stale, not searched.
    const Long count = SlipCount;
    script->ExpectMessage("Data outside valid limits and has been amended\rX Maximum: from -50 to 50\rThe value is now 50",
                          platform::Answer::OK, true);
    const int beeps = script->Beeps();
    Type(C().InputOtherBox[2], "99");
    Leave();
    EXPECT_EQ(SlipInput.GridXMax, 50.0f);
    EXPECT_EQ(C().InputOtherBox[2]->text(), "50.0");
    EXPECT_EQ(script->Beeps(), beeps + 1);
    EXPECT_TRUE(IsOutOfDate(kSlipResults));
    EXPECT_EQ(SlipCount, count) << "no search until the tab loads again";
    EXPECT_EQ(DataModified, kTrue);
    // Any other input loads the tab, which searches the new grid.
    Click(C().DrawOpt[0]);
    Click(C().MethodOpt[1]);
    EXPECT_TRUE(IsCurrent(kSlipResults));
    EXPECT_GT(SlipCount, count);
    EXPECT_EQ(C().ResultGrid->Rows(), SlipCount + 1);
}

// A grid box edited and then a menu opened: the value is stored first, as
// leaving the box would store it.
TEST_F(SlipTabTest, EditedBoxIsStoredBeforeAMenuOpens) {
    Open();
    Pick(tabSlipCircles);
    Type(C().InputOtherBox[1], "-3.04");
    ASSERT_EQ(BoxEdited, kTrue);
    window->FileMenu->popup(window->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    window->FileMenu->hide();
    QApplication::processEvents();
    EXPECT_EQ(SlipInput.GridXMin, -3.0f);
    EXPECT_EQ(C().InputOtherBox[1]->text(), "-3.0");
    EXPECT_EQ(BoxEdited, kFalse);
    EXPECT_EQ(DataModified, kTrue);
}
