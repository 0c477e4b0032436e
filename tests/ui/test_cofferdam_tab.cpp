// The Cofferdam tab in the main window: what it shows of a project with two
// frames, its boxes and their limits, the redesign and redraw after every
// change, the check table window and the frame views. Pictures of the tab in
// each view and of the check table are kept under build/screenshots/.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

#include <QLabel>

#include "cofferdam/cofferdam_plan.h"
#include "cofferdam/cofferdamtab_rules.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "cofferdam/frame_texts.h"
#include "cofferdam/frame_views.h"
#include "cofferdam/steel449_table.h"
#include "cofferdam/ui/cofferdam_tab.h"
#include "cofferdam/ui/frame_check_table.h"
#include "analysis/projectload.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/testing/recording_canvas.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

using uitest::Click;

namespace {

using platform::Answer;
constexpr const char* kAmended = "Data outside valid limits and has been amended";

// The amended message of cofferdam box `box` (7 to 15): its caption and
// limits, and the value it now holds.
std::string AmendedBox(int box, const std::string& value) {
    static const char* const names[] = {"Analysis prop load factor: from 0.5 to 3",
                                        "Min. load: from 1 to 10000",
                                        "Strut layout: Main struts: from 0.5 to 20",
                                        "Strut layout: Brace: from 0.7 to 10",
                                        "Min. internal dims of wall: Length: from 2 to 200",
                                        "Min. internal dims of wall: Width: from 2 to 200",
                                        "Accidental load on props: from 0 to 500",
                                        "Access load on walings: from 0 to 50",
                                        "Spacing of supports: from 0 to 100"};
    return std::string(kAmended) + "\r" + names[box - 7] + "\rThe value is now " + value;
}

int Row(const std::vector<SteelSection>& table, int count, const char* name) {
    for (int k = 1; k <= count; ++k)
        if (table[std::size_t(k)].Name.trimmed() == name) return k;
    return 1;
}

class CofferdamTabTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        RestoreTabModules();
        ExpectFirstStartMessages();
    }

    // A 12 m wall with two props, as frames of a 12 x 6 m cofferdam: twin UB
    // walings, tube struts at 5 m; frame 1 braced at its corners. The grades
    // keep the project default 43, a value outside the grade list.
    void StartFrames() {
        const std::string path = home + "/frames.ryn";
        if (UBSectionCount == 0) LoadSectionCatalogues();
        MakeProject(2);
        for (int f = 1; f <= 2; ++f) {
            PropRecord& p = Props[std::size_t(f)];
            p.WalingType = 1;
            p.WalingUBNumber = static_cast<Integer>(Row(UBSections, UBSectionCount, "UB 533 x 210 x 122"));
            p.StrutType = 1;
            p.StrutTubeNumber = 100;
            p.MinimumLoad = 150;
        }
        Props[1].Brace = kTrue;
        Props[1].BraceOffset = 1.5;
        ProjectHeader.PropCount = 2;  // the file holds the props in use
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path);
        QApplication::setActiveWindow(window.get());
        ASSERT_GT(AnalysedStageCount, 0);
        Pick(tabCofferdam);
        ASSERT_EQ(MainTabIndex, tabCofferdam);
    }

    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    QLineEdit* Box(int n) { return CofferdamTab().InputOtherBox[std::size_t(n)]; }

    void Type(int n, const QString& text) { uitest::TypeOver(Box(n), text); }
    void Leave() { uitest::Leave(CofferdamTab().CFrameList); }
    void Choose(QComboBox* list, int line) {
        list->setCurrentIndex(line);
        emit list->activated(line);
        QApplication::processEvents();
    }

    // The texts of the check table window as it would open now.
    std::vector<std::string> TableTexts() {
        PrepareFrameCheckTable();
        std::unique_ptr<QDialog> w = MakeFrameCheckTable(window.get());
        FlexGrid* g = FrameCheckGrid(w.get());
        std::vector<std::string> cells;
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c) cells.push_back(g->TextMatrix(r, c));
        return cells;
    }

    // What the frame view draws, recorded.
    std::unique_ptr<RecordingCanvas> RecordView() {
        auto rec = std::make_unique<RecordingCanvas>(15000, 6000);
        Canvas* shown = FrameViewCanvas;
        FrameViewCanvas = rec.get();
        DrawFrameView();
        FrameViewCanvas = shown;
        return rec;
    }
};

