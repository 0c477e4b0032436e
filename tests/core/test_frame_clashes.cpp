// Frames whose members run into each other cannot be built as drawn: the
// design says where, by how much, and fails the members at fault, against
// plan geometry worked by hand.
//
// Plan widths: d of the walings (their inner faces d / 2 inside the
// centrelines), w = 2 R of the struts and braces. A corner brace's
// centreline runs from (0, o) to (o, 0): x + y = o, so it passes
// (o - d) / sqrt 2 beyond the walings' inner corner (d / 2, d / 2), and its
// band of width w meets a waling's inner face over R sqrt 2 either side of
// o - d / 2 from the corner.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cofferdam/frame_texts.h"
#include "report/export.h"
#include "test_frame_fixture.h"

namespace {

using framefixture::CofferdamFrameTest;

class MembersClashTest : public CofferdamFrameTest {
protected:
    // The fixture's frame (UB walings 400 mm deep) with struts and braces of
    // a catalogue tube, 508 x 12.5 (R = 254 mm) unless a case says otherwise.
    void UseTube(Single diameter = 508, Single thickness = 12.5f) {
        const CatalogueState built = framefixture::BuiltInCatalogues();
        TubeSections.push_back(framefixture::TubeOf(built.TubeSections, diameter, thickness));
        TubeSectionCount = 2;
        Props[1].StrutType = 1;
        Props[1].StrutTubeNumber = 2;
    }
    // The reported frame: CHS 508 struts at 5 m and braces at an offset of
    // 0.70 m against twin UB 914 x 305 x 289 walings, internal 16 x 10 m.
    PropRecord& DeepTwinWalingBracedAt07() {
        UseTube();
        const CatalogueState built = framefixture::BuiltInCatalogues();
        UseSection(built, true, "UB 914 x 305 x 289");
        DesignInput.CofferdamLength = 16;
        DesignInput.CofferdamWidth = 10;
        PropRecord& p = Props[1];
        p.WalingType = 1;
        p.WalingUBNumber = 2;
        p.StrutSpacing = 5;
        p.Brace = kTrue;
        p.BraceOffset = 0.7;
        return p;
    }
};

struct LayoutCase {
    const char* name;
    Single length, width;  // required internal size, m
    double spacing;        // strut spacing, m
    bool brace;
    double offset;         // brace offset, m
    std::vector<std::string> faults;
    std::vector<int> failedRows;
};

// The fixture's frame: internal 8.7 x 6.7 m, centrelines L = 8.0 and W = 6.0 m
// (d = 0.4 m), CHS 508 (R = 0.254 m, R sqrt 2 = 0.35921 m).
//
// a) Struts at 0.5 m (the tube is 508 mm wide): 16 width struts, the first
//    at y = (8 - 15 x 0.5) / 2 = 0.25 m, and 12 length struts, the first at
//    x = (6 - 11 x 0.5) / 2 = 0.25 m. Neighbours overlap by 8 mm; the end
//    struts' edges lie 0.25 - 0.254 = -0.004 m from the centreline of the
//    walings beside them, 0.2 + 0.004 = 204 mm inside their inner faces.
// b) Struts at 0.51 m clear their neighbours (2 mm apart): 15 width struts,
//    the first at (8 - 14 x 0.51) / 2 = 0.43 m, its edge 0.176 m from the
//    waling centreline, 24 mm inside the inner face at 0.2 m; 11 length
//    struts, the first at (6 - 10 x 0.51) / 2 = 0.45 m, its edge at 0.196 m,
//    4 mm inside.
// c) Braces at an offset of 0.7 m: (0.7 - 0.4) / sqrt 2 = 0.212 m < R; they
//    clear the corner from d + R sqrt 2 = 0.75921 m, so 0.76 m.
// d) Braces at 2.9 m on the 6.0 m width walings: the two braces on a width
//    waling meet its face at 2.9 - 0.2 = 2.7 m from either end, 0.6 m apart,
//    and each reaches 0.35921 m along it: 2 x 0.35921 - 0.6 = 118 mm of
//    overlap (2 o + 2 R sqrt 2 - d - W). On the 8.0 m length walings 2.6 m
//    apart, clear. No struts (spacing 20 m).
// e) Braces at 1.0 m and struts at 0.6 m: 10 width struts (6.0 / 0.6), the
//    first at (8 - 9 x 0.6) / 2 = 1.3 m, its edge at 1.046 m; the brace's far
//    edge meets the waling face o + R sqrt 2 - d / 2 = 1.15921 m from the
//    corner waling's centreline: 113 mm into the struts. 6 length struts
//    (4.0 / 0.6), the first at (6 - 5 x 0.6) / 2 = 1.5 m, edge 1.246 m: clear.
// f) Struts at 3 m, braces at 1.2 m: nothing overlaps.
TEST_F(MembersClashTest, MembersThatRunIntoEachOtherFailTheFrame) {
    const LayoutCase cases[] = {
        {"struts at 0.5 m",
         8.7f,
         6.7f,
         0.5,
         false,
         2,
         {"Neighbouring width struts overlap by 8 mm: the strut spacing is 0.50 m, the struts 508 mm wide",
          "The first and last width struts run 204 mm into the walings beside them",
          "Neighbouring length struts overlap by 8 mm: the strut spacing is 0.50 m, the struts 508 mm wide",
          "The first and last length struts run 204 mm into the walings beside them"},
         {6, 7}},
        {"struts at 0.51 m",
         8.7f,
         6.7f,
         0.51,
         false,
         2,
         {"The first and last width struts run 24 mm into the walings beside them",
          "The first and last length struts run 4 mm into the walings beside them"},
         {6, 7}},
        {"braces at 0.7 m",
         8.7f,
         6.7f,
         20,
         true,
         0.7,
         {"Corner braces run into the walings at the corners: the brace offset is 0.70 m, they need at least 0.76 m"},
         {5}},
        {"braces at 2.9 m", 8.7f, 6.7f, 20, true, 2.9, {"Corner braces at the two ends of the width walings overlap by 118 mm"}, {5}},
        {"braces at 1.0 m, struts at 0.6 m",
         8.7f,
         6.7f,
         0.6,
         true,
         1.0,
         {"Corner braces run 113 mm into the first and last width struts"},
         {5, 6}},
        {"struts at 3 m, braces at 1.2 m", 8.7f, 6.7f, 3, true, 1.2, {}, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFrame();
        UseTube();
        DesignInput.CofferdamLength = c.length;
        DesignInput.CofferdamWidth = c.width;
        Props[1].StrutSpacing = c.spacing;
        Props[1].Brace = ToFlag(c.brace);
        Props[1].BraceOffset = c.offset;
        Props[1].BasicLoad = 1;  // a light load: no stress fails a row
        const FrameDesignResult& design = DesignFrame(CurrentFrame);
        // The frame is designed: its forces and ratios stand beside the faults.
        ASSERT_TRUE(design.ok);
        EXPECT_EQ(design.LayoutFaults, c.faults);
        for (int row = 5; row <= 7; ++row) {
            const bool failed = std::find(c.failedRows.begin(), c.failedRows.end(), row) != c.failedRows.end();
            if (FrameCheckRowShown(design, row))
                EXPECT_EQ(design.FrameChecks[std::size_t(row)].CheckStatus, failed ? 3 : 1) << row;
            else
                EXPECT_FALSE(failed) << row;
        }
        const std::vector<std::string> texts = FrameLayoutFaultTexts(design);
        ASSERT_EQ(texts.size(), c.faults.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            std::string where = c.faults[k];
            where[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(where[0])));
            EXPECT_EQ(texts[k], "Layout fails: " + where);
        }
    }
}

// The brace of the reported frame: CHS 508 braces at an offset of 0.70 m
// against twin UB 914 x 305 x 289 walings (d = 926.6 mm). The centreline
// passes (0.7 - 0.9266) / sqrt 2 = -0.160 m from the inner corner, on the
// corner side of it: the brace runs into both walings. It needs an offset of
// 0.9266 + 0.254 sqrt 2 = 1.28581 m, so 1.29 m. Internal 16 x 10 m, struts
// at 5 m: the first width strut stands at 4.887 m, clear of the brace.
TEST_F(MembersClashTest, BraceInsideTheWalingsCornerOfADeepTwinWaling) {
    PropRecord& p = DeepTwinWalingBracedAt07();
    const FrameDesignResult& design = DesignFrame(CurrentFrame);
    ASSERT_TRUE(design.ok);
    ASSERT_EQ(design.LayoutFaults.size(), 1u);
    EXPECT_EQ(design.LayoutFaults[0],
              "Corner braces run into the walings at the corners: the brace offset is 0.70 m, they need at least 1.29 m");
    EXPECT_EQ(design.FrameChecks[5].CheckStatus, 3);

    // At the offset it asks for the braces clear the corner.
    p.BraceOffset = 1.29;
    EXPECT_TRUE(DesignFrame(CurrentFrame).LayoutFaults.empty());
}

// The same frame exported as a drawing: the plan of the frame and the plan
// on the wall layout (which shows frame 1) say why they are not written,
// with where the members clash; the cross section, the wall's own drawing,
// is written.
TEST_F(MembersClashTest, DrawingsOfAFrameThatCannotBeBuiltAreNotExported) {
    PropRecord& p = DeepTwinWalingBracedAt07();
    ASSERT_EQ(DesignFrame(CurrentFrame).LayoutFaults.size(), 1u);
    const std::string why =
        "frame 1 cannot be built as laid out: its members run into each other\rLayout fails: corner braces run into the "
        "walings at the corners: the brace offset is 0.70 m, they need at least 1.29 m";
    EXPECT_EQ(DrawingIncompleteReason(1), why);
    EXPECT_EQ(DrawingIncompleteReason(-2), why);
    EXPECT_EQ(DrawingIncompleteReason(-1), "");
    // At the offset it asks for, the drawings stand.
    p.BraceOffset = 1.29;
    ASSERT_TRUE(DesignFrame(CurrentFrame).LayoutFaults.empty());
    EXPECT_EQ(DrawingIncompleteReason(1), "");
    EXPECT_EQ(DrawingIncompleteReason(-2), "");
}

// Members that only touch do not overlap: CHS 610 x 12.5 struts at 0.61 m
// stand side by side. 13 width struts, the first at (8 - 12 x 0.61) / 2 =
// 0.34 m, its edge 0.035 m from the waling centreline, 165 mm into the inner
// face: that fault stands, but no overlap of neighbours. The length struts
// (9, the first at 0.56 m, edge 0.255 m) are clear.
TEST_F(MembersClashTest, StrutsSideBySideDoNotOverlap) {
    UseTube(610, 12.5f);
    Props[1].StrutSpacing = 0.61;
    const FrameDesignResult& design = DesignFrame(CurrentFrame);
    ASSERT_TRUE(design.ok);
    EXPECT_EQ(design.LayoutFaults,
              std::vector<std::string>{"The first and last width struts run 165 mm into the walings beside them"});
    EXPECT_EQ(design.FrameChecks[6].CheckStatus, 3);
    EXPECT_EQ(design.FrameChecks[7].CheckStatus, 1);
}

}  // namespace
