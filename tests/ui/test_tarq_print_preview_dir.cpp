// The page driver's self test with --preview-dir as the README gives it: the
// folder named is made when it is not there, and one that cannot be made
// stops the test before any file is written, naming the folder and the
// system's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrint = std::string(TARQ_BUILD_DIR) + "/tarq-print";

TEST(TarqPrintPreviewDir, TheFolderIsMadeOrTheReasonSaid) {
    if (!fs::exists(kPrint)) GTEST_SKIP() << "no " << kPrint;
    const std::string work = std::string(TARQ_BUILD_DIR) + "/test-tarq-print-preview-dir";
    fs::remove_all(work);
    fs::create_directories(work + "/there");
    std::ofstream(work + "/plain-file") << "not a folder";

    struct Case {
        const char* dir;     // under the work folder
        int status;          // the driver's exit status
        const char* reason;  // in its message, when it fails
    };
    const Case cases[] = {
        {"previews", 0, nullptr},                          // not there: made
        {"new/deeper/previews", 0, nullptr},               // its parents too
        {"there", 0, nullptr},                             // already there
        {"plain-file/previews", 1, "Not a directory"},     // under a file: cannot be made
        {"plain-file", 1, "Not a directory"},              // a file, not a folder
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string dir = work + "/" + c.dir;
        const std::string pdf = work + "/test" + std::to_string(++n) + ".pdf";
        const shelltest::Output out = shelltest::Shell(
            "HOME=" + shelltest::Quote(work) + " XDG_DATA_HOME=" + shelltest::Quote(work + "/data") +
                " QT_QPA_PLATFORM=offscreen " + shelltest::Quote(kPrint) + " --selftest --pdf " +
                shelltest::Quote(pdf) + " --preview-dir " + shelltest::Quote(dir),
            shelltest::Stderr::Apart);
        EXPECT_EQ(out.status, c.status) << c.dir << "\n" << out.err;
        if (c.status == 0) {
            // The test document has three pages: one image each, no more.
            for (const char* page : {"image01.bmp", "image02.bmp", "image03.bmp"})
                EXPECT_GT(fs::file_size(dir + "/" + page), 0u) << c.dir << " " << page;
            EXPECT_FALSE(fs::exists(dir + "/image04.bmp")) << c.dir;
            EXPECT_TRUE(fs::exists(pdf)) << c.dir;
        } else {
            EXPECT_NE(out.err.find(dir), std::string::npos) << out.err;
            EXPECT_NE(out.err.find(c.reason), std::string::npos) << out.err;
            EXPECT_FALSE(fs::exists(pdf)) << c.dir << ": a file written before the failure";
        }
    }
    fs::remove_all(work);
}

}  // namespace