TEST_F(CofferdamTabTest, ShowsTheFramesAndTheDesignOfTheOneOnShow) {
    StartFrames();
    const CofferdamTabControls& c = CofferdamTab();
    ASSERT_EQ(c.CFrameList->count(), 2);
    EXPECT_EQ(c.CFrameList->itemText(0).toStdString(), "1 at -0.50m");
    EXPECT_EQ(c.CFrameList->itemText(1).toStdString(), "2 at -1.00m");
    EXPECT_EQ(c.CFrameList->currentIndex(), 0);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
    EXPECT_EQ(FrameDesignFailed, kFalse);

    // Grade 43 is outside the list: shown as S275, designed as S275, and the
    // project keeps what it holds.
    EXPECT_EQ(c.WGradeList->currentText().toStdString(), "S275");
    EXPECT_EQ(c.SGradeList->currentText().toStdString(), "S275");
    EXPECT_EQ(Props[1].WalingGrade, 43);
    EXPECT_EQ(FrameChecks[1].Pq, 110);

    // Loads show one decimal; the frame's values are those of frame 1.
    EXPECT_EQ(Box(14)->text().toStdString(), "1.5");
    EXPECT_EQ(Box(13)->text().toStdString(), "20.0");
    EXPECT_EQ(Box(9)->text().toStdString(), "5");
    EXPECT_EQ(Box(10)->text().toStdString(), "1.50");
    EXPECT_TRUE(Box(10)->isEnabled());
    EXPECT_TRUE(Box(15)->isEnabled());
    EXPECT_TRUE(c.WOpt[1]->isChecked());
    EXPECT_TRUE(c.WalingUBList->isVisibleTo(window.get()));
    EXPECT_FALSE(c.WalingUCList->isVisibleTo(window.get()));
    EXPECT_TRUE(c.StrutTubeList->isVisibleTo(window.get()));
    EXPECT_EQ(c.StrutTubeList->currentIndex(), 99);
    EXPECT_TRUE(c.CBraceChk->isChecked());
    EXPECT_EQ(c.DesignLoadLable->text().toStdString(), "150.0");
    EXPECT_EQ(c.FOverLBox->text().toStdString(), "11.700");
    EXPECT_TRUE(window->GenPic->isVisibleTo(window.get()));

    // The general arrangement: one filled outline per member.
    auto rec = RecordView();
    EXPECT_EQ(static_cast<int>(rec->OfKind(RecordedPrimitive::Kind::Polygon).size()), FrameMemberCount);
    SaveScreenshot("cofferdam-tab-arrangement");
}

// Choosing another frame is not an edit: each frame keeps its own design,
// and the view and the check table show the one on show. Frame 1 has corner
// braces (a brace column, and a model of its own), frame 2 has none.
TEST_F(CofferdamTabTest, EachFrameOnShowKeepsItsOwnDesign) {
    StartFrames();
    ASSERT_NE(CurrentFrameDesign(1), nullptr);
    const int frame1Members = FrameDesignOf(1).Solved->MemberCount();
    Choose(CofferdamTab().CFrameList, 1);
    ASSERT_EQ(CurrentFrame, 2);
    ASSERT_NE(CurrentFrameDesign(2), nullptr);
    EXPECT_NE(CurrentFrameDesign(1), nullptr);  // frame 1's design still stands
    const int frame2Members = FrameDesignOf(2).Solved->MemberCount();
    EXPECT_NE(frame1Members, frame2Members);
    EXPECT_EQ(FrameDesignOf(1).Solved->Plan.CornerBraces, 1);
    EXPECT_EQ(FrameDesignOf(2).Solved->Plan.CornerBraces, 0);
    EXPECT_EQ(static_cast<int>(RecordView()->OfKind(RecordedPrimitive::Kind::Polygon).size()), frame2Members);
    EXPECT_EQ(TableTexts()[std::size_t(1 * 9 + 6)], "");  // no corner brace column

    Choose(CofferdamTab().CFrameList, 0);
    ASSERT_EQ(CurrentFrame, 1);
    EXPECT_NE(CurrentFrameDesign(2), nullptr);
    EXPECT_EQ(static_cast<int>(RecordView()->OfKind(RecordedPrimitive::Kind::Polygon).size()), frame1Members);
    EXPECT_NE(TableTexts()[std::size_t(1 * 9 + 6)], "");
}

