// The soils library: the file "Soils.Lib" read and written (whole, empty,
// short, hostile and huge files, a write that fails), the library order, the
// grid's texts, and copying soils between the project and the library and
// deleting them.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "input/factoredsoils.h"
#include "input/soilslibrary.h"
#include "input/soilsgrid.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/records.h"
#include "model/records_io.h"
#include "platform/testing/scripted.h"

namespace fs = std::filesystem;

namespace {

// Starts from the new-soil defaults, which lie within the reader's limits, so a test spoils only
// the fields it sets afterwards. The two optional values are the first two keys of the library
// order.
SoilRecord NamedSoil(const std::string& name, Single passivePhi = 30, Single passiveC = 0) {
    SoilRecord s;
    SetNewSoilDefaults(s);
    s.Description = name;
    s.PassivePhi = passivePhi;
    s.PassiveCohesion = passiveC;
    return s;
}

// A library file's bytes: the version, then the records as given.
std::vector<std::uint8_t> LibraryFile(const std::vector<SoilRecord>& soils, float version = 6.08f) {
    // Each record adds 99 bytes to the 4 of the version, so two soils make 4 + 2 x 99 = 202 bytes.
    // Nothing is checked here, which lets the tests build files holding values the reader must
    // refuse.
    BinaryWriter w;
    w.F32(version);
    for (const SoilRecord& s : soils) WriteSoilBlock(w, s);
    return w.bytes();
}

// A failed read is reported with EXPECT, as the ASSERT macros cannot be used in a function that
// returns a value; the test then goes on with whatever bytes were read.
std::vector<std::uint8_t> BytesOf(const std::string& path) {
    std::vector<std::uint8_t> b;
    std::string e;
    EXPECT_TRUE(ReadWholeFile(path, b, e)) << e;
    return b;
}

// The library, the strata and the data folder are globals, so each test runs in a temporary folder
// of its own with the globals reset before and after it. A test writes a library file or fills the
// arrays, scripts the messages it expects, and then calls the function under test.
class SoilsLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the template must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/tarqlibXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        // The slash at the end is needed: Lib() and the paths under test join the file name
        // straight on to the folder.
        folder = std::string(tmpl) + "/";
        keepFolder = DataFolder;
        DataFolder = folder;
        ResetProgramState(ResetKind::ProgramStart);
        // Method 0 computes the earth pressure coefficients; the test of manual coefficients
        // changes it to 2 for itself.
        ProjectHeader.CoefficientMethod = 0;
        AnalysisOptions.InitialActiveSlope = 0;
        // Assigned afresh so that nothing an earlier test's reading or writing left in it carries
        // over.
        SoilsLibraryFile = SoilsLibraryState{};
    }
    void TearDown() override {
        // A scripted message that never came fails the test here, so a test need not check that
        // each one appeared. The condition keeps the first element from being read when the list
        // is empty.
        EXPECT_TRUE(script.Unmet().empty()) << (script.Unmet().empty() ? "" : script.Unmet()[0]);
        // An empty library still has one element: slot 0 is a filler and the soils count from 1,
        // so the size is the count plus one.
        SoilsLibrary.assign(1, SoilRecord{});
        LibraryCount = 0;
        LibraryModified = kFalse;
        ResetProgramState(ResetKind::ProgramStart);
        DataFolder = keepFolder;
        std::error_code ec;
        // One test takes the write permission off the folder. It must be back before the removal,
        // or the files inside could not be deleted if that test stopped early. The error code
        // keeps a failure from throwing.
        fs::permissions(folder, fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }
    std::string Lib() const { return folder + "Soils.Lib"; }
    void WriteLib(const std::vector<std::uint8_t>& bytes) const {
        // Truncating matters where a test writes several files in turn: a shorter one would
        // otherwise keep the tail of the longer one before it.
        std::ofstream f(Lib(), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The index counts from 1. Descriptions are padded to a fixed 15 characters, so they are
    // trimmed before they are compared.
    static std::string Name(int i) { return SoilsLibrary[static_cast<std::size_t>(i)].Description.trimmed(); }
    // Strata with their tops, top first.
    static void Strata(std::initializer_list<Single> tops) {
        int k = 0;
        for (Single t : tops) {
            SoilRecord s = NamedSoil("Stratum " + std::to_string(k + 1));
            s.TopLevel = t;
            // The increment comes before the store, so the first stratum goes into slot 1. Slots
            // past the last top given are left as they were; only the count tells which are in
            // use.
            Soils[static_cast<std::size_t>(++k)] = s;
        }
        ProjectHeader.SoilCount = static_cast<Integer>(k);
    }
    // Fills the array in the order given, without sorting it, loading the grid or touching
    // LibraryModified, so a test sees those effects only from the function it calls.
    static void Library(std::initializer_list<SoilRecord> soils) {
        SoilsLibrary.assign(1, SoilRecord{});
        for (const SoilRecord& s : soils) SoilsLibrary.push_back(s);
        LibraryCount = static_cast<Integer>(soils.size());
    }

    // Stands in for the user: it answers message boxes and keeps those shown. The tests pass true
    // as the third argument where they give the whole text; elsewhere they give a part of it.
    platform::testing::ScriptedBackend script;
    std::string folder, keepFolder;
};

// ---------------------------------------------------------------- reading

TEST_F(SoilsLibraryTest, FourPlus99NBytesGiveNSoilsInFileOrder) {
    // With n = 0 the file is its version alone, which is a valid empty library and not a short
    // file.
    for (int n : {0, 1, 3, 40}) {
        std::vector<SoilRecord> soils;
        for (int i = 1; i <= n; ++i) soils.push_back(NamedSoil("Soil " + std::to_string(i), 10.0f + i));
        const auto bytes = LibraryFile(soils);
        ASSERT_EQ(bytes.size(), 4u + 99u * static_cast<unsigned>(n));
        WriteLib(bytes);
        ReadSoilsLibrary();  // no message: a whole file, also of 4 bytes
        ASSERT_EQ(LibraryCount, n);
        ASSERT_EQ(SoilsLibrary.size(), static_cast<std::size_t>(n) + 1);
        // Not sorted on reading: ascending passive phi (11 to 50, within the
        // grid's limits) stays ascending.
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(Name(i), "Soil " + std::to_string(i));
            EXPECT_FLOAT_EQ(SoilsLibrary[static_cast<std::size_t>(i)].PassivePhi, 10.0f + i);
        }
        // The grid has one row above the soils, so soil i stands in row i and an empty library
        // still shows one row.
        EXPECT_EQ(LibraryGridShown.Rows, n + 1);
    }
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(SoilsLibraryTest, AnAllNulRecordIsDroppedWhereverItStandsAndTheVersionIsIgnored) {
    SoilRecord nul = NamedSoil("x");
    // Only the 15 description bytes are made nul; the other fields keep their defaults. The
    // description alone thus makes the reader drop the record.
    std::memset(nul.Description.data(), 0, 15);
    for (float version : {1.0f, 6.08f, 99.99f}) {
        // Empty records stand first, between and last, so the soils that follow must close up:
        // Clay moves from record 2 to slot 1, Sand from record 4 to slot 2.
        WriteLib(LibraryFile({nul, NamedSoil("Clay"), nul, NamedSoil("Sand"), nul}, version));
        ReadSoilsLibrary();
        ASSERT_EQ(LibraryCount, 2);
        EXPECT_EQ(Name(1), "Clay");
        EXPECT_EQ(Name(2), "Sand");
    }
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(SoilsLibraryTest, AMissingFileIsCreatedEmptyAtOnceSoTheMessageComesOnce) {
    script.ExpectMessage("Cannot find soils library file (SOILS.LIB)\rNew library will be created", platform::Answer::OK,
                         true);
    ReadSoilsLibrary();
    EXPECT_EQ(LibraryCount, 0);
    // The new library: the version only.
    const auto bytes = BytesOf(Lib());
    ASSERT_EQ(bytes.size(), 4u);
    float v = 0;
    std::memcpy(&v, bytes.data(), 4);
    EXPECT_FLOAT_EQ(v, 6.08f);
    // The next start finds it and says nothing.
    ReadSoilsLibrary();
    EXPECT_EQ(LibraryCount, 0);
    // The list holds the messages of both reads, so a count of one shows that the second read was
    // silent.
    EXPECT_EQ(script.Messages().size(), 1u);
}

TEST_F(SoilsLibraryTest, ALibraryNamedInCapitalsIsFound) {
    const auto bytes = LibraryFile({NamedSoil("Chalk")});
    // Written under the name in capitals, not through Lib(), so on a file system that tells case
    // apart the reader has to find it under another spelling. Were it missed, the count would be
    // 0.
    std::ofstream(folder + "SOILS.LIB", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ReadSoilsLibrary();
    ASSERT_EQ(LibraryCount, 1);
    EXPECT_EQ(Name(1), "Chalk");
}

TEST_F(SoilsLibraryTest, ShortFilesKeepTheWholeSoilsAndSayOnceWhatWasLeftOut) {
    struct Case {
        std::size_t cut;  // bytes cut from a file of two soils
        int soils;
        const char* says;
    };
    // The uncut file has 4 + 2 x 99 = 202 bytes. Cutting 49 leaves 153 = 4 + 99 + 50, one whole
    // soil and 50 bytes; cutting 98 leaves 104, one soil and 1 byte; cutting 197 leaves 5, the
    // version and 1 byte. The last two leave 3 and 0 bytes, less than a version.
    const Case cases[] = {
        {49, 1, "incomplete soil record (50 of 99 bytes)"},  // half of soil 2
        {98, 1, "incomplete soil record (1 of 99 bytes)"},
        {99 + 98, 0, "incomplete soil record (1 of 99 bytes)"},
        {99 + 99 + 1, 0, "too short to hold its 4-byte version number"},  // 3 bytes
        {99 + 99 + 4, 0, "too short to hold its 4-byte version number"},  // an empty file
    };
    for (const Case& c : cases) {
        auto bytes = LibraryFile({NamedSoil("Clay"), NamedSoil("Sand")});
        bytes.resize(bytes.size() - c.cut);
        WriteLib(bytes);
        script.ExpectMessage(c.says);
        ReadSoilsLibrary();
        EXPECT_EQ(LibraryCount, c.soils) << c.cut;
        EXPECT_EQ(script.Messages().back().icon, platform::Icon::Exclamation);
        // Reading never writes: the file stays as it was.
        EXPECT_EQ(BytesOf(Lib()), bytes);
    }
    // Messages pile up over the loop, so as many messages as cases means one for each file.
    EXPECT_EQ(script.Messages().size(), std::size(cases));
}

TEST_F(SoilsLibraryTest, SoilsWithValuesNotNumbersOrBeyondLimitsAreLeftOutWithOneMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each soil has a single bad value, each in a different field: not a number, infinite, finite
    // but too large, not a number with its sign turned, and negative. The good soils around them
    // show that the rest of the file is still read.
    SoilRecord a = NamedSoil("Nan bulk"), b = NamedSoil("Inf Ka"), c = NamedSoil("Phi 1000"),
               d = NamedSoil("Nan top"), e = NamedSoil("Negative C");
    a.BulkDensity = nan;
    b.Ka = inf;
    c.ActivePhi = 1000;
    d.TopLevel = -nan;
    e.PassiveCohesion = -5;
    WriteLib(LibraryFile({NamedSoil("Good 1"), a, b, c, d, e, NamedSoil("Good 2")}));
    // One message counts all the soils left out and names them in file order, not one message for
    // each.
    script.ExpectMessage("5 soils hold values that are not numbers or lie outside their limits: \"Nan bulk\", \"Inf Ka\", "
                         "\"Phi 1000\", \"Nan top\", \"Negative C\"");
    ReadSoilsLibrary();
    ASSERT_EQ(LibraryCount, 2);
    EXPECT_EQ(Name(1), "Good 1");
    EXPECT_EQ(Name(2), "Good 2");
    EXPECT_EQ(script.Messages().size(), 1u);

    // A file of nothing but 0xFF bytes: every number not a number.
    WriteLib(std::vector<std::uint8_t>(4 + 99 * 12, 0xFF));
    // Four 0xFF bytes read as a float are not a number. The descriptions are 0xFF too, not nul, so
    // these records are refused for their values and counted, not dropped silently as empty.
    script.ExpectMessage("12 soils hold values that are not numbers");
    ReadSoilsLibrary();
    EXPECT_EQ(LibraryCount, 0);
    EXPECT_EQ(LibraryGridShown.Rows, 1);
}

TEST_F(SoilsLibraryTest, ALibraryHoldsAtMost32767SoilsAndAHugeFileIsReadOnlyToThere) {
    // 32767 soils and three more.
    std::vector<SoilRecord> soils(32767 + 3, NamedSoil("Same"));
    // This vector counts from 0, so element 32766 is the 32767th soil, the last that fits, and
    // element 32767 is the first left out.
    soils[32766].Description = "Last kept";
    soils[32767].Description = "First dropped";
    WriteLib(LibraryFile(soils));
    script.ExpectMessage("3 soils after the first 32767, the most the library holds");
    ReadSoilsLibrary();
    ASSERT_EQ(LibraryCount, 32767);
    EXPECT_EQ(Name(32767), "Last kept");

    // A file of a gigabyte (sparse: zero bytes, so every record is empty)
    // is not read whole and gives no soil.
    {
        // Opening and closing the stream only empties the file; the resize below then lengthens it
        // with zero bytes, without a gigabyte being written.
        std::ofstream f(Lib(), std::ios::binary | std::ios::trunc);
    }
    fs::resize_file(Lib(), (1ull << 30) + 4 + 50);
    script.ExpectMessage("soils after the first 32767");
    ReadSoilsLibrary();
    EXPECT_EQ(LibraryCount, 0);
    // The records beyond the limit number 10845877 - 32767 = 10813110. They are counted though the
    // soils read are all empty, so the count must come from the size of the file and not from the
    // soils kept.
    const std::string said = script.Messages().back().text;
    // (2^30 + 50) / 99 = 10845877 whole records, 32767 of them read.
    EXPECT_NE(said.find(std::to_string(10845877 - 32767) + " soils after"), std::string::npos) << said;
}

TEST_F(SoilsLibraryTest, AFolderOfTheLibrarysNameIsNeitherReadNorReplaced) {
    fs::create_directory(Lib());
    // A folder does not count as a library file, so the reader first reports it missing and then
    // fails to create the new one. Two messages follow, and the folder must survive both.
    script.ExpectMessage("Cannot find soils library file (SOILS.LIB)");
    script.ExpectMessage("could not be created (it is not a regular file)");
    ReadSoilsLibrary();
    EXPECT_EQ(LibraryCount, 0);
    EXPECT_TRUE(fs::is_directory(Lib()));
}

TEST_F(SoilsLibraryTest, AnUnreadableFileSaysSoAndLeavesTheLibraryEmpty) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    WriteLib(LibraryFile({NamedSoil("Clay")}));
    ::chmod(Lib().c_str(), 0);
    // The spelling "ocurred" belongs to the program's text and must be matched as it stands. Lib()
    // names the file in full in the message.
    script.ExpectMessage("Unknown error ocurred during soils library file handling\rThe library file " + Lib() +
                         " could not be read");
    ReadSoilsLibrary();
    EXPECT_EQ(LibraryCount, 0);
}

// ---------------------------------------------------------------- writing

TEST_F(SoilsLibraryTest, TheLibraryIsWrittenFieldByFieldAndReadsBackTheSame) {
    // The fields set here get values that differ from one another, so a field written at another's
    // offset would show in the checks below.
    SoilRecord s = NamedSoil("Stiff clay", 24, 12.5f);
    s.TopLevel = -0.53f;
    s.BulkDensity = 19.5f;
    s.CiriaClass = 11;
    s.Spare = 7;
    // Sand, with passive phi 30, would sort ahead of Stiff clay with 24. It stays second in the
    // file and after reading, so neither saving nor reading sorts.
    Library({s, NamedSoil("Sand")});
    LibraryModified = kTrue;
    ASSERT_TRUE(SaveSoilsLibrary());
    EXPECT_EQ(LibraryCount, 0);  // emptied after writing
    const auto bytes = BytesOf(Lib());
    ASSERT_EQ(bytes.size(), 4u + 2 * 99u);
    // Offsets of the record layout: top level at 0, description at 4, bulk
    // density at 19, passive phi at 63, class at 95, spare at 97.
    auto f32 = [&](std::size_t at) {
        // Copied byte by byte because the floats are not aligned in the file: bulk density, for
        // one, starts at byte 4 + 19 = 23.
        float v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // The low byte comes first: class 11 is stored as the bytes 11 and 0.
    auto i16 = [&](std::size_t at) { return static_cast<int>(bytes[at] | (bytes[at + 1] << 8)); };
    EXPECT_FLOAT_EQ(f32(0), 6.08f);
    EXPECT_FLOAT_EQ(f32(4 + 0), -0.53f);
    // The description starts at byte 4 + 4 = 8 and fills all 15 characters, the ten of the name
    // and five spaces.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 8, 15), "Stiff clay     ");
    EXPECT_FLOAT_EQ(f32(4 + 19), 19.5f);
    EXPECT_FLOAT_EQ(f32(4 + 55), 12.5f);
    EXPECT_FLOAT_EQ(f32(4 + 63), 24);
    EXPECT_EQ(i16(4 + 95), 11);
    EXPECT_EQ(i16(4 + 97), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 4 + 99 + 4, 4), "Sand");

    ReadSoilsLibrary();
    ASSERT_EQ(LibraryCount, 2);
    EXPECT_FLOAT_EQ(SoilsLibrary[1].TopLevel, -0.53f);
    EXPECT_EQ(SoilsLibrary[1].Spare, 7);
    // Turning the library in memory back into bytes must give the file again, which also covers
    // the fields not checked one by one above.
    EXPECT_EQ(SoilsLibraryBytes(), bytes);
}

// The write that fails: a read-only library file (refused whoever runs the
// program) and a write that runs out of room half-way (a file size limit,
// which binds root as well). Either way the old file is left byte for byte
// and the message says so.
TEST_F(SoilsLibraryTest, AFailedWriteKeepsTheOldFileByteIdenticalAndSaysSo) {
    const auto old = LibraryFile({NamedSoil("Old 1"), NamedSoil("Old 2")});
    WriteLib(old);

    // A read-only file.
    ::chmod(Lib().c_str(), 0444);
    // Three new soils against two old ones, so that even a partial write would change the size of
    // the file as well as its contents.
    Library({NamedSoil("New 1"), NamedSoil("New 2"), NamedSoil("New 3")});
    script.ExpectMessage("Unknown error ocurred during soils library file handling");
    EXPECT_FALSE(SaveSoilsLibrary());
    EXPECT_NE(script.Messages().back().text.find("The library file " + Lib() + " is as it was before this run."),
              std::string::npos)
        << script.Messages().back().text;
    EXPECT_EQ(BytesOf(Lib()), old);
    ::chmod(Lib().c_str(), 0644);

    // No room for more than 250 bytes: the new library needs 4 + 3 x 99.
    Library({NamedSoil("New 1"), NamedSoil("New 2"), NamedSoil("New 3")});
    // The file is writable again by now, so only the size limit can make this second save fail.
    // The library is filled anew above, so the test does not lean on what the first failed save
    // left in memory.
    struct rlimit keep {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &keep), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error that the save can report.
    auto keepSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = keep;
    // 250 lies between the old file's 202 bytes and the new library's 301, so the write starts and
    // then breaks off. Only the soft limit is lowered, since raising it again up to the hard limit
    // needs no privilege.
    small.rlim_cur = 250;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    script.ExpectMessage("is as it was before this run");
    // The result is kept and checked only after the limit is lifted, because the limit binds every
    // file the process writes, a redirected test report included.
    const bool saved = SaveSoilsLibrary();
    ::setrlimit(RLIMIT_FSIZE, &keep);
    std::signal(SIGXFSZ, keepSignal);
    EXPECT_FALSE(saved);
    EXPECT_EQ(BytesOf(Lib()), old);
    // Nothing is left behind but the library.
    int files = 0;
    // Counts whatever is in the folder, so a partly written file left under any other name would
    // fail the test.
    for (const auto& e : fs::directory_iterator(folder)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SoilsLibraryTest, AFailedWriteInAReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root; the read-only file and the size "
                                          "limit of the test above make the write fail instead";
    const auto old = LibraryFile({NamedSoil("Old")});
    WriteLib(old);
    // The library file itself stays writable; what the folder now refuses is making, renaming or
    // removing a file in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    Library({NamedSoil("New")});
    script.ExpectMessage("is as it was before this run");
    EXPECT_FALSE(SaveSoilsLibrary());
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(BytesOf(Lib()), old);
}

TEST_F(SoilsLibraryTest, AFailedWriteWithNoOldFileSaysNoneWasWritten) {
    // A folder that was never made, so there is neither an old file nor a place for a new one.
    // Lib() still points into the real folder, which is why the message below spells out the path.
    // TearDown puts DataFolder back.
    DataFolder = folder + "gone/";
    Library({NamedSoil("New")});
    script.ExpectMessage("No library file was written to " + folder + "gone/Soils.Lib.");
    EXPECT_FALSE(SaveSoilsLibrary());
}

// ---------------------------------------------------------------- order and grid

TEST_F(SoilsLibraryTest, TheLibraryIsSortedByPassivePhiThenPassiveCThenActivePhiThenActiveC) {
    // Passive phi 35, 30, 35 with passive cohesion 0, 5, 10.
    Library({NamedSoil("A", 35, 0), NamedSoil("B", 30, 5), NamedSoil("C", 35, 10)});
    // Larger values come first, and phi outranks cohesion: B has more cohesion than A, 5 against
    // 0, yet stands last because its phi is 30 against 35.
    SortSoilsLibrary();
    EXPECT_EQ(Name(1), "C");  // (35, 10)
    EXPECT_EQ(Name(2), "A");  // (35, 0)
    EXPECT_EQ(Name(3), "B");  // (30, 5)

    // Equal passive values: active phi decides before active cohesion; soils
    // equal in all four keep their order.
    auto soil = [](const char* n, Single aPhi, Single aC) {
        SoilRecord s = NamedSoil(n, 30, 0);
        s.ActivePhi = aPhi;
        s.ActiveCohesion = aC;
        return s;
    };
    Library({soil("p", 25, 40), soil("q", 28, 0), soil("r", 25, 50), soil("s", 28, 0), soil("t", 25, 40)});
    SortSoilsLibrary();
    // q and s lead with phi 28 although their cohesion is 0. Of the three with phi 25, r comes
    // first with cohesion 50; p and t tie at 40 and keep their order, so the sort must be a stable
    // one.
    const char* expected[] = {"q", "s", "r", "p", "t"};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Name(i), expected[i - 1]) << i;
}

TEST_F(SoilsLibraryTest, TheGridShowsEachSoilByItsPatternsAndAnUnknownClassAsC) {
    SoilRecord s = NamedSoil("  Soft clay  ", 22.4f, 7.25f);
    s.BulkDensity = 17.26f;
    s.SaturatedDensity = 19;
    s.YoungsModulus = 12345.6f;
    s.YoungsModulusIncrease = 800;
    s.ActiveCohesion = 4.6f;
    s.ActiveCohesionIncrease = 1.26f;
    s.ActivePhi = 24.6f;
    s.ActiveWallFriction = 0.667f;
    s.PassiveCohesionIncrease = 2;
    s.PassiveWallFriction = 0.5f;
    // A class with no letter of its own. Loading the grid shows it as C and also writes 31 into
    // the record, so the load is not purely a display step.
    s.CiriaClass = 0;
    Library({s});
    LoadLibraryGrid();
    ASSERT_EQ(LibraryGridShown.Rows, 2);
    const auto& r = LibraryGridShown.Cells[1];
    // Each column rounds to its own number of decimals: 17.26 gives 17.3 with one, 0.667 gives
    // 0.67 with two, and 24.6 gives 25 with none. The spaces around the name are gone as well.
    const char* expected[14] = {"Soft clay", "17.3", "19.0", "12346", "800", "5", "1.3",
                                "25",        "0.67", "7",    "2.0",   "22",  "0.50", "C"};
    for (int c = 0; c < 14; ++c) EXPECT_EQ(r[static_cast<std::size_t>(c)], expected[c]) << c;
    // Stored back as 31 without marking the library changed.
    EXPECT_EQ(SoilsLibrary[1].CiriaClass, 31);
    EXPECT_EQ(LibraryModified, kFalse);
}

// ---------------------------------------------------------------- copy and delete

TEST_F(SoilsLibraryTest, CopyToLibraryTakesTheStratumOfTheRowInEveryView) {
    Strata({0, -3, -8});
    Soils[2].PassivePhi = 40;  // sorts first
    struct Case {
        Integer view;
        int row, stratum;
    };
    // With both sides shown each stratum takes two rows, so the stratum is (row + 1) / 2 in whole
    // numbers: rows 1 and 2 give 1, rows 3 and 4 give 2. With one side shown the row is the
    // stratum.
    const Case cases[] = {{sgvBoth, 1, 1}, {sgvBoth, 2, 1}, {sgvBoth, 3, 2}, {sgvBoth, 4, 2},
                          {sgvActive, 3, 3}, {sgvPassive, 2, 2}};
    for (const Case& c : cases) {
        // Emptied for each case so that slot 1 can only hold the soil just copied, and the mark is
        // cleared so that each copy must set it again.
        SoilsLibrary.assign(1, SoilRecord{});
        LibraryCount = 0;
        LibraryModified = kFalse;
        SoilsGridView = c.view;
        ASSERT_TRUE(CopySoilToLibrary(c.row));
        ASSERT_EQ(LibraryCount, 1);
        EXPECT_EQ(Name(1), "Stratum " + std::to_string(c.stratum)) << c.view << " " << c.row;
        EXPECT_EQ(LibraryModified, kTrue);
    }
    // Every field comes along, the top level included; the library is sorted
    // and the project is not marked modified.
    SoilsGridView = sgvBoth;
    // The last case left Stratum 2 in the library. Row 5 is stratum 3, (5 + 1) / 2, and goes in
    // twice, which makes three soils. Stratum 2 stays first with phi 40 against 30.
    ASSERT_TRUE(CopySoilToLibrary(5));
    ASSERT_TRUE(CopySoilToLibrary(5));  // no duplicate check
    EXPECT_EQ(LibraryCount, 3);
    EXPECT_EQ(Name(1), "Stratum 2");
    EXPECT_FLOAT_EQ(SoilsLibrary[2].TopLevel, -8);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(LibraryGridShown.Rows, 4);

    // Three strata fill rows 1 to 6, so 0 and 7 are the nearest rows outside them.
    for (int row : {0, 7, -1}) {
        script.ExpectMessage("Soil not selected in grid", platform::Answer::OK, true);
        EXPECT_FALSE(CopySoilToLibrary(row));
    }
    EXPECT_EQ(LibraryCount, 3);
}

TEST_F(SoilsLibraryTest, CopyToProjectInsertsByLevelAndRefusesADuplicateTop) {
    SoilRecord lib = NamedSoil("Library soil", 33);
    // A top level that no case uses: the inserted stratum must take the level answered at the
    // prompt, not the one stored in the library.
    lib.TopLevel = 99;
    struct Case {
        Single level;
        int place;  // 0: refused
        std::vector<std::string> order;
    };
    // Strata from 0 and -5.
    const Case cases[] = {
        {-2, 2, {"Stratum 1", "Library soil", "Stratum 2"}},
        {-5, 0, {"Stratum 1", "Stratum 2"}},
        {0, 0, {"Stratum 1", "Stratum 2"}},
        {-8, 3, {"Stratum 1", "Stratum 2", "Library soil"}},
        {2, 1, {"Library soil", "Stratum 1", "Stratum 2"}},
    };
    // The strata run downwards by top level. A level of -2 falls between 0 and -5 and takes place
    // 2, -8 goes last, and 2 goes first and moves both others down. The levels 0 and -5 are
    // already taken and are refused.
    for (const Case& c : cases) {
        ResetProgramState(ResetKind::ProgramStart);
        Strata({0, -5});
        Library({lib});
        if (c.place == 0)
            script.ExpectMessage("Duplicate Top Level\rUse different Value", platform::Answer::OK, true);
        // The callback plays the prompt: it returns nothing and leaves its answer in NewSoilLevel,
        // which the copy reads afterwards.
        const bool added = CopySoilToProject(1, 2, [&] { NewSoilLevel = c.level; });
        EXPECT_EQ(added, c.place != 0) << c.level;
        if (c.place == 0) {
            EXPECT_EQ(script.Messages().back().icon, platform::Icon::Exclamation);
        }
        ASSERT_EQ(ProjectHeader.SoilCount, static_cast<Integer>(c.order.size())) << c.level;
        for (std::size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(Soils[k + 1].Description.trimmed(), c.order[k]) << c.level;
        if (c.place) {
            EXPECT_FLOAT_EQ(Soils[static_cast<std::size_t>(c.place)].TopLevel, c.level);
            EXPECT_FLOAT_EQ(Soils[static_cast<std::size_t>(c.place)].PassivePhi, 33);
        }
        // Marked before the level was asked, also when nothing was inserted.
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_EQ(LibraryCount, 1);  // the library is not changed
        // The fill soil has a slot of its own in the same array, which moving the strata to make
        // room must not touch.
        EXPECT_EQ(Soils[kFillSoil].Description.trimmed(), "Granular Fill");
    }
}

TEST_F(SoilsLibraryTest, CopyToProjectNeedsALibraryRowAndAnAnsweredPrompt) {
    Strata({0});
    Library({NamedSoil("Only")});
    // With one soil in the library only row 1 is valid; 0 and 2 lie on either side of it.
    for (int row : {0, 2}) {
        script.ExpectMessage("Library soil must be selected in grid", platform::Answer::OK, true);
        bool asked = false;
        EXPECT_FALSE(CopySoilToProject(row, 2, [&] { asked = true; }));
        // The row is checked before the prompt, so a wrong row asks nothing and, as checked below,
        // leaves the project unmarked.
        EXPECT_FALSE(asked);
    }
    EXPECT_EQ(DataModified, kFalse);
    // -500 is the cancelled prompt.
    EXPECT_FALSE(CopySoilToProject(1, 2, [] { NewSoilLevel = kSoilLevelCancelled; }));
    EXPECT_EQ(ProjectHeader.SoilCount, 1);
}

TEST_F(SoilsLibraryTest, ATwentySixthStratumFromTheLibraryIsRefusedAndTheFillSoilKept) {
    std::vector<Single> tops;
    ResetProgramState(ResetKind::ProgramStart);
    for (int k = 1; k <= kMaxSoils; ++k) {
        Soils[static_cast<std::size_t>(k)] = NamedSoil("S" + std::to_string(k));
        Soils[static_cast<std::size_t>(k)].TopLevel = static_cast<Single>(-k);
    }
    ProjectHeader.SoilCount = kMaxSoils;
    const SoilRecord fill = Soils[kFillSoil];
    Library({NamedSoil("One more")});
    script.ExpectMessage("the most it can hold");
    // Level 5 lies above every stratum, the first of which starts at -1, so an insertion would
    // move all of them. S1 and S25 in their places and an unchanged fill soil show that the
    // refusal came before any move.
    EXPECT_FALSE(CopySoilToProject(1, 2, [] { NewSoilLevel = 5; }));
    EXPECT_EQ(ProjectHeader.SoilCount, kMaxSoils);
    EXPECT_EQ(Soils[1].Description.trimmed(), "S1");
    EXPECT_EQ(Soils[kMaxSoils].Description.trimmed(), "S25");
    EXPECT_EQ(Soils[kFillSoil].Description, fill.Description);
}

TEST_F(SoilsLibraryTest, UnderManualCoefficientsALibrarySoilKeepsItsStoredCoefficients) {
    Strata({0});
    SoilRecord lib = NamedSoil("Manual K");
    lib.Ka = 0.123f;
    lib.Kac = 0.456f;
    lib.Kp = 7.89f;
    lib.Kpc = 1.5f;
    Library({lib});
    ProjectHeader.CoefficientMethod = 2;
    // -4 lies below the only stratum at 0, so the soil lands in slot 2. The copy at -6 further
    // down lands in slot 3 in the same way.
    ASSERT_TRUE(CopySoilToProject(1, 2, [] { NewSoilLevel = -4; }));
    EXPECT_FLOAT_EQ(Soils[2].Ka, 0.123f);
    EXPECT_FLOAT_EQ(Soils[2].Kac, 0.456f);
    EXPECT_FLOAT_EQ(Soils[2].Kp, 7.89f);
    EXPECT_FLOAT_EQ(Soils[2].Kpc, 1.5f);
    // By Coulomb they are computed. No wall friction: Rankine's values,
    // active phi 35: tan^2(45 - 17.5) = 0.271; passive phi 30:
    // (1 + sin 30) / (1 - sin 30) = 3.
    ProjectHeader.CoefficientMethod = 0;
    ASSERT_TRUE(CopySoilToProject(1, 2, [] { NewSoilLevel = -6; }));
    EXPECT_NEAR(Soils[3].Ka, 0.271, 0.002);
    EXPECT_NEAR(Soils[3].Kp, 3.0, 0.01);
}

TEST_F(SoilsLibraryTest, DeleteActsOnTheGridThatLastHadTheFocus) {
    // No grid: the warning, and nothing asked.
    script.ExpectMessage("To delete a soil one of\rthe soil lists must be active", platform::Answer::OK, true);
    // The first number is the row of the project's grid, the second that of the library's;
    // SoilsGridFocus decides which of them counts. The callback may be null.
    DeleteSoil(1, 1, nullptr);
    EXPECT_EQ(script.Messages().back().icon, platform::Icon::Exclamation);

    // The project: rows 3 and 4 of the both-sides view are stratum 2.
    for (int row : {3, 4}) {
        Strata({0, -3, -8});
        SoilsGridFocus = 1;
        // Records the callback's calls in order: it must be called with true and then with false,
        // so that the highlight does not stay on.
        std::vector<bool> marks;
        script.ExpectMessage("Delete highlighted\rproject soil strata ?", platform::Answer::OK, true);
        DeleteSoil(row, 1, [&](bool on) { marks.push_back(on); });
        EXPECT_EQ(marks, (std::vector<bool>{true, false}));
        EXPECT_EQ(script.Messages().back().buttons, platform::Buttons::OKCancelDefaultCancel);
        EXPECT_EQ(script.Messages().back().icon, platform::Icon::Question);
        ASSERT_EQ(ProjectHeader.SoilCount, 2);
        EXPECT_EQ(Soils[1].Description.trimmed(), "Stratum 1");
        EXPECT_EQ(Soils[2].Description.trimmed(), "Stratum 3");
        EXPECT_EQ(Soils[3].Description.trimmed(), "");  // free again
        EXPECT_EQ(Soils[kFillSoil].Description.trimmed(), "Granular Fill");
        EXPECT_EQ(DataModified, kTrue);
        // A deletion uses up the focus, so a second click cannot delete the stratum that has moved
        // into the same row.
        EXPECT_EQ(SoilsGridFocus, 0);
        // Cleared so that the second time round the deletion has to set the mark itself.
        DataModified = kFalse;
    }
    // A second click without a grid clicked: the warning again.
    script.ExpectMessage("the soil lists must be active");
    DeleteSoil(1, 1, nullptr);

    // Cancel deletes nothing; a row showing no stratum deletes none.
    SoilsGridFocus = 1;
    script.ExpectMessage("project soil strata ?", platform::Answer::Cancel);
    DeleteSoil(1, 1, nullptr);
    EXPECT_EQ(ProjectHeader.SoilCount, 2);
    SoilsGridFocus = 1;
    script.ExpectMessage("project soil strata ?", platform::Answer::OK);
    script.ExpectMessage("Soil not selected in grid");
    // Two strata fill rows 1 to 4, so row 9 shows none. The question still comes first, and only
    // after OK is the row found to be empty.
    DeleteSoil(9, 1, nullptr);
    EXPECT_EQ(ProjectHeader.SoilCount, 2);
    EXPECT_EQ(Soils[2].Description.trimmed(), "Stratum 3");

    // The library: only the library changes, and its file at once.
    Library({NamedSoil("L1"), NamedSoil("L2"), NamedSoil("L3")});
    SoilsGridFocus = 2;
    script.ExpectMessage("The highlighted library soil\rwill be permanently deleted ?", platform::Answer::OK, true);
    // The focus is 2, so the second argument picks the soil, L2, and the project's row 1 is
    // ignored.
    DeleteSoil(1, 2, nullptr);
    EXPECT_EQ(script.Messages().back().buttons, platform::Buttons::OKCancelDefaultCancel);
    ASSERT_EQ(LibraryCount, 2);
    EXPECT_EQ(SoilsLibrary.size(), 3u);
    EXPECT_EQ(Name(1), "L1");
    EXPECT_EQ(Name(2), "L3");
    // The mark stays set although the file has just been written. Unlike SaveSoilsLibrary, the
    // deletion also keeps the library in memory.
    EXPECT_EQ(LibraryModified, kTrue);
    EXPECT_EQ(LibraryGridShown.Rows, 3);
    EXPECT_EQ(ProjectHeader.SoilCount, 2);
    const auto written = BytesOf(Lib());
    ASSERT_EQ(written.size(), 4u + 2 * 99u);
    // Descriptions at offset 4 of each 99-byte record.
    EXPECT_EQ(std::string(written.begin() + 4 + 4, written.begin() + 4 + 6), "L1");
    EXPECT_EQ(std::string(written.begin() + 4 + 99 + 4, written.begin() + 4 + 99 + 6), "L3");
}

TEST_F(SoilsLibraryTest, DeletingTheOnlyStratumLeavesNoneAndStillAnalyses) {
    Strata({0});
    SoilsGridFocus = 1;
    script.ExpectMessage("project soil strata ?", platform::Answer::OK);
    DeleteSoil(1, 0, nullptr);
    EXPECT_EQ(ProjectHeader.SoilCount, 0);
    // Deleting down to no strata must not fail; the warning text is where the missing soils are
    // reported.
    EXPECT_NE(AnalysisWarningLable.find("No soils data."), std::string::npos) << AnalysisWarningLable;
}

TEST_F(SoilsLibraryTest, TheGridFocusAndADropMarkOnlyWhatTheyShould) {
    // An empty library returns false, yet its grid still takes the focus. With a soil in it the
    // same call returns true.
    EXPECT_FALSE(LibraryGridGotFocus());
    EXPECT_EQ(SoilsGridFocus, 2);
    Library({NamedSoil("L1")});
    EXPECT_TRUE(LibraryGridGotFocus());
    // The drop marks the library as changed and leaves the project's own mark alone, although both
    // are flags of the same kind.
    LibraryGridDragDrop();
    EXPECT_EQ(LibraryModified, kTrue);
    EXPECT_EQ(DataModified, kFalse);
}

}  // namespace
