// The bitmap and DXF export of a drawing: the names offered, the name kept
// exactly as chosen, the refusal of an out-of-date drawing before any file is
// asked for, the overwrite question, and failed writes that keep the older
// file and say why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "cofferdam/cofferdamdrawings.h"
#include "report/drawingscale.h"
#include "report/dxf.h"
#include "report/export.h"
#include "report/outputdevice.h"
#include "report/previewwindow_rules.h"
#include "report/printingtab_rules.h"
#include "section_fixture.h"
#include "shell_run.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

class Export : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    std::string dir;
    int drawn = 0;
    const std::string savedData = DataFolder, savedDocuments = DocumentsFolder;

    void SetUp() override {
        dir = std::string(TARQ_BUILD_DIR) + "/test-export/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (SheetPileCount == 0) LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        section_fixture::Build();
        AnalyseWall();
        ASSERT_TRUE(IsCurrent(kWallResults));
        backend.Clear();
        DocumentsFolder = dir + "/docs/";
        // One line down the wall face, so that a written file shows the
        // drawing went through.
        Drawings().DrawCofferdamSection = [this] {
            ++drawn;
            DrawLine(0, 0, 0, 1000);
        };
        DrawingKind = -1;
    }
    // The braced cofferdam example opened, its frames designed from the
    // permissible stress table in the test's data folder.
    void OpenBracedCofferdam() {
        LoadUBCatalogue();
        LoadTubeCatalogue();
        fs::create_directories(dir + "/data");
        fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir + "/data/STEEL449.LIB");
        DataFolder = dir + "/data/";
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", "braced-cofferdam.ryn"));
        ASSERT_TRUE(IsCurrent(kWallResults));
    }
    void TearDown() override {
        Drawings() = DrawingRoutines{};
        DataFolder = savedData;
        DocumentsFolder = savedDocuments;
        EXPECT_TRUE(backend.Unmet().empty()) << backend.Unmet().front();
    }
};

TEST_F(Export, DefaultNamesByDrawing) {
    struct Case {
        Integer kind;
        const char* bitmap;
        const char* dxf;
    };
    const Case cases[] = {{-2, "PLAN.BMP", "PLAN.DXF"},
                          {-1, "SECTION.BMP", "SECTION.DXF"},
                          {1, "FRAME.BMP", "FRAME.DXF"},
                          {25, "FRAME.BMP", "FRAME.DXF"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultBitmapName(c.kind), c.bitmap);
        EXPECT_EQ(DefaultDxfName(c.kind), c.dxf);
    }

    // The dialogs offer them in the documents folder, with the filters and
    // titles of each export.
    DrawingKind = -2;
    backend.ExpectFileDialog("");
    backend.ExpectFileDialog("");
    EXPECT_FALSE(ExportDrawingDxf());
    EXPECT_FALSE(SaveDrawingBitmap([](const std::string&, std::string&) { return true; }));
    ASSERT_EQ(backend.fileDialogs.size(), 2u);
    EXPECT_TRUE(backend.fileDialogs[0].save);
    EXPECT_EQ(backend.fileDialogs[0].initialPath, dir + "/docs/PLAN.DXF");
    EXPECT_EQ(backend.fileDialogs[0].title, "DXF Export Filename");
    EXPECT_EQ(backend.fileDialogs[0].filter, "TARQ RYN (*.dxf)|*.dxf| All files (*.*)|*.*)");
    EXPECT_EQ(backend.fileDialogs[1].initialPath, dir + "/docs/PLAN.BMP");
    EXPECT_EQ(backend.fileDialogs[1].title, "Bitmap (.BMP) Export Filename");
    EXPECT_EQ(backend.fileDialogs[1].filter, "TARQ RYN (*.bmp)|*.bmp| All files (*.*)|*.*)");
    // A cancel ends the export without a word.
    EXPECT_TRUE(backend.Messages().empty());
}

TEST_F(Export, OutOfDateDrawingIsRefusedBeforeAFileIsAskedFor) {
    // An analysis that failed leaves the results stale: the drawing would
    // not be the project's, and a DXF of it would hold no drawing at all.
    MarkResultsOutOfDate(kWallResults);
    bool written = false;
    backend.ExpectMessage("not up to date");
    EXPECT_FALSE(SaveDrawingBitmap([&](const std::string&, std::string&) { return written = true; }));
    backend.ExpectMessage("not up to date");
    EXPECT_FALSE(ExportDrawingDxf());
    EXPECT_TRUE(backend.fileDialogs.empty());
    EXPECT_FALSE(written);
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Export, NameIsKeptExactlyAsChosen) {
    // Plan.DXF and plan.dxf are two files here; the export writes the one
    // the user named, and remembers that name.
    WriteFile(dir + "/plan.dxf", "another drawing");
    const std::string chosen = dir + "/Plan.DXF";
    backend.ExpectFileDialog(chosen);
    ASSERT_TRUE(ExportDrawingDxf());
    EXPECT_EQ(DxfFileName, chosen);
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(ReadFile(dir + "/plan.dxf"), "another drawing");
    EXPECT_EQ(drawn, 1);
    // The file holds the line at scale 1 and ends with the closing records.
    const std::string dxf = ReadFile(chosen);
    EXPECT_NE(dxf.find("LINE\r\n8\r\n0\r\n"), std::string::npos);
    const std::string end = "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
    EXPECT_EQ(dxf.substr(dxf.size() - end.size()), end);
    EXPECT_EQ(OutputDevice, DeviceDxf);

    const std::string bitmap = dir + "/Section View.Bmp";
    std::string writtenTo;
    backend.ExpectFileDialog(bitmap);
    ASSERT_TRUE(SaveDrawingBitmap([&](const std::string& path, std::string&) {
        writtenTo = path;
        return true;
    }));
    EXPECT_EQ(writtenTo, bitmap);
    EXPECT_EQ(BitmapFileName, bitmap);
    EXPECT_EQ(backend.BusyDepth(), 0);
    EXPECT_TRUE(backend.Messages().empty());  // no message on success
}

