// The DXF drawing file: its tables record by record, the entities each call
// writes, numbers under a decimal-comma locale, the reduction of texts to the
// file's code page, and a file that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "model/settings.h"
#include "report/dxf.h"
#include "report/outputdevice.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The file's lines without their "\r\n"; fails the test on a bare "\n".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF at " << start;
        if (end == std::string::npos) break;
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        out.push_back(line);
        start = end + 2;
    }
    return out;
}

class DxfFile : public ::testing::Test {
protected:
    std::string dir, path;
    void SetUp() override {
        SetSettingsDefaults();  // margins 15, 3, 3, 3
        ResetOutputDevice();
        LineHeight = 4;
        dir = std::string(TARQ_BUILD_DIR) + "/test-dxf/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir + "/drawing.dxf";
    }
    // The entity lines of an export drawing `draw`.
    std::vector<std::string> Entities(const std::function<void()>& draw) {
        std::string error;
        EXPECT_TRUE(ExportDxf(path, draw, error)) << error;
        const auto lines = Lines(ReadFile(path));
        // From after "2 ENTITIES" to before "0 ENDSEC 0 EOF".
        std::size_t k = 0;
        while (k + 1 < lines.size() && !(lines[k] == "2" && lines[k + 1] == "ENTITIES")) ++k;
        EXPECT_GE(lines.size(), k + 6);
        return std::vector<std::string>(lines.begin() + static_cast<long>(k) + 2, lines.end() - 4);
    }
};

TEST_F(DxfFile, TablesThenEntitiesThenTheClosingRecords) {
    std::string error;
    ASSERT_TRUE(ExportDxf(path, [] {}, error)) << error;
    const std::string text = ReadFile(path);
    // Written out from the file's layout: the units (4, millimetres); line
    // types CONTINUOUS, HIDDEN, CENTRE; four layers in colour 7 (black on
    // white, white on black); then an empty entities section and the end.
    const std::vector<std::string> expected = {
        "0", "SECTION", "2", "HEADER", "9", "$INSUNITS", "70", "4", "0", "ENDSEC",
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "3",
        "0", "LTYPE", "2", "CONTINUOUS", "70", "64", "3", "__________________", "72", "65", "73", "0", "40", "0.0",
        "0", "LTYPE", "2", "HIDDEN", "70", "64", "3", "__ __ __ __ __ __ ", "72", "65", "73", "2", "40", "0.375",
        "49", "0.25", "49", "-0.125",
        "0", "LTYPE", "2", "CENTRE", "70", "64", "3", "____ _ ____ _ ____ _ ", "72", "65", "73", "4", "40", "2.0",
        "49", "1.25", "49", "-0.25", "49", "0.25", "49", "-0.25",
        "0", "ENDTAB", "0", "TABLE", "2", "LAYER", "70", "4",
        "0", "LAYER", "2", "TARQGENERAL", "70", "0", "62", "7", "6", "CONTINUOUS",
        "0", "LAYER", "2", "TARQOUTLINE", "70", "0", "62", "7", "6", "CONTINUOUS",
        "0", "LAYER", "2", "TARQSTEEL", "70", "0", "62", "7", "6", "CONTINUOUS",
        "0", "LAYER", "2", "TARQOTHER", "70", "0", "62", "7", "6", "CONTINUOUS",
        "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
        "0", "ENDSEC", "0", "EOF"};
    EXPECT_EQ(Lines(text), expected);
    EXPECT_EQ(text.substr(text.size() - 19), "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    EXPECT_EQ(OutputDevice, DeviceDxf);  // the export leaves the device chosen
}

TEST_F(DxfFile, EntitiesOfEachCall) {
    const auto e = Entities([] {
        DrawLine(0, 10, 20, 10);  // (15, 13)-(35, 13): y negated
        DrawCircle(0, 0, 2.5f);   // (15, 3)
        DrawArc(0, 0, 1, -180, 0);
        MoveTo(1, 2);             // writes nothing
        PrintTextAtPoint("A");    // at (16, 5)
        PrintText(0, 1, "not in the file");
        PrintTextAtX(0, 1, "nor this");
        DrawRuleBox(0, 1, 10, 2);
        BoldOn();
        NewPage();
    });
    const std::vector<std::string> expected = {
        "0", "LINE", "8", "0", "10", "15.000000", "20", "-13.000000", "30", "0.0",
        "11", "35.000000", "21", "-13.000000", "31", "0.0",
        "0", "CIRCLE", "8", "0", "10", "15.000000", "20", "-3.000000", "30", "0.0", "40", "2.500000",
        "0", "ARC", "8", "0", "10", "15.000000", "20", "-3.000000", "30", "0.0", "40", "1.000000",
        "50", "-180.000000", "51", "0.000000",
        "0", "TEXT", "8", "0", "10", "16.000000", "20", "-5.000000", "30", "0.0", "40", "200.000000", "1", "A"};
    EXPECT_EQ(e, expected);
}

TEST_F(DxfFile, BoxesAsFourLinesInOrder) {
    const auto e = Entities([] {
        DrawBox(0, 0, 10, 5);  // corners (15, 3) and (25, 8)
    });
    // top (15,-3)->(25,-3), right (25,-3)->(25,-8), bottom (25,-8)->(15,-8), left (15,-8)->(15,-3)
    const double ends[4][4] = {{15, -3, 25, -3}, {25, -3, 25, -8}, {25, -8, 15, -8}, {15, -8, 15, -3}};
    ASSERT_EQ(e.size(), 4u * 16);
    for (int k = 0; k < 4; ++k) {
        const std::size_t b = static_cast<std::size_t>(k) * 16;
        EXPECT_EQ(e[b + 1], "LINE");
        EXPECT_EQ(e[b + 5], DxfReal(ends[k][0]));
        EXPECT_EQ(e[b + 7], DxfReal(ends[k][1]));
        EXPECT_EQ(e[b + 11], DxfReal(ends[k][2]));
        EXPECT_EQ(e[b + 13], DxfReal(ends[k][3]));
    }
}

TEST_F(DxfFile, LineTypeFollowsThePen) {
    const auto e = Entities([] {
        DrawLine(0, 0, 1, 0);
        SetPen(3);
        DrawLine(0, 0, 1, 0);
        SetPen(6);  // changes nothing
        DrawCircle(0, 0, 1);
        SetPen(5);
        DrawLine(0, 0, 1, 0);
        SetPen(1);
        DrawLine(0, 0, 1, 0);
    });
    std::vector<std::string> types;
    for (std::size_t k = 0; k + 1 < e.size(); ++k) {
        if (e[k] == "0" && (e[k + 1] == "LINE" || e[k + 1] == "CIRCLE"))
            types.push_back(e[k + 4] == "6" ? e[k + 5] : "-");
    }
    EXPECT_EQ(types, (std::vector<std::string>{"-", "HIDDEN", "HIDDEN", "CENTRE", "-"}));
}

TEST_F(DxfFile, TextsAtThePointLeftAlignedOneLineApart) {
    const auto e = Entities([] {
        TextAlign = 1;
        MoveTo(0, 0);
        PrintTextAtPoint("one");
        PrintTextAtPoint("two");
    });
    // (15, 3) then (15, 7): LineHeight 4, whatever the text height of 200.
    std::vector<std::string> xs, ys;
    for (std::size_t k = 0; k + 1 < e.size(); ++k)
        if (e[k] == "10") xs.push_back(e[k + 1]);
        else if (e[k] == "20") ys.push_back(e[k + 1]);
    EXPECT_EQ(xs, (std::vector<std::string>{"15.000000", "15.000000"}));
    EXPECT_EQ(ys, (std::vector<std::string>{"-3.000000", "-7.000000"}));
}

TEST_F(DxfFile, PointsWhateverTheLocale) {
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_EQ(std::string(buf), "1,5");  // the locale really is in force
    const auto e = Entities([] { DrawLine(0.25f, 0.5f, 1.125f, 100.75f); });
    EXPECT_EQ(e[5], "15.250000");
    EXPECT_EQ(e[7], "-3.500000");
    EXPECT_EQ(e[11], "16.125000");
    EXPECT_EQ(e[13], "-103.750000");
}

TEST(DxfNumbers, SixDecimalsAPointAndNoNegativeZero) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {{15, "15.000000"},
                          {-13, "-13.000000"},
                          {0, "0.000000"},
                          {-0.0, "0.000000"},
                          {-0.0000004, "0.000000"},  // rounds to nothing: no "-0"
                          {-0.0000005, "-0.000001"},
                          {1234567.1234567, "1234567.123457"},
                          {0.5, "0.500000"}};
    for (const Case& c : cases) EXPECT_EQ(DxfReal(c.v), c.text) << c.v;
}

