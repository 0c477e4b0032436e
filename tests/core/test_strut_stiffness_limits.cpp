// The project reader keeps a strut's and a waling's stiffness to the limits
// of their boxes on the Analysis Options tab: the deflections divide by a
// strut's E x A and a waling's E x I, so a file can bring in neither as 0 or
// less. A value below a box's lower limit takes the limit, one above the
// upper the upper, one that is not a number the default, and the one message
// of the read names each field amended.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

TEST(StrutStiffnessLimits, TheReaderKeepsStrutsAndWalingsToTheirBoxes) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    DeflectionRecord& d = DeflectionData;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Entry {
        const char* field;  // as the amended message names it
        Single* value;
        Single given;
        Single kept;
    } const cases[] = {
        // Below the lower limit of the box: to the limit (1 cm2, 0.1 kN/mm2,
        // 1 cm4, 0.1 kN/mm2).
        {"Stiffness: PropArea(1)", &d.PropArea[1], 0, 1e-4f},
        {"Stiffness: PropArea(3)", &d.PropArea[3], -5, 1e-4f},
        {"Stiffness: PropE(1)", &d.PropE[1], -1, 1e5f},
        {"Stiffness: PropE(1)", &d.PropE[1], -1e38f, 1e5f},
        {"Stiffness: PropE(25)", &d.PropE[25], 0, 1e5f},
        {"Stiffness: WalingI(2)", &d.WalingI[2], 0, 1e-8f},
        {"Stiffness: WalingE(2)", &d.WalingE[2], -1, 1e5f},
        // Above the upper limit, and not a number (the default).
        {"Stiffness: PropArea(1)", &d.PropArea[1], 1000, 100},
        {"Stiffness: PropE(1)", &d.PropE[1], nan, 2.1e8f},
        // Within the limits (the limits themselves included): kept, unnamed.
        {nullptr, &d.PropArea[1], 1e-4f, 1e-4f},
        {nullptr, &d.PropE[1], 1e5f, 1e5f},
        {nullptr, &d.WalingI[1], 1e-8f, 1e-8f},
        {nullptr, &d.PropArea[1], 0.02f, 0.02f},
    };
    for (const Entry& c : cases) {
        SCOPED_TRACE(std::string(c.field ? c.field : "kept") + " " + std::to_string(c.given));
        ResetProgramState(ResetKind::ProgramStart);
        const ProjectRecordValues defaults = CurrentProjectRecords();
        *c.value = c.given;
        const std::vector<std::string> amended = BringProjectIntoRange(defaults);
        EXPECT_EQ(*c.value, c.kept);
        if (c.field) {
            ASSERT_EQ(amended.size(), 1u);
            EXPECT_EQ(amended[0], c.field);
        } else {
            EXPECT_TRUE(amended.empty());
        }
    }
    // A new project's stiffness data, entry 0 (no prop) included, is within
    // the limits.
    ResetProgramState(ResetKind::ProgramStart);
    EXPECT_TRUE(ProjectValuesOutOfRange().empty());
}

}  // namespace
