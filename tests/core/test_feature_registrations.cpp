// What the features register with the layers below them: their report
// sections, the slip circle update, the frame stiffness, the plan size of
// the drawings and the reset of the frame plan. Each program links the whole
// core, so every registration is there whatever the program names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "cofferdam/cofferdam_plan.h"
#include "model/appstate.h"
#include "model/resultupdates.h"
#include "report/drawingscale.h"
#include "report/reportsections.h"

namespace {

bool Never() { return false; }
int NoPages() { return 0; }
void PrintNothing() {}

TEST(ReportSections, EveryFeatureHasItsSectionInReportOrder) {
    std::vector<std::string> names;
    int lastOrder = -1;
    for (const ReportSection& s : ReportSections()) {
        names.push_back(s.name);
        EXPECT_GT(s.order, lastOrder) << s.name;
        lastOrder = s.order;
        EXPECT_NE(s.selected, nullptr) << s.name;
        EXPECT_NE(s.pageEstimate, nullptr) << s.name;
        EXPECT_NE(s.print, nullptr) << s.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Slip circles", "Tied wall", "Cofferdam"}));
}

TEST(ReportSections, ASectionWithoutNameOrPrintOrInATakenPlaceIsRefused) {
    const std::size_t before = ReportSections().size();
    struct Case {
        const char* what;
        ReportSection section;
    };
    const Case cases[] = {
        {"no name", {5, nullptr, Never, NoPages, PrintNothing}},
        {"empty name", {5, "", Never, NoPages, PrintNothing}},
        {"no print routine", {5, "Extra", Never, NoPages, nullptr}},
        {"the wall's place", {kWallSectionOrder, "Extra", Never, NoPages, PrintNothing}},
        {"the cofferdam's place", {kCofferdamSectionOrder, "Extra", Never, NoPages, PrintNothing}},
    };
    for (const Case& c : cases) EXPECT_FALSE(RegisterReportSection(c.section)) << c.what;
    EXPECT_EQ(ReportSections().size(), before);
}

TEST(ResultUpdates, OneUpdateAResultAndAResultWithoutOneSaysSo) {
    // The slip circle search registered its own: a second is refused, as is
    // an update of no single result.
    EXPECT_FALSE(RegisterResultUpdate(kSlipResults, PrintNothing));
    EXPECT_FALSE(RegisterResultUpdate(kNoResults, PrintNothing));
    EXPECT_FALSE(RegisterResultUpdate(kTiedResults, nullptr));
    // Nobody registers the tied wall design: a stale one cannot be brought
    // up to date here, and the caller is told.
    MarkResultsOutOfDate(kTiedResults);
    EXPECT_FALSE(BringUpToDate(kTiedResults));
    // A current result needs no update.
    MarkResultsComputed(kTiedResults);
    EXPECT_TRUE(BringUpToDate(kTiedResults));
    MarkResultsOutOfDate(kTiedResults);
}

void NoStiffness(int) {}
void NoSize(Single&, Single&) {}

TEST(CofferdamRegistrations, TheFeaturesRoutinesCannotBeReplaced) {
    EXPECT_FALSE(RegisterFrameStiffness(NoStiffness));
    EXPECT_FALSE(RegisterFrameStiffness(nullptr));
    EXPECT_FALSE(RegisterCofferdamPlanSize(NoSize));
    EXPECT_FALSE(RegisterCofferdamPlanSize(nullptr));
}

TEST(CofferdamRegistrations, EveryResetLaysTheFramePlanOutAfresh) {
    for (ResetKind kind : {ResetKind::NewProject, ResetKind::ProjectRead, ResetKind::ProgramStart}) {
        FramePlan.CofferdamFinalLength = 12;
        FramePlan.WalingDepth = 0.4f;
        FramePlan.CornerBraces = 1;
        ResetProgramState(kind);
        EXPECT_EQ(FramePlan.CofferdamFinalLength, 0) << static_cast<int>(kind);
        EXPECT_EQ(FramePlan.WalingDepth, 0) << static_cast<int>(kind);
        EXPECT_EQ(FramePlan.CornerBraces, 0) << static_cast<int>(kind);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
