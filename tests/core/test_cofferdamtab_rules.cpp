// The rules of the Cofferdam tab and of the text boxes it shares with the
// slip circle grid: limits, rounding, what is stored, the frame list and the
// repairs the loader makes.
#include "cofferdam/cofferdamtab_rules.h"
#include "cofferdam/cofferdamboxes.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "slipcircle/slipboxes.h"
#include "test_frame_fixture.h"

namespace {

using framefixture::CofferdamFrameTest;
using platform::Answer;

constexpr const char* kAmended = "Data outside valid limits and has been amended";

// The amended message of slip grid box `box` (levels from T to T + 50): the
// box's caption and limits, and the value it now holds.
std::string AmendedGridBox(int box, double top, double value) {
    const char* names[] = {"", "X Minimum", "X Maximum", "X Increment", "Y Minimum", "Y Maximum", "Y Increment"};
    const std::string limits = box == 1 || box == 2   ? "from -50 to 50"
                               : box == 3 || box == 6 ? "from 0.1 to 10"
                                                      : "from " + NumberText(static_cast<float>(top)) + " to " +
                                                            NumberText(static_cast<float>(top + 50));
    return std::string(kAmended) + "\r" + names[box] + ": " + limits + "\rThe value is now " +
           NumberText(static_cast<float>(value));
}

// The slip grid boxes: Y levels between the top of the first soil and 50 m
// above it; the box shows the stored value again and the view is redrawn.
TEST_F(CofferdamFrameTest, SlipGridBoxesKeepTheirLimits) {
    FactoredSoils[1].TopLevel = 2.5f;
    struct Case {
        int box;
        const char* typed;
        double stored;
        const char* shown;
        bool amended;
    };
    const Case cases[] = {{1, "-60", -50, "-50.0", true}, {4, "0", 2.5, "2.5", true},   {5, "52.5", 52.5, "52.5", false},
                          {5, "60", 52.5, "52.5", true},  {3, "0.04", 0.1, "0.1", true}, {2, "0", 0, "0.0", false},
                          {6, "1.25", 1.2, "1.2", false}};
    const Single* fields[] = {nullptr, &SlipInput.GridXMin, &SlipInput.GridXMax, &SlipInput.GridXStep,
                              &SlipInput.GridYMin, &SlipInput.GridYMax, &SlipInput.GridYStep};
    for (const Case& c : cases) {
        if (c.amended) backend.ExpectMessage(AmendedGridBox(c.box, 2.5, c.stored), Answer::OK, true);
        const int beeps = backend.Beeps();
        int redraws = 0;
        std::string shown;
        MarkResultsComputed(kSlipResults);
        MarkBoxEdited();
        SlipBoxLostFocus(c.box, c.typed, [&](const std::string& t) { shown = t; }, [&] { ++redraws; });
        EXPECT_NEAR(*fields[c.box], c.stored, 1e-5) << c.box << " " << c.typed;
        EXPECT_EQ(shown, c.shown) << c.box;
        EXPECT_EQ(backend.Beeps() - beeps, c.amended ? 1 : 0) << c.box;
        EXPECT_EQ(redraws, 1);
        EXPECT_TRUE(IsOutOfDate(kSlipResults));
        EXPECT_EQ(SuppressEvents, 0);
        EXPECT_EQ(BoxEdited, 0);
    }
    // Leaving a box that was not edited does nothing.
    DataModified = 0;
    SlipBoxLostFocus(1, "7", {}, {});
    EXPECT_FLOAT_EQ(SlipInput.GridXMin, -50);
    EXPECT_EQ(DataModified, 0);
    // A cofferdam box is not a slip grid box: it stores nothing there.
    MarkBoxEdited();
    SlipBoxLostFocus(7, "2", {}, {});
    EXPECT_EQ(DataModified, 0);
    EXPECT_EQ(BoxEdited, kTrue);
    BoxEdited = 0;
    // While the program fills the boxes their Change does not count as an edit.
    SuppressEvents = kTrue;
    MarkBoxEdited();
    SuppressEvents = 0;
    EXPECT_EQ(BoxEdited, 0);
}

// The frame's boxes store into the frame on show; the bracket spacing is
// whole metres, halves to the even number.
TEST_F(CofferdamFrameTest, FrameBoxesStoreIntoTheFrameOnShow) {
    ProjectHeader.PropCount = 2;
    CurrentFrame = 2;
    struct Case {
        int box;
        const char* typed;
        double stored;
    };
    const Case cases[] = {{7, "1.234", 1.23}, {8, "12.25", 12.2}, {9, "2.5", 2.5}, {10, "1.005", 1.0},
                          {15, "2.5", 2},     {15, "3.5", 4},      {15, "2.456", 2}, {11, "12.3456", 12.346},
                          {7, "1.015", 1.02}};  // 101.5 hundredths as typed: the even 102
    for (const Case& c : cases) {
        MarkBoxEdited();
        CofferdamBoxLostFocus(c.box, c.typed);
        double v = 0;
        switch (c.box) {
            case 7: v = Props[2].LoadFactor; break;
            case 8: v = Props[2].MinimumLoad; break;
            case 9: v = Props[2].StrutSpacing; break;
            case 10: v = Props[2].BraceOffset; break;
            case 11: v = DesignInput.CofferdamLength; break;
            default: v = CofferdamInput.BracketSpacing; break;
        }
        EXPECT_NEAR(v, c.stored, 1e-5) << c.box << " " << c.typed;
        EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
        EXPECT_EQ(DataModified, kTrue);
    }
    EXPECT_DOUBLE_EQ(Props[1].LoadFactor, 1);  // frame 1 untouched
    // A slip grid box is not the cofferdam's: the grid keeps its value.
    DataModified = 0;
    SlipInput.GridXMin = -5;
    MarkBoxEdited();
    CofferdamBoxLostFocus(1, "7");
    EXPECT_FLOAT_EQ(SlipInput.GridXMin, -5);
    EXPECT_EQ(DataModified, 0);
    BoxEdited = 0;
    EXPECT_EQ(CofferdamBoxText(15), "2.00");
    CofferdamInput.StrutAccidentalLoad = 20.4f;
    EXPECT_EQ(CofferdamBoxText(13), "20.4");  // one decimal, not rounded to 20
    EXPECT_EQ(CofferdamBoxText(9), "2.5");
    Props[2].Brace = 0;
    EXPECT_FALSE(CofferdamBoxEnabled(10));
    CofferdamInput.WalingLengthOption = 1;
    EXPECT_FALSE(CofferdamBoxEnabled(15));
}

// The loader: the frame list, CurrentFrame brought into the frames there are,
// section numbers into their catalogues, grades shown as designed.
TEST_F(CofferdamFrameTest, LoaderRepairsAndShowsTheFrame) {
    ProjectHeader.PropCount = 3;
    Props[1].Level = 2.5;
    Props[2].Level = -1;
    Props[3].Level = 0;
    for (int f = 2; f <= 3; ++f) Props[std::size_t(f)] = Props[1], Props[std::size_t(f)].Level = f == 2 ? -1 : 0;
    const auto lines = CofferdamFrameListTexts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1 at +2.50m");
    EXPECT_EQ(lines[1], "2 at -1.00m");
    EXPECT_EQ(lines[2], "3 at 0.00m");

    // Props removed below the frame on show: the last frame is shown.
    CurrentFrame = 7;
    Props[3].WalingUBNumber = 0;
    Props[3].StrutTubeNumber = 999;
    Props[3].WalingGrade = 43;
    Props[3].StrutGrade = 1;
    const CofferdamTabValues v = LoadCofferdamTabValues();
    EXPECT_EQ(CurrentFrame, 3);
    EXPECT_EQ(v.frameLine, 2);
    EXPECT_EQ(Props[3].WalingUBNumber, 1);
    EXPECT_EQ(Props[3].StrutTubeNumber, 1);  // the catalogue of the fixture has one tube
    EXPECT_EQ(v.walingSection, 0);
    EXPECT_EQ(v.walingGrade, 0);  // shown S275, as designed
    EXPECT_EQ(v.strutGrade, 1);
    EXPECT_EQ(Props[3].WalingGrade, 43);  // the project keeps its value
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
    EXPECT_EQ(v.boxText[14], "1.5");
    EXPECT_EQ(v.designLoad, "100.0");
    EXPECT_EQ(v.strutList, 0);
    EXPECT_EQ(StrutListShown(4), 2);
    EXPECT_EQ(WalingListShown(3), 1);
}

// Under the frame's details the tab says how the struts are held where they
// cross and where members run into each other; a ring without struts, or
// struts of one direction, says nothing. The fixture's 8.0 x 6.0 m frame
// with 300 mm tubes: at 7 m one width strut and no length strut; at 3 m two
// struts each way, clear; at 0.5 m the first struts stand 0.25 m from the
// walings' centrelines, their edges 0.1 m, 100 mm inside the walings' inner
// faces at 0.2 m.
TEST_F(CofferdamFrameTest, LoaderSaysHowStrutsAreHeldAndWhereTheyClash) {
    const std::string held = "Struts are taken as held vertically at every crossing (king posts or hangers needed there)";
    struct Case {
        double spacing;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {20, {}},
        {7, {}},
        {3, {held}},
        {0.5,
         {held, "Layout fails: the first and last width struts run 100 mm into the walings beside them",
          "Layout fails: the first and last length struts run 100 mm into the walings beside them"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        Props[1].StrutSpacing = c.spacing;
        EXPECT_EQ(LoadCofferdamTabValues().frameNotes, c.notes);
    }
}

// The handlers store, mark the design stale and the project modified; the
// frame's controls do nothing while the frame is being filled.
TEST_F(CofferdamFrameTest, HandlersStoreAndMarkTheDesignStale) {
    MarkResultsComputed(kCofferdamResults);
    DataModified = 0;
    SectionListClick(0, 0);
    EXPECT_EQ(Props[1].WalingUBNumber, 1);
    EXPECT_EQ(Props[1].WalingUBName.str(), UBSections[1].Name.str());
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
    EXPECT_EQ(DataModified, kTrue);

    SuppressFrameEvents = kTrue;
    WalingTypeClick(3);
    EXPECT_EQ(Props[1].WalingType, 2);
    SuppressFrameEvents = 0;
    WalingTypeClick(3);
    EXPECT_EQ(Props[1].WalingType, 3);

    DataModified = 0;
    FrameDrawOptionClick(2);  // the view is not saved with the project
    EXPECT_EQ(FrameViewOption, 2);
    EXPECT_EQ(DataModified, 0);
    CFrameListClick(0);
    EXPECT_EQ(DataModified, 0);

    MarkResultsOutOfDate(kCofferdamResults);
    PrepareFrameCheckTable();
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
}

}  // namespace