// A fresh data folder holds no permissible stress table: the one supplied
// beside the program serves the tab and its check table, with no message
// asking to reinstall and every stress worked out.
TEST_F(CofferdamTabTest, AFreshDataFolderUsesTheTableBesideTheProgram) {
    std::filesystem::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", script->program + "/STEEL449.LIB");
    StartFrames();
    // The data folder as a first start leaves it: the table was never put there.
    std::filesystem::remove(DataDir() + "STEEL449.LIB");
    ASSERT_FALSE(std::filesystem::exists(DataDir() + "STEEL449.LIB"));
    MarkResultsOutOfDate(kCofferdamResults);
    Pick(tabWallAnalysis);
    Pick(tabCofferdam);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
    EXPECT_EQ(FrameDesignFailed, kFalse);
    EXPECT_EQ(PermissibleTableLoaded, kTrue);
    const std::vector<std::string> cells = TableTexts();
    ASSERT_FALSE(cells.empty());
    for (const std::string& cell : cells) EXPECT_EQ(cell.find(kNotDeterminedText), std::string::npos) << cell;
    EXPECT_GT(FrameChecks[1].Pbc, 100);  // a stress from the table, not the placeholder of 1
    EXPECT_TRUE(script->Unmet().empty());
    window->resize(1280, 800);
    QApplication::processEvents();
    SaveScreenshot("cofferdam-tab-fresh-data-folder");
    PrepareFrameCheckTable();
    std::unique_ptr<QDialog> table = MakeFrameCheckTable(window.get());
    table->resize(1280, 800);
    table->show();
    QApplication::processEvents();
    table->grab().save(QString::fromStdString(std::string(TARQ_BUILD_DIR) + "/screenshots/cofferdam-check-table-fresh-data-folder.png"));
}

