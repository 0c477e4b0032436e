// Supports that come close together: a fill in front rising to a prop's
// level, so that the wall's model ends a few centimetres (or a millimetre
// and a half) below the prop. The figures are held to statics worked by
// hand (Rankine's coefficient of the sand, the wall above the prop hanging
// on it) and to the stages either side; a pair of files differs in one
// level, and its rows may differ by no more than that move explains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

bool OpenCase(const std::string& name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = name + ".ryn";
    return static_cast<bool>(
        OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/capacity-and-supports/") + file, file));
}

// One stage's printed forces: largest moment, largest shear, the props.
struct Forces {
    bool found = false, determined = false;
    double fos = 0, moment = 0, shear = 0;
    std::vector<double> props;
};

Forces ForcesOf(int stage) {
    Forces f;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (r.StageNumber != stage) continue;
        f.found = true;
        f.determined = !IsSet(r.ForcesUndetermined);
        f.fos = r.Fos;
        f.moment = r.MaxMoment;
        f.shear = r.MaxShear;
        for (int p = 1; p <= ProjectHeader.PropCount; ++p) f.props.push_back(r.PropForces[std::size_t(p)]);
    }
    return f;
}

Forces DesignRow() {
    Forces f;
    const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount) + 1];
    f.found = f.determined = true;
    f.moment = r.MaxMoment;
    f.shear = r.MaxShear;
    for (int p = 1; p <= ProjectHeader.PropCount; ++p) f.props.push_back(r.PropForces[std::size_t(p)]);
    return f;
}

// The largest change between two rows beyond 5 % of the larger value and
// what the move explains (`explained`, kN/m or kNm/m); 0 where none.
double JumpBeyond(const Forces& a, const Forces& b, double explained) {
    auto beyond = [&](double x, double y) {
        return std::max(0.0, std::fabs(x - y) - 0.05 * std::max(std::fabs(x), std::fabs(y)) - explained);
    };
    double worst = std::max(beyond(a.moment, b.moment), beyond(a.shear, b.shear));
    for (std::size_t p = 0; p < a.props.size() && p < b.props.size(); ++p) worst = std::max(worst, beyond(a.props[p], b.props[p]));
    return worst;
}

// The largest relative change between two rows (for the record).
double LargestJump(const Forces& a, const Forces& b) {
    auto rel = [](double x, double y) {
        const double m = std::max(std::fabs(x), std::fabs(y));
        return m > 1 ? std::fabs(x - y) / m : std::fabs(x - y);
    };
    double worst = std::max(rel(a.moment, b.moment), rel(a.shear, b.shear));
    for (std::size_t p = 0; p < a.props.size() && p < b.props.size(); ++p) worst = std::max(worst, rel(a.props[p], b.props[p]));
    return worst;
}

// Rankine's active coefficient of the cases' sand (phi' 32 degrees, no
// wall friction on the active side in these files), and the wall above a
// prop h below the retained surface hanging on it: the active push
// Ka g h^2 / 2 and its moment about the prop Ka g h^3 / 6.
constexpr double kPi = 3.14159265358979;
double Ka() { return (1 - std::sin(32 * kPi / 180)) / (1 + std::sin(32 * kPi / 180)); }
double HangingPush(double h) { return Ka() * 18 * h * h / 2; }
double HangingMoment(double h) { return Ka() * 18 * h * h * h / 6; }

}  // namespace

