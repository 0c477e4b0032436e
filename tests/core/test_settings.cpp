// The settings file "RYN.INI": default file, reading by position, recent
// paths in their own letter case, fixed margins, bold flag and LargeCrossForm rules, damaged
// files and failing writes.
#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <sys/resource.h>

#include "comma_locale.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "model/appstate.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"

namespace fs = std::filesystem;
using platform::Answer;
using platform::testing::ScriptedBackend;

namespace {

// The settings reader and writer open no message box: they return what they
// have to say. Read() and Write() fail a test on any box opened during the
// call, then show the diagnostics as the window does, so that the scripted
// backend checks their texts, buttons and order.
std::size_t BoxesSoFar() {
    return static_cast<platform::testing::ScriptedBackend&>(platform::Current()).Messages().size();
}
void ShowAsTheWindowDoes(const Diagnostics& list, std::size_t boxesBefore) {
    EXPECT_EQ(BoxesSoFar(), boxesBefore) << "the settings file code opened a message box itself";
    for (const Diagnostic& d : list) platform::MsgBox(d.text, d.buttons, d.icon, d.title);
}
void Read() {
    const std::size_t before = BoxesSoFar();
    const Diagnostics said = ReadSettingsFile();
    ShowAsTheWindowDoes(said, before);
}
bool Write() {
    const std::size_t before = BoxesSoFar();
    Diagnostics said;
    const bool ok = WriteSettingsFile(said);
    ShowAsTheWindowDoes(said, before);
    return ok;
}

const char kNotAvailable[] =
    "RYN.INI file not available.\rRYN will set default data.\rThis is normal for the first use of the software.";
const char kWriteError[] = "An unexpected error occured while writing RYN.INI file";
// The write message in full: its own words, then the file and the reason.
std::string WriteError(const std::string& path, const std::string& reason) {
    return std::string(kWriteError) + '\r' + path + ": " + reason;
}

// The file written with every setting at its default, spelt out byte by byte.
const char kDefaultFile[] =
    "[TARQ RYN]\r\n"
    "\"[LastUsedFile1.]\",\"\"\r\n"
    "\"[LastUsedFile2.]\",\"\"\r\n"
    "\"[LastUsedFile3.]\",\"\"\r\n"
    "\"[LastUsedFile4.]\",\"\"\r\n"
    "\"[UserNameLine1.]\",\"\"\r\n"
    "\"[UserNameLine2.]\",\"\"\r\n"
    "\"[PrinterFont...]\",\"Arial\"\r\n"
    "\"[LableBoldFlag.]\",\"-1\"\r\n"
    "\"[LeftMargin....]\",\"15\"\r\n"
    "\"[TopMargin.....]\",\"3\"\r\n"
    "\"[RightMargin...]\",\"3\"\r\n"
    "\"[BottomMargin..]\",\"3\"\r\n"
    "\"[LargeCrossForm]\",\"-1\"\r\n";

std::string entry(const std::string& marker, const std::string& value) {
    return "\"" + marker + "\",\"" + value + "\"\r\n";
}

// A file with the given values of lines 2 to 14 (fewer values: a shorter file).
std::string fileWith(const std::vector<std::string>& values) {
    static const char* markers[13] = {
        "[LastUsedFile1.]", "[LastUsedFile2.]", "[LastUsedFile3.]", "[LastUsedFile4.]",
        "[UserNameLine1.]", "[UserNameLine2.]", "[PrinterFont...]", "[LableBoldFlag.]",
        "[LeftMargin....]", "[TopMargin.....]", "[RightMargin...]", "[BottomMargin..]",
        "[LargeCrossForm]"};
    std::string s = "[TARQ RYN]\r\n";
    for (std::size_t i = 0; i < values.size() && i < 13; ++i) s += entry(markers[i], values[i]);
    return s;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tarq-settings-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        keepDataFolder_ = DataFolder;
        DataFolder = dir_.string() + "/";
        // Something other than the defaults, to see what reading replaces.
        LastUsedFiles = {"", "x", "y", "z", "w"};
        UserNameLine1 = UserNameLine2 = PrinterFont = "stale";
        LableBoldFlag = 7;
        LeftMargin = TopMargin = RightMargin = BottomMargin = 99;
        LargeCrossForm = 7;
    }
    void TearDown() override {
        ::chmod(dir_.c_str(), 0755);
        fs::remove_all(dir_);
        DataFolder = keepDataFolder_;
        EXPECT_TRUE(ui_.Unmet().empty()) << ui_.Unmet().front();
    }
    std::string iniPath() const { return (dir_ / "RYN.INI").string(); }
    void put(const std::string& text) {
        std::ofstream f(iniPath(), std::ios::binary);
        f << text;
    }
    std::string get() const {
        std::ifstream f(iniPath(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void expectDefaults() {
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(LastUsedFiles[i], "");
        EXPECT_EQ(UserNameLine1, "");
        EXPECT_EQ(UserNameLine2, "");
        EXPECT_EQ(PrinterFont, "Arial");
        EXPECT_EQ(LableBoldFlag, -1);
        EXPECT_EQ(LeftMargin, 15);
        EXPECT_EQ(TopMargin, 3);
        EXPECT_EQ(RightMargin, 3);
        EXPECT_EQ(BottomMargin, 3);
        EXPECT_EQ(LargeCrossForm, -1);
    }
    fs::path dir_;
    std::string keepDataFolder_;
    ScriptedBackend ui_;
};

}  // namespace

TEST_F(SettingsFile, FirstStartWritesTheDefaultFileAndTheSecondStartReadsItSilently) {
    ui_.ExpectMessage(kNotAvailable, Answer::OK, true);
    Read();
    expectDefaults();
    EXPECT_EQ(get(), kDefaultFile);
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].buttons, platform::Buttons::OK);
    EXPECT_EQ(ui_.Messages()[0].title, platform::kProgramTitle);