// Each box's limits: below and above them the nearer limit is stored with a
// beep and the message; decimals are rounded, halves to even; text that is
// not a number is refused, and the box keeps its value.
TEST_F(CofferdamTabTest, BoxesStoreWithinTheirLimits) {
    StartFrames();
    struct Case {
        int box;
        const char* typed;
        double stored;
        const char* shown;
        bool amended;
    };
    const Case cases[] = {
        {11, "1.5", 2, "2.000", true},         {12, "250", 200, "200.000", true},
        {12, "6", 6, "6.000", false},
        {11, "12.3456", 12.346, "12.346", false}, {13, "0", 0, "0.0", false},
        {8, "0.5", 1, "1.0", true},            {14, "2.55", 2.6, "2.6", false},
        {7, "5", 3, "3.00", true},             {7, "0.2", 0.5, "0.50", true},
        {9, "0.1", 0.5, "0.5", true},          {9, "4.125", 4.12, "4.12", false},
        {10, "0.3", 0.7, "0.70", true},        {15, "2.5", 2, "2.00", false},
        {15, "3.5", 4, "4.00", false},         {15, "2.456", 2, "2.00", false},
        {13, "600", 500, "500.0", true},
    };
    auto stored = [](int box) -> double {
        switch (box) {
            case 7: return Props[1].LoadFactor;
            case 8: return Props[1].MinimumLoad;
            case 9: return Props[1].StrutSpacing;
            case 10: return Props[1].BraceOffset;
            case 11: return DesignInput.CofferdamLength;
            case 12: return DesignInput.CofferdamWidth;
            case 13: return CofferdamInput.StrutAccidentalLoad;
            case 14: return CofferdamInput.WalingAccessLoad;
            default: return CofferdamInput.BracketSpacing;
        }
    };
    for (const Case& k : cases) {
        const int beeps = script->Beeps();
        if (k.amended) script->ExpectMessage(AmendedBox(k.box, NumberText(static_cast<float>(k.stored))), Answer::OK, true);
        DataModified = kFalse;
        Type(k.box, k.typed);
        Leave();
        EXPECT_NEAR(stored(k.box), k.stored, 1e-5) << k.box << " " << k.typed;
        EXPECT_EQ(Box(k.box)->text().toStdString(), k.shown) << k.box << " " << k.typed;
        EXPECT_EQ(script->Beeps() - beeps, k.amended ? 1 : 0) << k.box << " " << k.typed;
        EXPECT_EQ(DataModified, kTrue);
        // The tab was reloaded: the frame is designed with the new value.
        EXPECT_TRUE(IsCurrent(kCofferdamResults)) << k.box;
        EXPECT_TRUE(script->Unmet().empty()) << Join(script->Unmet());
    }
    // Letters: refused with a beep and the message naming the box, which
    // shows the load it keeps; nothing is marked modified.
    DataModified = kFalse;
    const int beeps = script->Beeps();
    script->ExpectMessage("Invalid entry\rMin. load\r\"abc\" is not a number", Answer::OK, true);
    Type(8, "abc");
    Leave();
    EXPECT_DOUBLE_EQ(Props[1].MinimumLoad, 1);
    EXPECT_EQ(Box(8)->text().toStdString(), "1.0");
    EXPECT_EQ(script->Beeps() - beeps, 1);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(script->Unmet().empty()) << Join(script->Unmet());
    // Leaving a box that was not edited stores nothing.
    Box(11)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    Leave();
    EXPECT_EQ(DataModified, kFalse);
}