// Prop at -2.50 (dug to -7.00 in stage 3), stage 4 a fill in front to
// -2.80, -2.51 and -2.50 (the prop's level); and a prop at -1.50 with fill
// to -1.80 and -1.50. The check finds the wall standing just below the
// dredge (the wall above the prop hangs on it, and nothing below turns the
// wall out), so the model ended there, a few centimetres below the prop: the
// pin held the moment at the prop as a couple over that gap. Before, the
// shears read 34.8 / 113.4 / 124.1 (prop 52.1 / 130.7 / 141.5, which the
// design row took over stage 3's 91.6) and 9.4 / 45.3. Now the largest
// moment is the hanging wall's moment at the prop, the prop carries at least
// the hanging wall's push and no more than the dug stage's, and the rows
// move by no more than the fill explains.
TEST(SupportsCloseTogether, AFillRisingToAPropLeavesTheForcesOfTheWallAboveIt) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* file;
        double propDepth;     // below the retained surface at 0.00
        double dugStageProp;  // stage 3's prop, the dug wall
    };
    const Case cases[] = {
        {"fill-to-prop-level-a", 2.5, 91.6}, {"fill-to-prop-level-1cm", 2.5, 91.6}, {"fill-to-prop-level-b", 2.5, 91.6},
        {"fill-to-prop-level2-a", 1.5, 60.6}, {"fill-to-prop-level2-b", 1.5, 60.6},
    };
    // Hand figures first: 0.3073 x 18 x 2.5^2 / 2 = 17.29 kN/m and
    // 0.3073 x 18 x 2.5^3 / 6 = 14.40 kNm/m (the printed nett pressure at
    // the prop is 13.83 kPa = 0.3073 x 18 x 2.5).
    EXPECT_NEAR(HangingPush(2.5), 17.29, 0.01);
    EXPECT_NEAR(HangingMoment(2.5), 14.40, 0.01);
    std::vector<Forces> rows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(OpenCase(c.file));
        const Forces f = ForcesOf(4);
        ASSERT_TRUE(f.found && f.determined) << AnalysisWarningLable;
        EXPECT_NEAR(f.moment, HangingMoment(c.propDepth), 0.05);
        EXPECT_GE(f.shear, HangingPush(c.propDepth) - 0.05);
        EXPECT_GE(f.props[0], HangingPush(c.propDepth) - 0.05);
        EXPECT_LT(f.props[0], c.dugStageProp);  // before, up to 141.5 against 91.6
        EXPECT_NEAR(DesignRow().props[0], c.dugStageProp, 0.05);
        rows.push_back(f);
    }
    // A centimetre of fill explains next to nothing. 29 or 30 cm of fill
    // explain the width of the own beam's range over the same rise (V 35 to
    // 42 kN/m, prop 63 to 72): the fill's passive push over the wall below
    // the prop (Kp g d^2 / 2 = 3.25 x 18 x 0.29^2 / 2 = 2.5 kN/m) and the
    // wall's end moving up with the dredge by a third of a metre.
    EXPECT_EQ(JumpBeyond(rows[1], rows[2], 0.5), 0.0);
    EXPECT_EQ(JumpBeyond(rows[0], rows[1], 7.0), 0.0);
    EXPECT_EQ(JumpBeyond(rows[3], rows[4], 7.0), 0.0);
    ResetProgramState(ResetKind::ProgramStart);
}