TEST_F(Export, ReplacingAFileIsAskedAndNoKeepsIt) {
    const std::string path = dir + "/SECTION.DXF";
    WriteFile(path, "old");
    backend.ExpectFileDialog(path);
    backend.ExpectMessage("File " + path + " already exists.\rDo you wish to overwrite this file",
                          platform::Answer::No, true);
    EXPECT_FALSE(ExportDrawingDxf());
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(drawn, 0);
    ASSERT_EQ(backend.Messages().size(), 1u);
    EXPECT_EQ(backend.Messages()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(backend.Messages()[0].icon, platform::Icon::Question);

    backend.ExpectFileDialog(path);
    backend.ExpectMessage("already exists", platform::Answer::Yes);
    EXPECT_TRUE(ExportDrawingDxf());
    EXPECT_NE(ReadFile(path).find("ENTITIES"), std::string::npos);
}

TEST_F(Export, FailedWritesKeepTheOlderFileAndSayWhy) {
    // A read-only file of that name: the export is refused by the file
    // system's rules, the file is untouched and the message names it.
    const std::string locked = dir + "/SECTION.DXF";
    WriteFile(locked, "old drawing");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    backend.ExpectFileDialog(locked);
    backend.ExpectMessage("already exists", platform::Answer::Yes);
    backend.ExpectMessage("Unable to write file " + locked + "\rthe file is read-only", platform::Answer::OK, true);
    EXPECT_FALSE(ExportDrawingDxf());
    EXPECT_EQ(ReadFile(locked), "old drawing");

    // A folder that does not exist: the system's reason is given.
    const std::string nowhere = dir + "/no such folder/SECTION.DXF";
    backend.ExpectFileDialog(nowhere);
    backend.ExpectMessage("Unable to write file " + nowhere + "\rNo such file or directory");
    EXPECT_FALSE(ExportDrawingDxf());

    // A drawing that fails part-way writes nothing: the older file stays.
    const std::string old = dir + "/old.dxf";
    WriteFile(old, "old drawing");
    Drawings().DrawCofferdamSection = [] {
        DrawLine(0, 0, 0, 1000);
        throw std::runtime_error("the frame could not be drawn");
    };
    backend.ExpectFileDialog(old);
    backend.ExpectMessage("already exists", platform::Answer::Yes);
    backend.ExpectMessage("Unable to write file " + old + "\rthe frame could not be drawn");
    EXPECT_FALSE(ExportDrawingDxf());
    EXPECT_EQ(ReadFile(old), "old drawing");

    // A bitmap the window could not write.
    const std::string bmp = dir + "/old.bmp";
    WriteFile(bmp, "old picture");
    backend.ExpectFileDialog(bmp);
    backend.ExpectMessage("already exists", platform::Answer::Yes);
    backend.ExpectMessage("Unable to write file " + bmp + "\rdisk full");
    EXPECT_FALSE(SaveDrawingBitmap([](const std::string&, std::string& error) {
        error = "disk full";
        return false;
    }));
    EXPECT_EQ(ReadFile(bmp), "old picture");
    EXPECT_EQ(backend.BusyDepth(), 0);
}

// Runs a command; its exit status and what it printed on standard output.
// Standard error is kept apart, as a library may warn there while it works
// (ezdxf, with matplotlib installed, names fonts it cannot find); it follows
// the output only when the command failed, to say why.
int Shell(const std::string& command, std::string& output) {
    const shelltest::Output r = shelltest::Shell(command, shelltest::Stderr::Apart);
    output = r.status == 0 ? r.text : r.text + r.err;
    return r.status;
}

TEST_F(Export, SectionAtScaleOneIsReadCleanlyAndSpansTheWall) {
    // The braced cofferdam example, its frames designed from the permissible
    // stress table in the data folder, and the program's own cross section
    // through the wall, exported as the window's button does.
    ASSERT_NO_FATAL_FAILURE(OpenBracedCofferdam());
    ASSERT_GT(ProjectHeader.PropCount, 0);
    InstallCofferdamDrawings();
    DrawingKind = -1;
    const std::string path = dir + "/SECTION.DXF";
    backend.ExpectFileDialog(path);
    ASSERT_TRUE(ExportDrawingDxf());
    EXPECT_EQ(DrawingScale, 1);
    ASSERT_FLOAT_EQ(WallGeometry.PileTopLevel, 1);
    ASSERT_FLOAT_EQ(WallGeometry.PileLength, 15);

    // An independent reader: a clean audit, then the LINE entities' extent
    // in y and the longest vertical line.
    const std::string script = dir + "/check.py";
    WriteFile(script,
              "import sys, ezdxf\n"
              "doc = ezdxf.readfile(sys.argv[1])\n"
              "a = doc.audit()\n"
              "if a.has_errors:\n"
              "    sys.exit('audit: %s' % [str(e) for e in a.errors])\n"
              "lines = list(doc.modelspace().query('LINE'))\n"
              "ys = [v for e in lines for v in (e.dxf.start.y, e.dxf.end.y)]\n"
              "vert = [abs(e.dxf.start.y - e.dxf.end.y) for e in lines if e.dxf.start.x == e.dxf.end.x]\n"
              "print(len(lines), min(ys), max(ys), max(vert))\n");
    std::string out;
    ASSERT_EQ(Shell("/usr/bin/python3 '" + script + "' '" + path + "'", out), 0) << out;
    int count = 0;
    double low = 0, high = 0, vertical = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %lf %lf %lf", &count, &low, &high, &vertical), 4) << out;
    // The example's wall runs from +1 to -14: 15 m, 15000 drawing units at
    // scale 1. Its lines span at least nine tenths of that in y, and the
    // wall's faces are vertical lines of the wall's whole length.
    const double wall = 15000;
    EXPECT_GT(count, 4);
    EXPECT_GE(high - low, 0.9 * wall);
    EXPECT_NEAR(vertical, wall, 1.0);
}

// The soil names of the cross section are written as the soils are named,
// without the blanks that pad them to their 15 characters in the project:
// each TEXT record's value (group 1) read from the file as written.
TEST_F(Export, SectionSoilNamesCarryNoPadding) {
    ASSERT_NO_FATAL_FAILURE(OpenBracedCofferdam());
    // The example's strata: "Sand and gravel" fills its 15 characters,
    // "Dense gravel" is stored with three blanks after it.
    ASSERT_EQ(ProjectHeader.SoilCount, 2);
    ASSERT_EQ(Soils[1].Description.str(), "Sand and gravel");
    ASSERT_EQ(Soils[2].Description.str(), "Dense gravel   ");
    InstallCofferdamDrawings();
    DrawingKind = -1;
    const std::string path = dir + "/SECTION.DXF";
    backend.ExpectFileDialog(path);
    ASSERT_TRUE(ExportDrawingDxf());

    std::istringstream in(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    std::vector<std::string> texts;
    bool inText = false;
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        if (lines[k] == "0") inText = lines[k + 1] == "TEXT";
        else if (inText && lines[k] == "1") texts.push_back(lines[k + 1]);
    }
    ASSERT_FALSE(texts.empty());
    int sand = 0, gravel = 0;
    for (const std::string& t : texts) {
        EXPECT_FALSE(!t.empty() && t.back() == ' ') << "\"" << t << "\"";
        sand += t == "Sand and gravel";
        gravel += t == "Dense gravel";
    }
    // Each stratum is named on both sides of the wall.
    EXPECT_EQ(sand, 2);
    EXPECT_EQ(gravel, 2);
}

TEST(PreviewWindowPlace, TallAsTheScreenLessAMarginWithThePagesProportions) {
    // Screen 19200 x 14400 twips (1280 x 960 pixels at 15 twips a pixel),
    // page 200 x 287 mm: height 14400 - 1000 = 13400; page width
    // 13400 x 200 / 287 = 9337.98; window 9337.98 + 1175 = 10512.98 wide,
    // left (19200 - 10512.98) / 2 = 4343.51, top 100.
    const PreviewWindowPlace p = PlacePreviewWindow(19200, 14400, 200, 287);
    EXPECT_DOUBLE_EQ(p.height, 13400);
    EXPECT_DOUBLE_EQ(p.previewHeight, 13400);
    EXPECT_NEAR(p.previewWidth, 9337.979, 1e-3);
    EXPECT_NEAR(p.width, 10512.979, 1e-3);
    EXPECT_NEAR(p.left, 4343.511, 1e-3);
    EXPECT_DOUBLE_EQ(p.top, 100);
    // A landscape page is wider than tall: 13400 x 287 / 200 = 19229.
    EXPECT_NEAR(PlacePreviewWindow(19200, 14400, 287, 200).previewWidth, 19229, 1e-6);
    // A printer that reports no page gives a square page, not a vanishing
    // or endless window.
    EXPECT_DOUBLE_EQ(PlacePreviewWindow(19200, 14400, 0, 0).previewWidth, 13400);
}

TEST(PreviewWindowPaging, MissingPageGoesBackToPageOneWithABeep) {
    platform::testing::ScriptedBackend backend;
    PreviewPage = 4;
    PreviewPageMissing();
    EXPECT_EQ(PreviewPage, 1);
    EXPECT_EQ(backend.Beeps(), 1);
}

}  // namespace