// Every change designs the frame afresh and redraws the view.
TEST_F(CofferdamTabTest, EveryChangeRedesignsAndRedraws) {
    StartFrames();
    CofferdamTabControls& c = CofferdamTab();
    // The view is recorded: every change must clear and draw it again.
    RecordingCanvas rec(15000, 6000);
    Canvas* shown = FrameViewCanvas;
    FrameViewCanvas = &rec;
    auto redrawn = [&rec] {
        const bool drawn = !rec.OfKind(RecordedPrimitive::Kind::Cls).empty() &&
                           !rec.OfKind(RecordedPrimitive::Kind::Polygon).empty();
        rec.Clear();
        return drawn;
    };
    // The plan is 12 x 6 m of sheet piles, the frame 11.7 x 5.7 m overall and,
    // less the 544.5 mm walings, 11.1555 x 5.1555 m on its centrelines.
    // Braced 1.5 m from the corners: Int((11.1555 - 3) / 5) = 1 width strut,
    // no length strut; P = 2 + 8 + 4 = 14 walings, 4 braces, 1 strut.
    EXPECT_EQ(FrameMemberCount, 19);

    // Braces off: Int(11.1555 / 5) = 2 width struts and Int(5.1555 / 5) = 1
    // length strut cross at two joints: P = 4 + 2 + 4 = 10 walings, 2 x 2
    // width strut pieces and 3 length strut pieces. Box 10 closes.
    Click(c.CBraceChk);
    EXPECT_EQ(Props[1].Brace, 0);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
    EXPECT_EQ(FrameMemberCount, 17);
    EXPECT_FALSE(Box(10)->isEnabled());
    EXPECT_TRUE(redrawn());

    // UC walings: the UC list is shown, and the design uses it.
    Click(c.WOpt[3]);
    EXPECT_EQ(Props[1].WalingType, 3);
    EXPECT_TRUE(c.WalingUCList->isVisibleTo(window.get()));
    EXPECT_FALSE(c.WalingUBList->isVisibleTo(window.get()));
    EXPECT_NEAR(WalingDepth, FrameUCSections[std::size_t(Props[1].WalingUCNumber)].Depth / 1000.0, 1e-6);
    Choose(c.WalingUCList, 20);
    EXPECT_EQ(Props[1].WalingUCNumber, 21);
    EXPECT_EQ(Props[1].WalingUCName.str(), FrameUCSections[21].Name.str());
    EXPECT_NEAR(WalingDepth, FrameUCSections[21].Depth / 1000.0, 1e-6);
    EXPECT_TRUE(redrawn());

    // "UC as I" shows the UC list, as "UC as H" does.
    Click(c.SOpt[4]);
    EXPECT_EQ(Props[1].StrutType, 4);
    EXPECT_TRUE(c.StrutUCList->isVisibleTo(window.get()));
    Choose(c.SGradeList, 1);
    EXPECT_EQ(Props[1].StrutGrade, 1);
    EXPECT_EQ(FrameChecks[6].Pq, 140);
    EXPECT_TRUE(redrawn());

    // Effective length options: box 15 only under "Distance between supports".
    Click(c.EffectLenOpt[3]);
    EXPECT_EQ(CofferdamInput.WalingLengthOption, 3);
    EXPECT_FALSE(Box(15)->isEnabled());
    EXPECT_EQ(FrameChecks[1].EffectiveLength, 0);
    Click(c.EffectLenOpt[2]);
    EXPECT_TRUE(Box(15)->isEnabled());

    // Pins at the corners only: the view is redrawn with the new design.
    Click(c.JointCheck[1]);
    EXPECT_EQ(CofferdamInput.PropPins, 0);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));  // the view designed it
    EXPECT_TRUE(redrawn());

    // The other frame.
    Choose(c.CFrameList, 1);
    EXPECT_EQ(CurrentFrame, 2);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
    EXPECT_EQ(c.CFrameList->count(), 2);
    EXPECT_FALSE(c.CBraceChk->isChecked());
    EXPECT_TRUE(redrawn());

    // The views.
    for (int v : {1, 2, 3, 0}) {
        Click(c.FDrawOpt[std::size_t(v)]);
        EXPECT_EQ(FrameViewOption, v);
        EXPECT_FALSE(rec.OfKind(RecordedPrimitive::Kind::Cls).empty()) << v;
        rec.Clear();
    }
    FrameViewCanvas = shown;
}

