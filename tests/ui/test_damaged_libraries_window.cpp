// The two libraries of the data folder, damaged before the window starts, as
// the user meets them: the start-up says so, the custom section editor says
// so again as it opens and keeps the file before its OK writes the list, and
// a soil copied to the library is written at once with the unread file kept.
// Pictures of the messages are kept under the build folder.
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "design/ui/customfrm.h"
#include "design/ui/wall_design_tab.h"
#include "input/soilsgrid.h"
#include "input/ui/geometry_tab.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "model/records_io.h"
#include "platform/qt/flexgrid.h"
#include "test_mainwindow_support.h"

namespace {

using platform::Answer;
using Bytes = std::vector<std::uint8_t>;

void Put(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
Bytes Get(const std::string& path) {
    Bytes b;
    std::string e;
    ReadWholeFile(path, b, e);
    return b;
}

class DamagedLibrariesWindow : public MainWindowTest {
protected:
    void TearDown() override {
        script->onMessage = nullptr;
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
        Catalogues.CustomLibrary = CustomLibraryRead{};
        MainWindowTest::TearDown();
    }
    // Each message box as the window shows it, kept as a picture named by
    // the words it holds.
    void KeepPicturesOfMessages(const std::vector<std::pair<std::string, std::string>>& names) {
        script->onMessage = [names](const std::string& text) {
            for (const auto& [words, name] : names) {
                if (text.find(words) == std::string::npos) continue;
                QMessageBox box;
                QString t = QString::fromStdString(text);
                t.replace('\r', '\n');
                box.setTextFormat(Qt::PlainText);
                box.setText(t);
                box.setWindowTitle("TARQ RYN");
                box.setIcon(QMessageBox::Warning);
                box.setStandardButtons(QMessageBox::Ok);
                box.show();
                QApplication::processEvents();
                const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
                std::filesystem::create_directories(dir);
                box.grab().save(QString::fromStdString(dir + "/" + name + ".png"));
            }
        };
    }
};

// Count -3 ahead of two whole records: nothing is taken from the file, and
// every step says so until OK keeps it as CustomSSP.LIB.bad and writes the
// one section added.
TEST_F(DamagedLibrariesWindow, TheCustomSectionEditorKeepsADamagedLibraryBeforeItsOK) {
    std::filesystem::create_directories(DataDir());
    const std::string lib = DataDir() + "CustomSSP.LIB";
    Bytes damaged = {0xFD, 0xFF};  // -3
    for (int i = 0; i < 2; ++i) {
        SheetPileSection s;
        s.Reference = "Mine " + std::to_string(i + 1);
        s.ShapeType = "U";
        s.Rolling = "H";
        BinaryWriter w;
        WriteCustomSectionRecord(w, ToCustomSectionRecord(s));
        damaged.insert(damaged.end(), w.bytes().begin(), w.bytes().end());
    }
    ASSERT_EQ(damaged.size(), 2u + 2 * 62u);
    Put(lib, damaged);
    KeepPicturesOfMessages({{"could not be read whole: it says it holds -3", "custom-library-damaged"},
                            {"has been kept as", "custom-library-kept"}});

    const std::string said = "The custom sheet pile library " + lib +
                             " could not be read whole: it says it holds -3 sections but holds 2 whole section "
                             "records.\rNo section was taken from it.\rThe file is kept as it is until the custom "
                             "sections are next saved; it is then kept as " +
                             lib + ".bad.";
    script->ExpectMessage("RYN.INI file not available.");
    script->ExpectMessage(said, Answer::OK, true);
    script->ExpectMessage("Cannot find soils library file (SOILS.LIB)");
    Start();
    EXPECT_EQ(CustomSheetPileCount, 0);
    {
        script->ExpectMessage(said, Answer::OK, true);
        CustomFrm dialog(window.get());
        EXPECT_EQ(dialog.CustomSSPList->count(), 0);
        dialog.AddClick();
        script->ExpectMessage("The custom sheet pile library that could not be read whole has been kept as " + lib +
                                  ".bad.\rThe new library holds the 1 section of this list.",
                              Answer::OK, true);
        dialog.OKBtn->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(script->Unmet().empty()) << Join(script->Unmet());
    EXPECT_EQ(Get(lib + ".bad"), damaged);
    const Bytes now = Get(DataDir() + "CustomSSP.lib");
    ASSERT_EQ(now.size(), 2u + 62u);
    EXPECT_EQ(std::string(now.begin() + 2, now.begin() + 10), "Custom 1");
    EXPECT_EQ(CustomSheetPileCount, 1);
    EXPECT_EQ(WallDesignTab().WallSSPList->item(0)->text().left(8).toStdString(), "Custom 1");
}

// A folder, a named pipe or a link that points nowhere under the custom
// library's name: the start-up says it cannot be read, in the words of a
// library that cannot be read, between the settings and the soils library;
// the window comes up (never waiting on the pipe) with no custom section,
// and the entry is left as it is.
TEST_F(DamagedLibrariesWindow, TheStartUpSaysWhatStandsUnderTheCustomLibrarysName) {
    ::alarm(120);  // a start that waited on the pipe would never return
    for (const char* kind : {"folder", "pipe", "broken link"}) {
        SCOPED_TRACE(kind);
        window.reset();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        const std::string lib = DataDir() + "CustomSSP.LIB";
        const std::string target = home + "/away/library";
        std::string reason = "not a regular file";
        if (std::string(kind) == "folder") {
            std::filesystem::create_directory(lib);
        } else if (std::string(kind) == "pipe") {
            ASSERT_EQ(::mkfifo(lib.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(target, lib);
            reason = "it is a link to " + target + ", which does not exist";
        }
        script->ExpectMessage("RYN.INI file not available.");
        script->ExpectMessage("The custom sheet pile library " + lib + " could not be read (" + reason +
                                  ").\rNone of its sections are in the section lists.\rThe file is kept as it is "
                                  "until the custom sections are next saved; it is then kept as " +
                                  lib + ".bad.",
                              Answer::OK, true);
        script->ExpectMessage("Cannot find soils library file (SOILS.LIB)");
        Start();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(script->Unmet().empty()) << Join(script->Unmet());
        EXPECT_EQ(CustomSheetPileCount, 0);
        EXPECT_EQ(WallDesignTab().WallSSPList->item(0)->text().left(5).toStdString(), "AU 14");
        const auto st = std::filesystem::symlink_status(lib);
        EXPECT_TRUE(std::filesystem::is_directory(st) || std::filesystem::is_fifo(st) ||
                    std::filesystem::is_symlink(st));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(DataDir() + "CustomSSP.lib")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(lib + ".bad")));
    }
    ::alarm(0);
}

// Three soils, the third cut to 50 bytes: two are read; the first soil copied
// to the library is written at once, the old file kept as Soils.Lib.bad.
TEST_F(DamagedLibrariesWindow, ASoilCopiedToADamagedLibraryIsWrittenAtOnceWithTheOldFileKept) {
    std::filesystem::create_directories(DataDir());
    const std::string lib = DataDir() + "Soils.Lib";
    BinaryWriter w;
    w.F32(6.08f);
    for (int i = 1; i <= 3; ++i) {
        SoilRecord s;
        SetNewSoilDefaults(s);
        s.Description = "Old " + std::to_string(i);
        s.ActivePhi = s.PassivePhi = 45.0f - 5 * i;
        WriteSoilBlock(w, s);
    }
    Bytes cut = w.bytes();
    cut.resize(4 + 2 * 99 + 50);
    Put(lib, cut);
    KeepPicturesOfMessages({{"incomplete soil record", "soils-library-damaged"},
                            {"has been kept as", "soils-library-kept"}});
    script->ExpectMessage("RYN.INI file not available.");
    script->ExpectMessage("the file ends with an incomplete soil record (50 of 99 bytes)");
    Start({}, 1400, 1000);
    ASSERT_EQ(LibraryCount, 2);

    ProjectHeader.SoilCount = 1;
    SetNewSoilDefaults(Soils[1]);
    Soils[1].Description = "New clay";
    Soils[1].ActivePhi = Soils[1].PassivePhi = 20;
    RefreshCurrentTab();
    GeometryTab().LibraryBtn->click();
    QApplication::processEvents();
    GeometryTab().SoilsGrid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    GeometryTab().SoilsGrid->SetRow(1);
    script->ExpectMessage("The soils library file " + lib +
                              " could not be read whole when the program started: it has been kept as " + lib +
                              ".bad.\rThe library file " + lib + " now holds the 3 soils of the library grid.",
                          Answer::OK, true);
    GeometryTab().SoilToLibraryBtn->click();
    QApplication::processEvents();
    EXPECT_TRUE(script->Unmet().empty()) << Join(script->Unmet());
    // On disk before the window closes.
    EXPECT_EQ(Get(lib + ".bad"), cut);
    const Bytes now = Get(lib);
    ASSERT_EQ(now.size(), 4u + 3 * 99u);
    EXPECT_EQ(std::string(now.begin() + 4 + 2 * 99 + 4, now.begin() + 4 + 2 * 99 + 12), "New clay");
    EXPECT_EQ(GeometryTab().LibraryGrid->Rows(), 4);
}

}  // namespace