TEST(DxfTexts, ReducedToTheCodePageWithoutControls) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Clay\r\nfirm", "Clayfirm"},                    // a line break cannot split the record
        {"tab\there", "tabhere"},
        {"gr\xC3\xBCn \xC3\xA9", "gr\xFCn \xE9"},        // u-umlaut, e-acute: Latin-1 bytes
        {"\xE2\x80\x93 \xE2\x82\xAC", "\x96 \x80"},      // en dash and euro: Windows-1252 0x96, 0x80
        {"\xE6\xB0\xB4", "?"},                           // a character the code page lacks
        {"gr\xFCn\x01", "gr\xFCn"},                      // single bytes already (not UTF-8)
        {"a\x81" "b", "ab"},                             // a byte the code page leaves undefined
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(DxfText(c.in), c.out) << c.in;
}

TEST_F(DxfFile, EntityWithANonFiniteCoordinateIsLeftOutWhole) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto e = Entities([nan] {
        DrawLine(0, 0, nan, 1);
        DrawCircle(nan, 0, 1);
        DrawLine(0, 0, 1, 0);
    });
    ASSERT_EQ(e.size(), 16u);
    EXPECT_EQ(e[1], "LINE");
}

TEST_F(DxfFile, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    {
        std::ofstream old(path, std::ios::binary);
        old << "old drawing";
    }
    // A folder in the way of the temporary file's rename.
    const std::string blocked = dir + "/folder.dxf";
    std::filesystem::create_directories(blocked + "/inside");
    std::string error;
    EXPECT_FALSE(ExportDxf(blocked, [] { DrawLine(0, 0, 1, 1); }, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ExportDxf(dir + "/missing/drawing.dxf", [] {}, error));
    EXPECT_EQ(ReadFile(path), "old drawing");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

}  // namespace