    Read();  // no message this time
    EXPECT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(LargeCrossForm, 1);  // -1 reads as 1
    EXPECT_EQ(PrinterFont, "Arial");
    EXPECT_EQ(LableBoldFlag, -1);
    ASSERT_TRUE(Write());
    std::string expected = kDefaultFile;
    expected.replace(expected.rfind("\"-1\""), 4, "\"1\"");
    EXPECT_EQ(get(), expected);
}

TEST_F(SettingsFile, ReadThenWriteIsStable) {
    std::string text = fileWith({"c:\\a\\one.ryn", "/home/b/two.ryn", "", "four.ryn", "Line one, with comma",
                                 "Second line", "Courier New", "-1", "15", "3", "3", "3", "0"});
    put(text);
    Read();
    ASSERT_TRUE(Write());
    EXPECT_EQ(get(), text);
    Read();
    ASSERT_TRUE(Write());
    EXPECT_EQ(get(), text);
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(SettingsFile, ValuesAreTakenByPositionWithFixedMarginsAndPathsInTheirOwnCase) {
    put("[SOMETHING ELSE]\r\n" + entry("x", "C:\\Projects\\WALL1.RYN") + entry("a much longer marker", "Mixed/Case.Ryn") +
        entry("", "") + entry("m", "LAST") + entry("m", "User One") + entry("m", "User Two") +
        entry("m", "Times") + entry("m", "1") + entry("m", "20") + entry("m", "10") + entry("m", "10") +
        entry("m", "10") + entry("m", ""));
    Read();
    EXPECT_EQ(LastUsedFiles[1], "C:\\Projects\\WALL1.RYN");
    EXPECT_EQ(LastUsedFiles[2], "Mixed/Case.Ryn");
    EXPECT_EQ(LastUsedFiles[3], "");
    EXPECT_EQ(LastUsedFiles[4], "LAST");
    EXPECT_EQ(UserNameLine1, "User One");  // user lines keep their case
    EXPECT_EQ(UserNameLine2, "User Two");
    EXPECT_EQ(PrinterFont, "Times");
    EXPECT_EQ(LableBoldFlag, 1);  // plain: only -1 is bold
    EXPECT_EQ(LeftMargin, 15);
    EXPECT_EQ(TopMargin, 3);
    EXPECT_EQ(RightMargin, 3);
    EXPECT_EQ(BottomMargin, 3);
    EXPECT_EQ(LargeCrossForm, 1);  // empty text
    ASSERT_TRUE(Write());
    EXPECT_NE(get().find(entry("[LeftMargin....]", "15") + entry("[TopMargin.....]", "3")), std::string::npos);
}

TEST_F(SettingsFile, BoldFlagAndLargeCrossFormRules) {
    struct Case {
        const char* bold;
        Integer boldExpected;
        const char* cross;  // nullptr: the file has no line 14
        Integer crossExpected;
    } cases[] = {
        {"-1", -1, "-1", 1},  {"1", 1, "0", 0},         {"", 0, "", 1},
        {"bold", 0, "word", 0}, {"2.5", 2, "0.4", 0},  {"3.5", 4, "-0.5", 0},
        {" -1x", -1, "1", 1}, {"1e9", 32767, nullptr, 1}, {"-1e9", -32768, "7", 1},
        {"1.5E1", 15, "0.0", 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> v = {"", "", "", "", "", "", "Arial", c.bold, "15", "3", "3", "3"};
        if (c.cross) v.push_back(c.cross);
        put(fileWith(v));
        Read();
        EXPECT_EQ(LableBoldFlag, c.boldExpected) << c.bold;
        EXPECT_EQ(LargeCrossForm, c.crossExpected) << (c.cross ? c.cross : "(missing)");
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(SettingsFile, NumbersAreReadWithAPointUnderACommaLocale) {
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma locale on this machine";
    for (auto [text, expected] : {std::pair<const char*, Integer>{"2.6", 3}, {"-0.6", -1}, {"1.5E1", 15}, {"+1", 1}}) {
        put(fileWith({"", "", "", "", "", "", "Arial", text, "15", "3", "3", "3", "0"}));
        Read();
        EXPECT_EQ(LableBoldFlag, expected) << text;
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

// A file that is there but gives no entry at all (empty, only part of the
// header, "key=value" lines, over 1 MiB) is kept as RYN.INI.bad with one
// message before the defaults are written: the user can still recover the
// recent files and user lines from it.
TEST_F(SettingsFile, AFileThatCannotBeReadIsKeptAsBadBeforeTheDefaultsAreWritten) {
    const std::vector<std::string> unreadable = {
        "",
        "[TARQ",
        "[TARQ RYN]\nLastUsedFile1=/home/me/wall.ryn\nUserNameLine1=Me\n",
        std::string(kDefaultFile) + std::string((1u << 20) + 1, ' '),
    };
    for (const std::string& text : unreadable) {
        put(text);
        ui_.ExpectMessage("RYN.INI file could not be read");
        Read();
        expectDefaults();
        EXPECT_EQ(get(), kDefaultFile);
        std::ifstream bad(dir_ / "RYN.INI.bad", std::ios::binary);
        std::stringstream kept;
        kept << bad.rdbuf();
        EXPECT_EQ(kept.str(), text) << "kept as it was";
        EXPECT_NE(ui_.Messages().back().text.find((dir_ / "RYN.INI.bad").string()), std::string::npos);
    }
    EXPECT_EQ(ui_.Messages().size(), unreadable.size()) << "one message each";
}

// A file cut short keeps every entry it still holds; the rest take their
// defaults, silently.
TEST_F(SettingsFile, AFileCutShortKeepsTheEntriesItHolds) {
    std::vector<std::string> full = {"a", "b", "c", "d", "e", "f", "Times", "0", "15", "3", "3", "3", "0"};
    const std::string whole = fileWith(full);
    put(whole.substr(0, whole.find("[PrinterFont...]") - 1));  // ends after line 7
    Read();
    EXPECT_EQ(LastUsedFiles[1], "a");
    EXPECT_EQ(LastUsedFiles[4], "d");
    EXPECT_EQ(UserNameLine1, "e");
    EXPECT_EQ(UserNameLine2, "f");
    EXPECT_EQ(PrinterFont, "Arial");
    EXPECT_EQ(LableBoldFlag, -1);
    EXPECT_EQ(LargeCrossForm, 1);
    EXPECT_TRUE(ui_.Messages().empty());
}

// A file of the program's own cut inside a value, cut inside its last line,
// or with something added at its end is told and kept as RYN.INI.bad, as a
// file that cannot be read at all is: every line the program writes ends
// with a line end, and nothing but the 13 entries follows the header. A file
// that ends at a line end with fewer entries (an earlier version's, or one cut
// there, which cannot be told apart) still reads silently, and so do blank
// lines or a line of an entry's shape after the last entry.
TEST_F(SettingsFile, AFileCutInsideALineOrWithSomethingAddedIsToldAndKept) {
    const std::vector<std::string> v = {"/p/one.ryn", "/p/two.ryn", "", "",     "ACME Precious Engineers",
                                        "Site B",     "Courier",    "0", "15", "3",
                                        "3",          "3",          "0"};
    const std::string whole = fileWith(v);
    auto upTo = [&whole](const std::string& part, std::size_t extra) {
        return whole.substr(0, whole.find(part) + extra);
    };
    auto lf = [](std::string t) {
        std::erase(t, '\r');
        return t;
    };
    const std::string printable37 = "Xq7#pLm@2v!Rz9&kT4$wY8^bN1*cF6%hJ3(dS";
    ASSERT_EQ(printable37.size(), 37u);
    const char* cut = "its last line is not whole: the file has been cut short or has something added at its end";
    const char* added = "it has something added after its last entry";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // nullptr: read silently
    };
    const std::vector<std::string> twelve(v.begin(), v.begin() + 12), seven(v.begin(), v.begin() + 7);
    const Case cases[] = {
        {"cut inside user line 1", upTo("ACME Pr", 7), cut},
        {"cut inside the last marker", upTo("[LargeCrossForm]", 6), cut},
        {"cut before the last value", whole.substr(0, whole.size() - 4), cut},
        {"cut before the last line end", whole.substr(0, whole.size() - 2), cut},
        {"cut between the last CR and LF", whole.substr(0, whole.size() - 1), cut},
        {"LF lines, cut before the last line end", lf(whole).substr(0, lf(whole).size() - 1), cut},
        {"an earlier version's file cut inside its last line", fileWith(twelve).substr(0, fileWith(twelve).size() - 3),
         cut},
        {"37 printable bytes added", whole + printable37, cut},
        {"37 printable bytes added as a line", whole + printable37 + "\r\n", added},
        {"a line of fields added", whole + "x,y,z\r\n", added},
        {"a line added after blank lines", whole + "\r\n\r\nleft over\r\n", added},
        {"an earlier version's file (no line 14)", fileWith(twelve), nullptr},
        {"a file ending after line 8", fileWith(seven), nullptr},
        {"blank lines after the last entry", whole + "\r\n  \r\n\t\r\n", nullptr},
        {"an entry's line after the last entry", whole + entry("[SomethingNew..]", "x"), nullptr},
        {"trailing blanks after the last line end", whole + "   ", nullptr},
        {"LF lines", lf(whole), nullptr},
        {"CR lines", [&whole] {
             std::string t = whole;
             std::erase(t, '\n');
             return t;
         }(),
         nullptr},
    };
    const std::string bad = (dir_ / "RYN.INI.bad").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "RYN.INI.bad");
        put(c.text);
        if (c.reason) {
            ui_.ExpectMessage(std::string("RYN.INI file could not be read (") + c.reason + ").\rIt has been kept as " +
                                  bad + ".\rRYN will set default data.",
                              Answer::OK, true);
            Read();
            expectDefaults();
            EXPECT_EQ(get(), kDefaultFile);
            std::ifstream f(bad, std::ios::binary);
            std::stringstream kept;
            kept << f.rdbuf();
            EXPECT_EQ(kept.str(), c.text) << "kept as it was";
        } else {
            const std::size_t before = ui_.Messages().size();
            Read();
            EXPECT_EQ(ui_.Messages().size(), before) << "read silently";
            EXPECT_EQ(LastUsedFiles[1], "/p/one.ryn");
            EXPECT_EQ(UserNameLine1, "ACME Precious Engineers");
            EXPECT_EQ(UserNameLine2, "Site B");
            EXPECT_EQ(get(), c.text) << "reading writes nothing";
            EXPECT_FALSE(fs::exists(bad));
        }
    }
}

// In a file of the program's own, each value is found by its marker: a line
// with a missing comma, a blank line, a comment or an extra line costs at most
// its own value and never moves the others.
TEST_F(SettingsFile, AMalformedLineCostsOnlyItsOwnValue) {
    const std::vector<std::string> v = {"p1", "p2", "p3", "p4", "u1", "u2", "Courier", "0", "15", "3", "3", "3", "0"};
    std::string text = fileWith(v);
    // Line 3 loses its comma, a comment leads, a blank line and an extra line sit inside.
    text.replace(text.find("\"[LastUsedFile2.]\",\"p2\""), std::string("\"[LastUsedFile2.]\",\"p2\"").size(),
                 "\"[LastUsedFile2.]\" \"p2\"");
    text.insert(0, "; settings of TARQ Velmora\r\n");
    text.insert(text.find("\"[UserNameLine1.]"), "\r\n\"[Unknown.......]\",\"extra\"\r\n");
    put(text);
    Read();
    EXPECT_EQ(LastUsedFiles[1], "p1");
    EXPECT_EQ(LastUsedFiles[2], "") << "its own value only";
    EXPECT_EQ(LastUsedFiles[3], "p3");
    EXPECT_EQ(LastUsedFiles[4], "p4");
    EXPECT_EQ(UserNameLine1, "u1");
    EXPECT_EQ(UserNameLine2, "u2");
    EXPECT_EQ(PrinterFont, "Courier");
    EXPECT_EQ(LableBoldFlag, 0);
    EXPECT_EQ(LargeCrossForm, 0);
    EXPECT_TRUE(ui_.Messages().empty());
    // Written back as the program lays the file out.
    ASSERT_TRUE(Write());
    std::vector<std::string> back = v;
    back[1] = "";
    EXPECT_EQ(get(), fileWith(back));
}

// The settings file is the user's own: written private (0600) whatever mode
// an old one had, so a file left unreadable does not stay so.
TEST_F(SettingsFile, TheFileIsWrittenPrivate) {
    for (mode_t old : {0644, 0000}) {
        put(kDefaultFile);
        ::chmod(iniPath().c_str(), old);
        // Unreadable to anyone but the superuser: then kept aside with its message.
        if (::access(iniPath().c_str(), R_OK) != 0) ui_.ExpectMessage("RYN.INI file could not be read");
        Read();
        ASSERT_TRUE(Write()) << old;
        struct stat st {};
        ASSERT_EQ(::stat(iniPath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << old;
    }
}

TEST_F(SettingsFile, AQuoteInAUserLineDoesNotShiftTheFollowingEntries) {
    put(kDefaultFile);
    Read();
    UserNameLine1 = "Site \"North\", Block 7";
    UserNameLine2 = "He said \"ok\"";
    ASSERT_TRUE(Write());
    Read();
    EXPECT_EQ(UserNameLine1, "Site 'North', Block 7");
    EXPECT_EQ(UserNameLine2, "He said 'ok'");
    EXPECT_EQ(PrinterFont, "Arial");
    EXPECT_EQ(LableBoldFlag, -1);
    EXPECT_EQ(LargeCrossForm, 1);

    // A file written by hand, or by an older program, with quotes inside a value.
    put(fileWith({"", "", "", "", "He said \"hi, there\" today", "x\"y", "Courier", "-1", "15", "3", "3", "3", "0"}));
    Read();
    EXPECT_EQ(UserNameLine1, "He said \"hi, there\" today");
    EXPECT_EQ(UserNameLine2, "x\"y");
    EXPECT_EQ(PrinterFont, "Courier");
    EXPECT_EQ(LargeCrossForm, 0);
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(SettingsFile, UnquotedFieldsAndOtherLineEndsAreRead) {
    put("[TARQ RYN]\nm1,p1\nm2, P2 \rm3,\"p3\"  \nm4,p4\nm5,u1\nm6,u2\nm7,Font\nm8,-1\nm9,0\nm10,0\nm11,0\nm12,0\n");
    Read();
    EXPECT_EQ(LastUsedFiles[1], "p1");
    EXPECT_EQ(LastUsedFiles[2], "P2");
    EXPECT_EQ(LastUsedFiles[3], "p3");
    EXPECT_EQ(PrinterFont, "Font");
    EXPECT_EQ(LableBoldFlag, -1);
    EXPECT_EQ(LargeCrossForm, 1);
    EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(SettingsFile, AFailedWriteGivesOneMessageAndKeepsTheOldFile) {
    put(kDefaultFile);
    Read();
    UserNameLine1 = "changed";
    // The write fails part-way, for the superuser too: a file size limit of
    // 16 bytes (the signal it raises ignored, so write() reports EFBIG).
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    ui_.ExpectMessage(WriteError(iniPath(), "File too large"), Answer::OK, true);
    const bool written = Write();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(UserNameLine1, "changed");  // memory unaffected
    EXPECT_EQ(get(), kDefaultFile);
}

TEST_F(SettingsFile, MissingDataFolderGivesTheNotAvailableMessageThenOneWriteMessage) {
    DataFolder = (dir_ / "no" / "such" / "folder").string() + "/";
    ui_.ExpectMessage(kNotAvailable, Answer::OK, true);
    ui_.ExpectMessage(WriteError(DataFolder + "RYN.INI", "No such file or directory"), Answer::OK, true);
    Read();
    expectDefaults();
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

// Called directly, the reader opens no box: its messages come back in the
// order the user is to see them, with their buttons and icons.
TEST_F(SettingsFile, TheReaderReturnsItsMessagesInOrderAndOpensNoBox) {
    DataFolder = (dir_ / "no" / "such" / "folder").string() + "/";
    const Diagnostics said = ReadSettingsFile();
    EXPECT_TRUE(ui_.Messages().empty());
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], (Diagnostic{kNotAvailable, platform::Icon::None, platform::Buttons::OK, ""}));
    EXPECT_EQ(said[1], (Diagnostic{WriteError(DataFolder + "RYN.INI", "No such file or directory"),
                                   platform::Icon::None, platform::Buttons::OK, ""}));
    // An unreadable file: one message naming the copy kept aside.
    DataFolder = dir_.string() + "/";
    put("[TARQ");
    const Diagnostics bad = ReadSettingsFile();
    EXPECT_TRUE(ui_.Messages().empty());
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].text.rfind("RYN.INI file could not be read", 0), 0u) << bad[0].text;
    EXPECT_NE(bad[0].text.find((dir_ / "RYN.INI.bad").string()), std::string::npos) << bad[0].text;
}

TEST_F(SettingsFile, FileNameIsFoundWhateverItsCase) {
    std::ofstream(dir_ / "ryn.ini", std::ios::binary)
        << fileWith({"one", "", "", "", "", "", "Arial", "-1", "15", "3", "3", "3", "-1"});
    Read();
    EXPECT_EQ(LastUsedFiles[1], "one");
    EXPECT_TRUE(ui_.Messages().empty());
    ASSERT_TRUE(Write());
    EXPECT_FALSE(fs::exists(dir_ / "RYN.INI"));  // the existing file is replaced, not a second one made
}

TEST_F(SettingsFile, AWriteThatCannotReplaceTheTargetGivesOneMessageAndLeavesNoTemporaryFile) {
    // A folder in place of the file cannot be replaced, whoever runs the test.
    fs::create_directory(dir_ / "RYN.INI");
    ui_.ExpectMessage(WriteError(iniPath(), "it is not a regular file"), Answer::OK, true);
    EXPECT_FALSE(Write());
    EXPECT_EQ(ui_.Messages().size(), 1u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1);
}


// A line with a marker the program does not know, among the program's own
// lines, is passed over: it takes no entry's place, and the entry it stood
// before keeps its value (and so the file written back).
TEST_F(SettingsFile, AnUnknownMarkerAmongTheProgramsOwnTakesNoEntrysPlace) {
    const std::vector<std::string> v = {"p1", "p2", "p3", "p4", "u1", "u2", "Courier", "0", "15", "3", "3", "3", "0"};
    for (const char* before : {"[LastUsedFile3.]", "[LastUsedFile1.]", "[LargeCrossForm]"}) {
        std::string text = fileWith(v);
        text.insert(text.find(std::string("\"") + before), entry("[NoteToSelf....]", "note to self"));
        put(text);
        Read();
        EXPECT_EQ(LastUsedFiles[1], "p1") << before;
        EXPECT_EQ(LastUsedFiles[3], "p3") << before;
        EXPECT_EQ(PrinterFont, "Courier") << before;
        EXPECT_EQ(LargeCrossForm, 0) << before;
        ASSERT_TRUE(Write());
        EXPECT_EQ(get(), fileWith(v)) << before;
    }
    EXPECT_TRUE(ui_.Messages().empty());
}

// Unreadable files met one after another are all kept: the newest as
// RYN.INI.bad, the two before it as RYN.INI.bad.1 and .2; older ones go.
TEST_F(SettingsFile, UnreadableFilesAreKeptAsTheLastThreeBadCopies) {
    for (int n = 1; n <= 5; ++n) {
        put("unreadable " + std::to_string(n));
        ui_.ExpectMessage("RYN.INI file could not be read");
        Read();
    }
    auto text = [this](const std::string& name) {
        std::ifstream f(dir_ / name, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    EXPECT_EQ(text("RYN.INI.bad"), "unreadable 5");
    EXPECT_EQ(text("RYN.INI.bad.1"), "unreadable 4");
    EXPECT_EQ(text("RYN.INI.bad.2"), "unreadable 3");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"RYN.INI", "RYN.INI.bad", "RYN.INI.bad.1", "RYN.INI.bad.2"}));
    EXPECT_EQ(get(), kDefaultFile);
}

// An unreadable file that cannot be moved aside either (every copy's name is
// taken by a folder) is the only copy of the user's settings: the message says
// it was not kept, and neither the start-up nor a later write replaces it.
TEST_F(SettingsFile, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    for (const char* name : {"RYN.INI.bad", "RYN.INI.bad.1", "RYN.INI.bad.2"})
        fs::create_directories(dir_ / name / "taken");
    const std::string text = "[TARQ RYN]\nLastUsedFile1=/home/me/wall.ryn\nUserNameLine1=Me\n";
    put(text);
    ui_.ExpectMessage("RYN.INI file could not be read");
    Read();
    expectDefaults();
    const std::string said = ui_.Messages().back().text;
    EXPECT_NE(said.find("could not be moved aside"), std::string::npos) << said;
    EXPECT_EQ(said.find("has been kept"), std::string::npos) << said;
    EXPECT_EQ(get(), text) << "left as it was at start-up";

    Diagnostics later;
    UserNameLine1 = "Changed during the run";
    EXPECT_FALSE(WriteSettingsFile(later));
    EXPECT_TRUE(later.empty()) << "the start-up message has said so once";
    EXPECT_EQ(get(), text) << "left as it was at the end of the run";

    // A later start that reads a good file writes again.
    for (const char* name : {"RYN.INI.bad", "RYN.INI.bad.1", "RYN.INI.bad.2"}) fs::remove_all(dir_ / name);
    put(kDefaultFile);
    Read();
    UserNameLine1 = "Me";
    EXPECT_TRUE(WriteSettingsFile(later));
    EXPECT_NE(get().find("Me"), std::string::npos);
}

// A file holding something that is not text (control characters anywhere,
// a path or font name that is not UTF-8, binary garbage) is unreadable: kept
// aside with the message, and the defaults are used.
TEST_F(SettingsFile, ValuesThatAreNotTextMakeTheFileUnreadable) {
    const std::vector<std::string> good = {"/home/me/wall.ryn", "", "", "", "Me", "", "Arial", "-1",
                                           "15", "3", "3", "3", "-1"};
    std::vector<std::string> texts;
    for (auto [index, value] : std::vector<std::pair<int, std::string>>{
             {0, std::string("/home/me/\x01wall.ryn")},
             {1, std::string("/home/me/w\0all.ryn", 18)},
             {4, "Me\x1b[31m"},
             {5, "bell\x07"},
             {6, "Ari\x7f" "al"},
             {0, "/home/me/w\xff\xfe" "all.ryn"},  // not UTF-8
             {2, "/home/me/\xc3"},                // cut in the middle of a character
             {3, "/home/\xc0\xafme"},            // an overlong form
             {6, "Ari\xe9" "al"},                    // a single-byte accent
         }) {
        std::vector<std::string> v = good;
        v[std::size_t(index)] = value;
        texts.push_back(fileWith(v));
    }
    // 4 KB of binary garbage with commas and quotes enough to make out fields.
    std::string garbage = "[TARQ RYN]\r\n";
    std::uint32_t x = 12345;
    while (garbage.size() < 4096) {
        x = x * 1103515245u + 12345u;
        const char c = static_cast<char>((x >> 16) & 0xff);
        garbage += (x >> 8) % 7 == 0 ? ',' : ((x >> 8) % 11 == 0 ? '\n' : c);
    }
    texts.push_back(garbage);
    for (const std::string& t : texts) {
        put(t);
        ui_.ExpectMessage("RYN.INI file could not be read");
        Read();
        expectDefaults();
        EXPECT_EQ(get(), kDefaultFile);
    }
    // The same file with a path of plain UTF-8 text reads.
    std::vector<std::string> v = good;
    v[0] = "/home/m\xc3\xa9/wall \xe2\x82\xac.ryn";
    put(fileWith(v));
    Read();
    EXPECT_EQ(LastUsedFiles[1], v[0]);
    EXPECT_EQ(UserNameLine1, "Me");
    EXPECT_EQ(ui_.Messages().size(), texts.size());
}

namespace {

// Recent project paths survive the settings file letter for letter: file
// names are case-sensitive, and a lower-cased path names another file or none.
TEST(SettingsRecentPaths, KeepTheirLetterCase) {
    platform::testing::ScriptedBackend ui;
    const fs::path dir = fs::temp_directory_path() / ("tarq-settings-case-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Projects");
    const std::string keepDataFolder = DataFolder;
    DataFolder = dir.string() + "/";
    // Two files whose names differ only in case: each must stay reachable.
    const std::string upper = (dir / "Projects" / "Wall A.ryn").string();
    const std::string lower = (dir / "Projects" / "wall a.ryn").string();
    std::ofstream(upper) << "A";
    std::ofstream(lower) << "a";

    SetSettingsDefaults();
    LastUsedFiles = {"", upper, lower, "/Other/PLACE.RYN", ""};
    ASSERT_TRUE(Write());
    SetSettingsDefaults();
    Read();
    EXPECT_EQ(LastUsedFiles[1], upper);
    EXPECT_EQ(LastUsedFiles[2], lower);
    EXPECT_EQ(LastUsedFiles[3], "/Other/PLACE.RYN");
    EXPECT_EQ(LastUsedFiles[4], "");
    std::string first;
    std::ifstream(LastUsedFiles[1]) >> first;
    EXPECT_EQ(first, "A");  // the file that was listed, not its lower-case neighbour

    DataFolder = keepDataFolder;
    SetSettingsDefaults();
    fs::remove_all(dir);
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
