// The PDF and brief printouts and the drivers' other files go through the one
// file writer: a document is written only when it is complete, a failed
// write keeps the old file and leaves nothing behind, read-only files,
// devices and pipes are refused, links are followed and permissions kept,
// and the file size limit makes a write fail instead of killing the program.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/settings.h"
#include "report/outputdevice.h"
#include "report/testdocument.h"
#include "report/ui/pagetargets.h"
#include "shell_run.h"

namespace fs = std::filesystem;
using shelltest::Quote;
using shelltest::Shell;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

class FileWriters : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsDefaults();
        ResetOutputDevice();
        dir_ = fs::path(TARQ_BUILD_DIR) / "test-file-writers" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        for (Integer d = DevicePrinter; d <= DeviceDxf; ++d) SetOutputTarget(d, nullptr);
        ResetOutputDevice();
        fs::remove_all(dir_);
    }
    // The names in the test folder: a temporary file left behind shows here.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Forms the three-page test document on a PDF printer for `path`.
    std::unique_ptr<PrinterTarget> Form(const fs::path& path) {
        auto printer = PrinterTarget::ForPdf(path.string());
        SetOutputTarget(DevicePrinter, printer.get());
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintTestDocument();
        return printer;
    }
    fs::path dir_;
};

// A finished document is recognised as whole; one cut short anywhere, or
// with a stretch lost in the middle, is not.
TEST_F(FileWriters, OnlyAWholePdfCountsAsComplete) {
    const fs::path pdf = dir_ / "whole.pdf";
    auto printer = Form(pdf);
    std::string error;
    ASSERT_TRUE(printer->EndDocument(error)) << error;
    const std::string bytes = ReadFile(pdf);
    auto complete = [](const std::string& b) {
        return PdfIsComplete(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    };
    ASSERT_TRUE(complete(bytes));
    for (double part : {0.0, 0.1, 0.5, 0.9, 0.99}) {
        const std::string cut = bytes.substr(0, static_cast<std::size_t>(bytes.size() * part));
        EXPECT_FALSE(complete(cut)) << part;
    }
    EXPECT_FALSE(complete(bytes.substr(0, bytes.size() - 7)));  // the end of the trailer
    // A stretch of the middle lost (a write that failed between two that
    // did not) shifts every later object.
    const std::size_t from = bytes.size() / 3, length = std::min<std::size_t>(4096, bytes.size() / 4);
    std::string shorter = bytes;
    shorter.erase(from, length);
    EXPECT_FALSE(complete(shorter));
    EXPECT_FALSE(complete("not a PDF at all"));
}

// Read-only files, pipes, folders and devices are refused before a page is
// formed, with the reason; nothing is changed and nothing left behind. A
// link is followed to its file, and the file keeps its permissions.
TEST_F(FileWriters, PdfTargetsAreCheckedLikeEveryOtherFile) {
    WriteText(dir_ / "readonly.pdf", "OLD");
    ::chmod((dir_ / "readonly.pdf").c_str(), 0444);
    ASSERT_EQ(::mkfifo((dir_ / "pipe.pdf").c_str(), 0644), 0);
    fs::create_directory(dir_ / "folder.pdf");
    const struct {
        std::string path;
        std::string reason;
    } refused[] = {
        {(dir_ / "readonly.pdf").string(), "the file is read-only"},
        {(dir_ / "pipe.pdf").string(), "it is not a regular file"},
        {(dir_ / "folder.pdf").string(), "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {(dir_ / "missing" / "report.pdf").string(), "No such file or directory"},
    };
    for (const auto& c : refused) {
        auto printer = PrinterTarget::ForPdf(c.path);
        EXPECT_EQ(printer->Refusal(), c.reason) << c.path;
        SetOutputTarget(DevicePrinter, printer.get());
        OutputDevice = DevicePrinter;
        EXPECT_THROW(PrintTestDocument(), OutputDeviceError) << c.path;
        std::string error;
        EXPECT_FALSE(printer->EndDocument(error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
        SetOutputTarget(DevicePrinter, nullptr);
    }
    EXPECT_EQ(ReadFile(dir_ / "readonly.pdf"), "OLD");
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.pdf"));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.pdf"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // Through a link: the link stays, its file takes the document and keeps
    // its mode.
    WriteText(dir_ / "real.pdf", "OLD");
    ::chmod((dir_ / "real.pdf").c_str(), 0640);
    fs::create_symlink("real.pdf", dir_ / "link.pdf");
    auto printer = Form(dir_ / "link.pdf");
    std::string error;
    ASSERT_TRUE(printer->EndDocument(error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.pdf"));
    EXPECT_EQ(ReadFile(dir_ / "real.pdf").substr(0, 5), "%PDF-");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "real.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.pdf", "link.pdf", "pipe.pdf", "readonly.pdf", "real.pdf"}));
}

// Past the file size limit the write fails with the system's reason: the old
// file is kept whole and no temporary file is left.
TEST_F(FileWriters, APdfPastTheFileSizeLimitKeepsTheOldFile) {
    const fs::path pdf = dir_ / "out.pdf";
    WriteText(pdf, "OLD");
    auto printer = Form(pdf);
    void (*keepSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit keep {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &keep), 0);
    struct rlimit small = keep;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = printer->EndDocument(error);
    ::setrlimit(RLIMIT_FSIZE, &keep);
    std::signal(SIGXFSZ, keepSignal);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadFile(pdf), "OLD");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
}

// The drivers: every file they write, under a file size limit, fails with
// "File too large" and a non-zero status, keeps the old file and leaves no
// temporary file; a save named after a pipe is refused, not made beside it.
class DriverWriters : public FileWriters {
protected:
    std::string Run(const std::string& tool, const std::string& args, int& status, const std::string& limit = "") {
        const std::string home = (dir_ / "home").string();
        fs::create_directories(home);
        shelltest::Output r = Shell("sh -c " +
                                    Quote((limit.empty() ? std::string() : "ulimit -f " + limit + "; ") +
                                          "XDG_DATA_HOME=" + home + " HOME=" + home + " exec " + tool + " " + args),
                                    shelltest::Stderr::Merge);
        status = r.status;
        return r.text;
    }
    // Quoting inside the single-quoted sh -c command: paths here have no quotes.
    static std::string P(const fs::path& p) { return "\"" + p.string() + "\""; }
    const std::string print_ = std::string(TARQ_BUILD_DIR) + "/tarq-print";
    const std::string analyse_ = std::string(TARQ_BUILD_DIR) + "/tarq-analyse";
    const std::string project_ = std::string(TARQ_SOURCE_DIR) + "/examples/propped-clay.ryn";
};

TEST_F(DriverWriters, EveryWriterFailsCleanlyAtTheFileSizeLimit) {
    if (!fs::exists(print_) || !fs::exists(analyse_)) GTEST_SKIP() << "the drivers are not built";
    const struct {
        std::string tool, option, name;
    } cases[] = {
        {print_, "--pdf", "out.pdf"},     {print_, "--brief", "out.pdf"},
        {print_, "--dxf section", "out.dxf"},     {print_, "--bmp section", "out.bmp"},
        {analyse_, "--save", "out.ryn"},  {analyse_, "--forces", "out.csv"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteText(dir_ / c.name, "OLD");
        int status = -1;
        // 1 KB: smaller than any of these files.
        const std::string out = Run(c.tool, P(project_) + " " + c.option + " " + P(dir_ / c.name), status, "1");
        EXPECT_NE(status, 0) << c.option << "\n" << out;
        EXPECT_NE(status, -1) << c.option << ": killed\n" << out;  // not ended by a signal
        EXPECT_NE(out.find("File too large"), std::string::npos) << c.option << "\n" << out;
        EXPECT_NE(out.find(c.name), std::string::npos) << c.option << ": the path is named\n" << out;
        EXPECT_EQ(ReadFile(dir_ / c.name), "OLD") << c.option;
        std::vector<std::string> names = Names();
        names.erase(std::remove(names.begin(), names.end(), "home"), names.end());
        EXPECT_EQ(names, std::vector<std::string>{c.name}) << c.option;
    }
}

TEST_F(DriverWriters, ASaveNamedAfterAPipeOrFolderIsRefusedNotMadeBesideIt) {
    if (!fs::exists(analyse_)) GTEST_SKIP() << "the driver is not built";
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0644), 0);
    fs::create_directory(dir_ / "folder");
    for (const std::string name : {"pipe", "folder"}) {
        int status = -1;
        const std::string out = Run(analyse_, P(project_) + " --save " + P(dir_ / name), status);
        EXPECT_EQ(status, 1) << name << "\n" << out;
        EXPECT_NE(out.find("it is not a regular file"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(dir_ / (name + ".ryn"))) << name;
    }
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
    // A plain new name still gets its ".ryn".
    int status = -1;
    const std::string out = Run(analyse_, P(project_) + " --save " + P(dir_ / "wall"), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "wall.ryn"));
}

// A full disk: the printer does not report it, the file writer does. Needs a
// private mount of a small memory file system (root, and mount namespaces).
TEST_F(DriverWriters, AFullDiskKeepsTheOldPdf) {
    if (!fs::exists(print_)) GTEST_SKIP() << "the driver is not built";
    if (::geteuid() != 0 || Shell("unshare -m --propagation private true", shelltest::Stderr::Discard).status != 0)
        GTEST_SKIP() << "no private mounts here (needs root and mount namespaces)";
    const fs::path disk = dir_ / "disk";
    fs::create_directories(disk);
    for (const std::string option : {"--pdf", "--brief"}) {
        const std::string home = (dir_ / "home").string();
        fs::create_directories(home);
        // 8 KB: a page for the old file and one more, too little for the document.
        const std::string script = "mount -t tmpfs -o size=8k tmpfs " + P(disk) + " && echo OLD > " +
                                   P(disk / "out.pdf") + " && HOME=" + home + " XDG_DATA_HOME=" + home + " " +
                                   print_ + " " + P(project_) + " " + option + " " + P(disk / "out.pdf") +
                                   "; echo status=$?; cat " + P(disk / "out.pdf") + "; ls -A " + P(disk);
        const shelltest::Output r =
            Shell("unshare -m --propagation private sh -c " + Quote(script), shelltest::Stderr::Merge);
        EXPECT_EQ(r.text.find("status=0"), std::string::npos) << option << "\n" << r.text;
        EXPECT_NE(r.text.find("No space left on device"), std::string::npos) << option << "\n" << r.text;
        // The old file's text, and no other name on the disk.
        EXPECT_NE(r.text.find("\nOLD\nout.pdf\n"), std::string::npos) << option << "\n" << r.text;
    }
}

}  // namespace
