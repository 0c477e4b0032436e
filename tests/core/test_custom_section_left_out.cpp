// A custom sheet pile section read with a value outside the limits of the
// custom section editor is left out of the design until it is corrected
// there, as the library read says: a wall of that section is "not designed"
// with the reason, never passed, whichever of its values is at fault; a
// sound library designs the same wall. Through tarq-analyse --design.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"
#include "u_section.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A U section of sound values.
SheetPileSection Custom1() { return CommonUSection("CUSTOM1"); }

// The cantilever example as a sheet pile wall of CUSTOM1, the first section
// of the library, with a design yield of its own.
void WriteCustomWall(const fs::path& file) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn", "cantilever-sand.ryn"));
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 1;
    DesignInput.SheetPileName = "CUSTOM1";
    DesignInput.SteelYield = 355;
    ProjectPath = file.string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
}

TEST(CustomSectionLeftOut, IsNotDesignedWhicheverValueIsAtFault) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
    const fs::path dir = shelltest::FreshFolder("tarq-custom-left-out");
    const fs::path data = dir / "TARQ" / "RYN";
    fs::create_directories(data);
    const fs::path project = dir / "wall.ryn";
    WriteCustomWall(project);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::size_t box;  // the value set, as the editor's boxes number them; 9 for none
        float value;
        const char* field;  // as the messages name it
    } cases[] = {
        {"a sound section", 9, 0, nullptr},
        {"default yield not a number", 0, nan, "yield stress"},
        {"default yield infinite", 0, inf, "yield stress"},
        {"weight below the editor's 1 kg/m2", 6, 0.5f, "weight"},
        {"plastic modulus negative", 8, -10, "plastic modulus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetPileSection s = Custom1();
        if (c.box < 9) CustomBoxField(s, static_cast<int>(c.box)) = c.value;
        const std::vector<std::uint8_t> bytes = EncodeCustomSectionLibrary({s});
        std::ofstream(data / "CustomSSP.LIB", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        const shelltest::Output r =
            shelltest::RunAnalyse(dir, Quote(project.string()) + " --design", shelltest::Stderr::Apart);
        const std::string design = r.text.substr(std::min(r.text.size(), r.text.find("Design checks\n")));
        ASSERT_FALSE(design.empty()) << r.text;
        if (!c.field) {
            EXPECT_EQ(r.status, 0) << r.text << r.err;
            EXPECT_TRUE(Contains(design, "\tpass")) << design;
            EXPECT_FALSE(Contains(r.err, "left out of the design")) << r.err;
            continue;
        }
        // The read says what will happen, and the design does it.
        EXPECT_TRUE(Contains(r.err, "left out of the design until corrected there: \"CUSTOM1\".")) << r.err;
        EXPECT_EQ(r.status, 1) << r.text << r.err;
        EXPECT_EQ(design, std::string("Design checks\nCustom sheet pile section \"CUSTOM1\" has values outside the "
                                      "limits of the custom section editor (") +
                              c.field + "): it is left out of the design until they are corrected there.\n");
    }
    fs::remove_all(dir);
}

}  // namespace
