// Each result keeps the revision of the project it was computed from in its
// own object, and "out of date" is that field compared with the project's
// revision now: nothing else decides it.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/results.h"
#include "platform/testing/scripted.h"

namespace {

struct ResultField {
    const char* name;
    ResultSet bit;
    Revision& (*field)();
};

const ResultField kResults[] = {
    {"wall analysis", kWallResults, [] () -> Revision& { return WallResults.revision; }},
    {"slip search", kSlipResults, [] () -> Revision& { return SlipSearch.revision; }},
    {"tied wall", kTiedResults, [] () -> Revision& { return TiedWallDesign.revision; }},
    // The cofferdam results stand for the design of the frame on show.
    {"cofferdam frame", kCofferdamResults,
     [] () -> Revision& { return FrameDesigns.Frames[std::size_t(CurrentFrame)].revision; }},
};

class ResultRevisions : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(ResetKind::ProgramStart); }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

TEST_F(ResultRevisions, ComputedResultRecordsTheRevisionInItsOwnObject) {
    for (const ResultField& r : kResults) {
        ResetProgramState(ResetKind::ProgramStart);
        for (const ResultField& each : kResults) EXPECT_EQ(each.field(), kNoRevision) << r.name;
        EXPECT_TRUE(IsOutOfDate(r.bit)) << r.name;

        MarkProjectChanged();
        const Revision now = ProjectRevision();
        MarkResultsComputed(r.bit);
        EXPECT_EQ(r.field(), now) << r.name;
        EXPECT_TRUE(IsCurrent(r.bit)) << r.name;
        // Only that result was computed.
        for (const ResultField& other : kResults)
            if (other.bit != r.bit) { EXPECT_EQ(other.field(), kNoRevision) << r.name << " / " << other.name; }

        // An edit leaves the field as it was; the comparison makes it out of date.
        MarkProjectChanged();
        EXPECT_EQ(r.field(), now) << r.name;
        EXPECT_TRUE(IsOutOfDate(r.bit)) << r.name;

        MarkResultsComputed(r.bit);
        MarkResultsOutOfDate(r.bit);
        EXPECT_EQ(r.field(), kNoRevision) << r.name;
        EXPECT_TRUE(IsOutOfDate(r.bit)) << r.name;
    }
}

TEST_F(ResultRevisions, TheFieldAloneDecidesWhetherAResultIsCurrent) {
    for (const ResultField& r : kResults) {
        MarkProjectChanged();
        r.field() = ProjectRevision();
        EXPECT_TRUE(IsCurrent(r.bit)) << r.name;
        r.field() = ProjectRevision() - 1;
        EXPECT_TRUE(IsOutOfDate(r.bit)) << r.name;
        r.field() = kNoRevision;
        EXPECT_TRUE(IsOutOfDate(r.bit)) << r.name;
    }
}

TEST_F(ResultRevisions, AnEditCarriesForwardOnlyTheResultsThatDoNotReadIt) {
    MarkResultsComputed(kAllResults);
    MarkProjectChanged(kSlipResults);  // a slip grid edit: only the slip search reads it
    const Revision now = ProjectRevision();
    EXPECT_EQ(SlipSearch.revision, now - 1);
    EXPECT_TRUE(IsOutOfDate(kSlipResults));
    EXPECT_EQ(WallResults.revision, now);
    EXPECT_EQ(TiedWallDesign.revision, now);
    for (int f = 1; f <= kMaxProps; ++f) EXPECT_EQ(FrameDesigns.Frames[std::size_t(f)].revision, now) << f;
    EXPECT_TRUE(IsCurrent(kWallResults | kTiedResults | kCofferdamResults));
    // A result already out of date is not brought up to date by an edit it does not read.
    MarkProjectChanged(kWallResults);
    EXPECT_TRUE(IsOutOfDate(kSlipResults));
    EXPECT_TRUE(IsOutOfDate(kWallResults));
    EXPECT_TRUE(IsCurrent(kTiedResults | kCofferdamResults));
}

TEST_F(ResultRevisions, ARestoredProjectMakesItsResultsCurrentAgain) {
    MarkProjectChanged();
    const Revision then = ProjectRevision();
    MarkResultsComputed(kWallResults | kTiedResults);
    MarkProjectChanged();  // a read begins to replace the project, then fails
    ProjectRestoredTo(then);
    EXPECT_GT(ProjectRevision(), then + 1);
    EXPECT_EQ(WallResults.revision, ProjectRevision());
    EXPECT_EQ(TiedWallDesign.revision, ProjectRevision());
    EXPECT_TRUE(IsCurrent(kWallResults | kTiedResults));
    EXPECT_TRUE(IsOutOfDate(kSlipResults));
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
}

TEST_F(ResultRevisions, TheAnalysisAndTheWallDesignRecordTheRevisionTheyRanOn) {
    // No analysis: the design fails and is from no revision.
    EXPECT_FALSE(DesignWall().ok);
    EXPECT_EQ(WallDesign.revision, kNoRevision);

    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn", "cantilever-sand.ryn"));
    ASSERT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(WallResults.revision, ProjectRevision());

    MarkProjectChanged();
    AnalyseWall();
    ASSERT_FALSE(IsSet(AnalysisFailed));
    EXPECT_EQ(WallResults.revision, ProjectRevision());
    ASSERT_TRUE(DesignWall().ok) << WallDesign.reason;
    EXPECT_EQ(WallDesign.revision, ProjectRevision());

    // An edit the design does not read (the tied wall's inputs) leaves it
    // current; one it reads (a new section) and a new analysis do not.
    MarkProjectChanged(kTiedResults);
    EXPECT_TRUE(IsCurrent(kWallDesignResults));
    EXPECT_EQ(WallDesign.revision, ProjectRevision());
    MarkProjectChanged(kWallDesignResults);
    EXPECT_TRUE(IsOutOfDate(kWallDesignResults));
    EXPECT_TRUE(IsCurrent(kWallResults));
    ASSERT_TRUE(DesignWall().ok);
    AnalyseWall();
    EXPECT_TRUE(IsOutOfDate(kWallDesignResults));
    EXPECT_EQ(WallDesign.tried, kNoRevision);
    ASSERT_TRUE(DesignWall().ok);

    // A design that fails keeps no revision of an earlier success, only the
    // revision it was tried on, whose reason stands until the next edit.
    AnalysisFailed = kTrue;
    EXPECT_FALSE(DesignWall().ok);
    EXPECT_EQ(WallDesign.revision, kNoRevision);
    EXPECT_EQ(WallDesign.tried, ProjectRevision());
    EXPECT_TRUE(IsOutOfDate(kWallDesignResults));
    MarkProjectChanged();
    EXPECT_EQ(WallDesign.tried, ProjectRevision() - 1);
}

}  // namespace