// Props at -1.50 and -4.00, dug to -8.50, filled back and the lower prop
// removed; stage 14 fills in front to -1.51 / -1.50, the prop's level: the
// model ended 1.5 mm below the prop, and the prop read 557.6 / 4,251.2 kN/m
// (the design row took it), where the stages either side carry tens of
// kN/m. The wall above the prop (1.5 m of the retained soil) hangs on it
// with M 6.3 kNm/m; the prop carries that and what the soil below needs of
// it, no more than the stage before it (54.4) or after it carries.
TEST(SupportsCloseTogether, AFillToAPropsOwnLevelLeavesThePropItsTensOfKilonewtons) {
    platform::testing::ScriptedBackend backend;
    std::vector<Forces> rows;
    for (const char* file : {"fill-exactly-to-prop-a", "fill-exactly-to-prop-b"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        const Forces before = ForcesOf(13), fill = ForcesOf(14), after = ForcesOf(15);
        ASSERT_TRUE(fill.found && fill.determined) << AnalysisWarningLable;
        EXPECT_NEAR(fill.moment, 6.3, 0.05);
        EXPECT_LT(fill.props[0], before.props[0]);
        EXPECT_LT(fill.shear, after.shear);
        EXPECT_GT(fill.props[0], 10.0);
        // The design row keeps the prop of the dug stages (172.7 in stage 5).
        EXPECT_NEAR(DesignRow().props[0], 172.7, 0.05);
        rows.push_back(fill);
    }
    EXPECT_EQ(JumpBeyond(rows[0], rows[1], 0.5), 0.0);
    ResetProgramState(ResetKind::ProgramStart);
}

// A fill in front rising in 1 cm steps up to a prop and a centimetre past
// it: between neighbours no printed force of the stage changes by more than
// 5 % and what a centimetre of fill explains (its push over the centimetre
// and the lever of the wall's end moving with it, well under 1 kN/m). A
// centimetre past the prop the fill buries it, and a prop below the dredge
// stops acting: the stage is then a cantilever, its prop's force nil.
TEST(SupportsCloseTogether, AFillRisingInCentimetreStepsPastAPropMovesTheForcesSmoothly) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        const char* file;
        int stage;
        double from, to;  // the fill's level, rising
    };
    for (const Scan& s : {Scan{"fill-to-prop-level-a", 4, -2.80, -2.49}, Scan{"fill-to-prop-level2-a", 4, -1.80, -1.49},
                          Scan{"fill-exactly-to-prop-a", 14, -1.60, -1.49}}) {
        SCOPED_TRACE(s.file);
        ASSERT_TRUE(OpenCase(s.file));
        Forces previous;
        double largest = 0, previousLevel = 0;
        const int steps = static_cast<int>(std::lround((s.to - s.from) / 0.01));
        for (int i = 0; i <= steps; ++i) {
            const double level = s.from + 0.01 * i;
            Stages[std::size_t(s.stage)].Level = static_cast<Single>(level);
            AnalyseWall();
            const Forces f = ForcesOf(s.stage);
            ASSERT_TRUE(f.found && f.determined) << level << "\n" << AnalysisWarningLable;
            if (i == steps) {
                EXPECT_EQ(f.props[0], 0.0);
                break;
            }
            if (i > 0) {
                EXPECT_EQ(JumpBeyond(previous, f, 1.0), 0.0) << previousLevel << " to " << level << ": shear " << previous.shear
                                                             << " / " << f.shear << ", prop " << previous.props[0] << " / "
                                                             << f.props[0];
                largest = std::max(largest, LargestJump(previous, f));
            }
            previous = f;
            previousLevel = level;
        }
        std::cout << s.file << ": the largest change between neighbours " << 100 * largest << " %\n";
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Props at -1.01 and -1.2599 / -1.2601 (continuous and pinned frames): the
// pair 0.2499 m apart is one support, and the warning says so with the
// distance in metres, not in the levels' own terms; 0.2501 m apart they are
// two supports and nothing is said.
TEST(SupportsCloseTogether, PropsCloserThanTheFineSpacingAreSaidToBeSoInMetres) {
    platform::testing::ScriptedBackend backend;
    for (const char* file : {"props-within-slice-a", "props-within-slice-pinned-a"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        bool said = false;
        for (const std::string& line : PropForceWarnings())
            said = said || line.find(", are less than 0.25 m apart: they act as one support") != std::string::npos;
        EXPECT_TRUE(said);
    }
    for (const char* file : {"props-within-slice-b", "props-within-slice-pinned-b"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        for (const std::string& line : PropForceWarnings()) EXPECT_EQ(line.find("m apart"), std::string::npos) << line;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Still open, held here with what is right so that the mend has its check
// ready: the two supports of a pair 0.2501 m apart and the one support of a
// pair 0.2499 m apart are two models with no path between them, and their
// prop forces differ by hundreds of kN/m (continuous frames 56.4 / 56.4
// against -379.3 / 451.8; pinned 56.4 / 56.4 against 7.4 / 50.8). Right:
// each prop's force and the pair's total move by no more than 5 % of the
// pair's total across the 0.2 mm.
TEST(SupportsCloseTogether, PropsPassingTheFineSpacingKeepTheirForces) {
    platform::testing::ScriptedBackend backend;
    const std::pair<const char*, const char*> pairs[] = {{"props-within-slice-a", "props-within-slice-b"},
                                                         {"props-within-slice-pinned-a", "props-within-slice-pinned-b"}};
    for (const auto& [near, apart] : pairs) {
        SCOPED_TRACE(near);
        ASSERT_TRUE(OpenCase(near));
        const Forces a = ForcesOf(5);
        ASSERT_TRUE(OpenCase(apart));
        const Forces b = ForcesOf(5);
        ASSERT_TRUE(a.found && b.found && a.determined && b.determined);
        ASSERT_GE(a.props.size(), 2u);
        const double total = a.props[0] + a.props[1];
        EXPECT_NEAR(b.props[0] + b.props[1], total, 0.05 * std::fabs(total));
        for (std::size_t p = 0; p < 2; ++p) EXPECT_NEAR(b.props[p], a.props[p], 0.05 * std::fabs(total)) << p;
        EXPECT_NEAR(b.shear, a.shear, 0.05 * a.shear);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Still open: a couple of +300 (continuous frames) or -300 kNm/m (pinned)
// 0.1 mm above or below the prop at -3.0 (props -1.0 and -3.0, dug to
// -6.0). Above it the couple is left out of the factor (4.05, stage 5's
// own) and the stage stands; below it the continuous pair is refused ("toe
// rotation towards the retained soil") and the pinned one reads 3.14 with
// props 12.5 / 3.6 against -137.5 / 211.6. Right: the same stage on both
// sides of the prop, standing, its factor, toe and forces alike within what
// 0.2 mm of 300 kNm/m explains.
TEST(SupportsCloseTogether, ACouplePassingAPropChangesNothingButWhatItsMoveExplains) {
    platform::testing::ScriptedBackend backend;
    const std::pair<const char*, const char*> pairs[] = {
        {"couple-at-continuous-prop-a", "couple-at-continuous-prop-b"},
        {"couple-near-hinged-prop-a", "couple-near-hinged-prop-b"}};
    for (const auto& [above, below] : pairs) {
        SCOPED_TRACE(above);
        ASSERT_TRUE(OpenCase(above));
        const Forces a = ForcesOf(6);
        ASSERT_TRUE(OpenCase(below));
        const Forces b = ForcesOf(6);
        ASSERT_TRUE(a.found && b.found);
        ASSERT_TRUE(a.determined && b.determined);
        EXPECT_NEAR(a.fos, b.fos, 0.05 * a.fos);
        EXPECT_NEAR(a.moment, b.moment, 0.05 * a.moment);
        for (std::size_t p = 0; p < a.props.size(); ++p) EXPECT_NEAR(a.props[p], b.props[p], 5.0) << p;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Two props approaching from half a metre apart to one level, in 1 mm
// steps (the lower one of props-within-slice moving up to the upper one at
// -1.01), continuous and pinned frames. Past two slices apart (0.5 m) the
// pair is two rigid supports; under one slice (0.25 m) one support, each
// prop printing the pair's force; between, the blend of the two.
// What a millimetre explains: two rigid supports s apart hold the moment M
// the wall brings to the pair as a push and a pull of M / s, which a move ds
// changes by M ds / s^2; M is the pull at 0.5 m times 0.5 m, and nothing
// acts as two rigid supports closer than 0.25 m, so at most M 0.001 / 0.25^2.
// The pair takes up that push and pull over the quarter metre from one
// slice apart to two, at its steepest 1.5 times as fast as evenly: a
// millimetre explains 1.5 (M / 0.25) / 250 more (and 1 kN/m in all where
// the pair holds no moment, as a centimetre of fill is allowed). Between neighbours no printed force may change by more than 5 %
// and that. The forces stay bounded as the spacing closes: no prop pulls
// harder than at half a metre (5 % for the weight's own turn), and under one
// slice both print the one support's force.
TEST(SupportsCloseTogether, TwoPropsApproachingMoveTheForcesSmoothly) {
    platform::testing::ScriptedBackend backend;
    for (const char* file : {"props-within-slice-b", "props-within-slice-pinned-b"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        int lower = 0;
        for (int p = 1; p <= ProjectHeader.PropCount; ++p)
            if (std::fabs(Props[std::size_t(p)].Level + 1.2601) < 1e-4) lower = p;
        ASSERT_NE(lower, 0);
        const int install = Props[std::size_t(lower)].InstallStage;
        const bool stageHoldsLevel = install >= 1 && std::fabs(Stages[std::size_t(install)].Level + 1.2601f) < 1e-4f;
        Forces previous;
        double largest = 0, largestKn = 0, worstBeyond = 0, previousSpacing = 0, largestPull = 0, pullApart = 0, explained = 1.0;
        for (int mm = 500; mm >= 0; --mm) {
            const double spacing = mm / 1000.0;
            Props[std::size_t(lower)].Level = -1.01 - spacing;
            if (stageHoldsLevel) Stages[std::size_t(install)].Level = static_cast<Single>(-1.01 - spacing);
            AnalyseWall();
            const Forces f = ForcesOf(5);
            ASSERT_TRUE(f.found && f.determined) << spacing << "\n" << AnalysisWarningLable;
            ASSERT_GE(f.props.size(), 2u);
            const double pull = std::max({0.0, -f.props[0], -f.props[1]});
            if (mm == 500) {
                pullApart = pull;
                const double couple = pullApart * 0.5;
                explained = std::max(1.0, couple * 0.001 / (0.25 * 0.25) + 1.5 * couple / 0.25 / 250);
            } else {
                largestPull = std::max(largestPull, pull);
            }
            if (mm < 500) {
                const double beyond = JumpBeyond(previous, f, explained);
                worstBeyond = std::max(worstBeyond, beyond);
                EXPECT_EQ(beyond, 0.0) << previousSpacing << " to " << spacing << ": props " << previous.props[0] << " / "
                                       << previous.props[1] << " to " << f.props[0] << " / " << f.props[1] << ", shear "
                                       << previous.shear << " / " << f.shear;
                largest = std::max(largest, LargestJump(previous, f));
                for (std::size_t p = 0; p < 2; ++p) largestKn = std::max(largestKn, std::fabs(f.props[p] - previous.props[p]));
                largestKn = std::max({largestKn, std::fabs(f.moment - previous.moment), std::fabs(f.shear - previous.shear)});
            }
            if (mm < 250) {
                EXPECT_EQ(f.props[0], f.props[1]) << spacing;
            }
            previous = f;
            previousSpacing = spacing;
        }
        EXPECT_LE(largestPull, 1.05 * pullApart);
        std::cout << file << ": props approaching, the largest change between neighbours " << 100 * largest
                  << " % or " << largestKn << " kN/m (beyond 5 % and " << explained << " kN/m: " << worstBeyond << "), the largest pull "
                  << largestPull << " kN/m (" << pullApart << " at 0.5 m)\n";
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The wall above a hinged prop, by hand: with the frames pinned the wall is
// hinged just below the prop at -3.0 (its joint 2 mm below), and the first
// prop (at -1.0, its joint at -1.002) holds the wall above the hinge: its
// force is the moment about the hinge of the nett pressure above it (each
// slice's two resultants, the rectangular part at mid-slice and the
// triangular part two thirds down, as the stage's table gives them) and of
// the couple C where it acts on that span, over the 2.0 m between the two
// joints. A couple at or above the prop acts on that span whole; one d
// below it by 1 - (3 t^2 - 2 t^3), t = d / 0.1 m, and on the wall below by
// the rest: so the -300 kNm/m moves the first prop by -150 kN/m times that
// share, on either side of the prop alike.
double ShareOnTheSpanAbove(double depthBelowProp) {
    if (depthBelowProp <= 0) return 1;
    if (depthBelowProp >= 0.1) return 0;
    const double t = depthBelowProp / 0.1;
    return 1 - t * t * (3 - 2 * t);
}

double FirstPropAboveHinge(int ordinal, double hinge, double prop) {
    double moment = 0;
    for (int i = 1; i < CalcLevelCount; ++i) {
        const double top = CalcLevels[std::size_t(i)].Level, bottom = CalcLevels[std::size_t(i + 1)].Level;
        if (!(bottom >= hinge - 1e-6)) break;
        const double h = top - bottom;
        const LevelResultRecord& lr = LevelResults(i, ordinal);
        moment += lr.NetForceRect * (top - h / 2 - hinge) + lr.NetForceTri * (top - 2 * h / 3 - hinge);
    }
    return moment / (prop - hinge);
}

// A couple passing each prop in 0.1 mm steps, from 11 cm above it to 11 cm
// below it (past the 10 cm over which a couple near a prop is shared
// between the two sides of the check and of a hinge): between neighbours
// the factor moves by no more than 5 %, and no printed force by more than
// 5 % and 1 kN/m (0.1 mm of a 300 kNm/m couple explains a hundredth of
// that). With the frames pinned, the first prop holds the wall above the
// hinge and its share of the couple, by hand, wherever the couple stands.
TEST(SupportsCloseTogether, ACouplePassingEachPropInTenthsOfAMillimetreMovesTheStageSmoothly) {
    platform::testing::ScriptedBackend backend;
    for (const char* file : {"couple-at-continuous-prop-a", "couple-near-hinged-prop-a"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        int couple = 0;
        for (int j = 1; j <= ProjectHeader.StageCount; ++j)
            if (Stages[std::size_t(j)].Type == stMomentLoad) couple = j;
        ASSERT_NE(couple, 0);
        const bool pinned = IsSet(AnalysisOptions.PinnedFrames);
        for (const double prop : {-1.0, -3.0}) {
            SCOPED_TRACE(prop);
            Forces previous;
            double largest = 0, largestKn = 0, largestFos = 0;
            for (int step = 1100; step >= -1100; --step) {
                const double level = prop + step * 0.0001;
                Stages[std::size_t(couple)].Level = static_cast<Single>(level);
                AnalyseWall();
                const Forces f = ForcesOf(6);
                ASSERT_TRUE(f.found && f.determined) << level << "\n" << AnalysisWarningLable;
                if (step < 1100) {
                    EXPECT_EQ(JumpBeyond(previous, f, 1.0), 0.0)
                        << level << ": props " << previous.props[0] << " / " << previous.props[1] << " to " << f.props[0]
                        << " / " << f.props[1] << ", moment " << previous.moment << " / " << f.moment;
                    EXPECT_NEAR(f.fos, previous.fos, 0.05 * previous.fos) << level;
                    largest = std::max(largest, LargestJump(previous, f));
                    for (std::size_t p = 0; p < 2; ++p) largestKn = std::max(largestKn, std::fabs(f.props[p] - previous.props[p]));
                    largestKn = std::max({largestKn, std::fabs(f.moment - previous.moment), std::fabs(f.shear - previous.shear)});
                    largestFos = std::max(largestFos, std::fabs(f.fos - previous.fos) / previous.fos);
                }
                if (pinned && prop == -3.0) {
                    int ordinal = 0;
                    for (int k = 1; k <= AnalysedStageCount; ++k)
                        if (StageResults[std::size_t(k)].StageNumber == 6) ordinal = k;
                    const double hand = FirstPropAboveHinge(ordinal, -3.002, -1.002) +
                                        ShareOnTheSpanAbove(-step * 0.0001) * -300.0 / 2.0;
                    EXPECT_NEAR(f.props[0], hand, 0.01 * std::fabs(hand) + 0.5) << level;
                }
                previous = f;
            }
            std::cout << file << ": a couple passing the prop at " << prop << ", the largest change between neighbours "
                      << 100 * largest << " % or " << largestKn << " kN/m, the factor " << 100 * largestFos << " %\n";
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}