// The table's colours: a ratio up to 0.9 green, up to 1 yellow, above red;
// the columns of members the frame lacks stay empty.
TEST_F(CofferdamTabTest, CheckTableColoursTheRatios) {
    StartFrames();
    Choose(CofferdamTab().CFrameList, 1);  // frame 2: no braces
    ASSERT_EQ(CornerBraces, 0);
    // The table shows the frame's own result.
    FrameDesignResult& design = FrameDesigns.Frames[std::size_t(CurrentFrame)];
    FrameCheckRecord& r = design.FrameChecks[1];
    r.BendingRatio = 0.5f;
    r.AxialRatio = 0.9f;
    r.ShearRatio = 1.0f;
    r.BendingAxialRatio = 1.01f;
    r.BendingShearRatio = 0.95f;
    std::unique_ptr<QDialog> w = MakeFrameCheckTable(window.get());
    FlexGrid* g = FrameCheckGrid(w.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Frame Design Checks Tabular Results");
    EXPECT_EQ(g->TextMatrix(0, 2), "Waling axial");
    EXPECT_EQ(g->TextMatrix(18, 2), ".50");
    EXPECT_EQ(g->CellBackColor(18, 2), QColor(0, 255, 0));
    EXPECT_EQ(g->CellBackColor(19, 2), QColor(0, 255, 0));
    EXPECT_EQ(g->CellBackColor(20, 2), QColor(255, 255, 0));
    EXPECT_EQ(g->TextMatrix(20, 2), "1.00");
    EXPECT_EQ(g->CellBackColor(21, 2), QColor(255, 0, 0));
    EXPECT_EQ(g->CellBackColor(22, 2), QColor(255, 255, 0));
    // No corner braces: the column keeps its heading only.
    EXPECT_EQ(g->TextMatrix(0, 6), "Corner brace");
    for (int k = 1; k <= 22; ++k) EXPECT_EQ(g->TextMatrix(k, 6), "") << k;
    EXPECT_FALSE(g->CellBackColor(18, 6).isValid() && g->CellBackColor(18, 6) != QColor());
    EXPECT_EQ(g->TextMatrix(5, 2), FormatNumber(design.FrameChecks[1].Area / 100.0, "######"));

    w->show();
    QApplication::processEvents();
    std::filesystem::create_directories(std::string(TARQ_BUILD_DIR) + "/screenshots");
    w->grab().save(QString::fromStdString(std::string(TARQ_BUILD_DIR) + "/screenshots/cofferdam-check-table.png"));
}

// The check table says which modulus the struts' self weight and accidental
// load took; the tab and the table say the struts are held vertically where
// they cross. Frame 2 has no braces; with struts at 2 m (12 x 6 m inside) its
// struts cross.
TEST_F(CofferdamTabTest, TheTabAndTheTableSayHowStrutsAreChecked) {
    StartFrames();
    Choose(CofferdamTab().CFrameList, 1);
    ASSERT_EQ(CurrentFrame, 2);
    auto joined = [](const std::vector<std::string>& lines) {
        QStringList list;
        for (const std::string& l : lines) list << QString::fromStdString(l);
        return list.join('\n');
    };
    auto tableNotes = [&] {
        PrepareFrameCheckTable();
        std::unique_ptr<QDialog> w = MakeFrameCheckTable(window.get());
        QLabel* notes = w->findChild<QLabel*>("FDCNotesLable");
        return notes ? notes->text() : QString("(no label)");
    };
    Type(9, "2");
    Leave();
    const FrameDesignResult* design = CurrentFrameDesign(CurrentFrame);
    ASSERT_NE(design, nullptr);
    const std::string held = StrutCrossingNote(*design);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(CofferdamTab().FrameNotesLable->text(), QString::fromStdString(held));
    const std::vector<std::string> notes = StrutCheckNotes(*design);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[2], held);
    EXPECT_EQ(tableNotes(), joined(notes));
}

// A frame whose members run into each other says where beside the frame's
// details and under the check table, after how its struts were checked. Frame
// 2 has no braces: with struts 0.5 m apart its first strut stands less than
// 0.5 m from the centreline of the walings beside it, and its 914 mm tube
// reaches within 0.043 m of that line, inside their inner faces at 0.27225 m
// (walings 544.5 mm deep). Where and by how much is worked by hand in the
// core tests.
TEST_F(CofferdamTabTest, TheTabAndTheTableSayWhereMembersClash) {
    StartFrames();
    Choose(CofferdamTab().CFrameList, 1);
    ASSERT_EQ(CurrentFrame, 2);
    auto joined = [](const std::vector<std::string>& lines) {
        QStringList list;
        for (const std::string& l : lines) list << QString::fromStdString(l);
        return list.join('\n');
    };
    auto tableNotes = [&] {
        PrepareFrameCheckTable();
        std::unique_ptr<QDialog> w = MakeFrameCheckTable(window.get());
        QLabel* notes = w->findChild<QLabel*>("FDCNotesLable");
        return notes ? notes->text() : QString("(no label)");
    };
    ASSERT_TRUE(CurrentFrameDesign(CurrentFrame) && CurrentFrameDesign(CurrentFrame)->LayoutFaults.empty());
    Type(9, "0.5");
    Leave();
    const FrameDesignResult* design = CurrentFrameDesign(CurrentFrame);
    ASSERT_NE(design, nullptr);
    ASSERT_FALSE(design->LayoutFaults.empty());
    const std::vector<std::string> faults = FrameLayoutFaultTexts(*design);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
        return f.find("struts run") != std::string::npos && f.find("into the walings beside them") != std::string::npos;
    })) << joined(faults).toStdString();
    std::vector<std::string> shown{StrutCrossingNote(*design)};
    shown.insert(shown.end(), faults.begin(), faults.end());
    EXPECT_EQ(CofferdamTab().FrameNotesLable->text(), joined(shown));
    std::vector<std::string> listed = StrutCheckNotes(*design);
    listed.insert(listed.end(), faults.begin(), faults.end());
    EXPECT_EQ(tableNotes(), joined(listed));
    SaveScreenshot("cofferdam-tab-layout-fails");
}

// A frame that cannot be designed says so in the view and in the table,
// and nothing of it reads as a pass.
TEST_F(CofferdamTabTest, AFailedFrameShowsAsFailed) {
    StartFrames();
    Props[2].StrutType = 9;  // as a damaged file may hold it
    Choose(CofferdamTab().CFrameList, 1);
    EXPECT_EQ(FrameDesignFailed, kTrue);
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
    auto rec = RecordView();
    EXPECT_NE(rec->FindText("Analysis of frame 2 failed!"), nullptr);
    EXPECT_TRUE(rec->OfKind(RecordedPrimitive::Kind::Polygon).empty());
    const auto cells = TableTexts();
    EXPECT_EQ(cells[std::size_t(18 * 9 + 2)], "failed");
    EXPECT_EQ(cells[std::size_t(1 * 9 + 2)], "");
    // No option button of the strut types is chosen.
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(CofferdamTab().SOpt[std::size_t(i)]->isChecked()) << i;
    SaveScreenshot("cofferdam-tab-failed");
}

// A cofferdam set up in the window, saved and opened again, shows the same
// check table.
TEST_F(CofferdamTabTest, SavedAndReopenedShowsTheSameCheckTable) {
    StartFrames();
    CofferdamTabControls& c = CofferdamTab();
    Click(c.WOpt[2]);
    Choose(c.WGradeList, 1);
    script->ExpectMessage(AmendedBox(12, "2"), Answer::OK, true);
    Type(12, "1");
    Leave();
    Type(9, "3");
    Leave();
    Click(c.EffectLenOpt[1]);
    const auto before = TableTexts();
    ASSERT_TRUE(WriteProjectFile());
    const std::string path = ProjectPath;

    ResetProgramState(ResetKind::NewProject);
    ProjectPath = path;
    ASSERT_TRUE(ReadProjectFile());
    AnalyseWall();
    Pick(tabGeometry);
    Pick(tabCofferdam);
    ASSERT_EQ(MainTabIndex, tabCofferdam);
    EXPECT_EQ(Props[1].WalingType, 2);
    EXPECT_EQ(Props[1].WalingGrade, 1);
    EXPECT_FLOAT_EQ(DesignInput.CofferdamWidth, 2);
    EXPECT_EQ(TableTexts(), before);
}

// Pictures of the tab in each frame view, with struts both ways.
TEST_F(CofferdamTabTest, PicturesOfEachView) {
    StartFrames();
    CofferdamTabControls& c = CofferdamTab();
    Click(c.CBraceChk);  // no braces: struts at 3 m both ways
    Type(9, "3");
    Leave();
    ASSERT_GT(WidthStrutCount, 0);
    ASSERT_GT(LengthStrutCount, 0);
    const char* names[] = {"arrangement-struts", "moments", "shears", "axial"};
    for (int v = 0; v < 4; ++v) {
        Click(c.FDrawOpt[std::size_t(v)]);
        SaveScreenshot(std::string("cofferdam-view-") + names[v]);
        // The picture has been drawn on: not all of it is background.
        const QImage img = window->GenPic->Canvas();
        int dark = 0;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (qGray(img.pixel(x, y)) < 200) ++dark;
        EXPECT_GT(dark, 50) << names[v];
    }
}

}  // namespace
