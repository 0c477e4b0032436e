// The custom sheet pile section editor on the main window, offscreen: the
// library it writes, reading it back, Cancel, a damaged library, and the
// wall keeping its section when the list changes.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <cstring>
#include <fstream>

#include "analysis/projectload.h"
#include "mainwindow/diagnosticboxes.h"
#include "core/test_options_fixture.h"
#include "design/customsections.h"
#include "design/design.h"
#include "design/ui/customfrm.h"
#include "design/ui/wall_design_tab.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "test_mainwindow_support.h"
#include "tiedwall/ui/tied_tab.h"

namespace {

class CustomFrmTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }
    void TearDown() override {
        // The next window test starts without custom sections.
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
        MainWindowTest::TearDown();
    }
    void StartCantilever() {
        const std::string path = home + "/cantilever.ryn";
        optionsfixture::MakeCantileverProject();
        DesignInput.SheetPileName = "AU 16";
        DesignInput.SheetPileIndex = 2;
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path);
        window->MainTabs->setCurrentIndex(tabWallDesign);
        QApplication::processEvents();
    }
    std::string LibraryPath() const { return DataDir() + "CustomSSP.lib"; }
    std::vector<std::uint8_t> LibraryBytes() const {
        std::vector<std::uint8_t> bytes;
        std::string error;
        ReadWholeFile(LibraryPath(), bytes, error);
        return bytes;
    }
    static QString FirstItem() { return WallDesignTab().WallSSPList->item(0)->text(); }
};

TEST_F(CustomFrmTest, TwoSectionsWriteTheLibraryAndComeFirst) {
    StartCantilever();
    const int catalogueItems = WallDesignTab().WallSSPList->count();
    {
        CustomFrm dialog(window.get());
        EXPECT_EQ(dialog.CustomSSPList->count(), 0);
        dialog.AddClick();
        dialog.AddClick();
        ASSERT_EQ(dialog.CustomSSPList->count(), 2);
        EXPECT_EQ(dialog.CustomSSPList->currentRow(), 1);
        EXPECT_EQ(dialog.SSPReferenceBox->text().toStdString(), "Custom 2");
        // The second section gets its own name and a Z shape.
        dialog.PropertyGotFocus();
        dialog.SSPReferenceBox->setText("  My Z pile ");
        dialog.ReferenceLostFocus();
        dialog.SSPTypeList->setCurrentIndex(1);
        dialog.TypeLostFocus();
        dialog.CustomSSPBox[7]->setText("2500");
        dialog.BoxLostFocus(7);
        EXPECT_EQ(dialog.CustomSSPList->item(1)->text().toStdString(), "My Z pile");
        dialog.show();
        QApplication::processEvents();
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        dialog.grab().save(QString::fromStdString(dir + "/custom_sections.png"));
        dialog.OKClick();
    }
    // The count, then 62-byte records: 2 + 2 x 62 = 126 bytes.
    const std::vector<std::uint8_t> bytes = LibraryBytes();
    ASSERT_EQ(bytes.size(), 126u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 22), "Custom 1            ");
    EXPECT_EQ(bytes[22], 'U');
    EXPECT_EQ(bytes[23], 'H');
    // 270 as a little-endian single: 0x43870000.
    EXPECT_EQ(bytes[24], 0x00);
    EXPECT_EQ(bytes[25], 0x00);
    EXPECT_EQ(bytes[26], 0x87);
    EXPECT_EQ(bytes[27], 0x43);
    EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 84), "My Z pile           ");
    EXPECT_EQ(bytes[84], 'Z');

    // Read back at the head of the lists; the wall keeps AU 16, now entry 4.
    EXPECT_EQ(CustomSheetPileCount, 2);
    EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "My Z pile");
    EXPECT_FLOAT_EQ(SheetPiles[2].ElasticModulus, 2500);
    EXPECT_EQ(WallDesignTab().WallSSPList->count(), catalogueItems + 2);
    // A new section's values (a 20 mm flange 300 mm wide and a 10 mm web on
    // a 600 mm pile, 75 kg/m2) need more steel than that weight holds: the
    // lists mark them until the user gives the section's own values.
    EXPECT_EQ(FirstItem().toStdString(), "Custom 1 *       (75.0Kg/m2)");
    EXPECT_EQ(TiedWallTab().TiedSSPList->itemText(1).toStdString(), "My Z pile *      (75.0Kg/m2)");
    EXPECT_EQ(DesignInput.SheetPileIndex, 4);
    EXPECT_EQ(WallDesignTab().WallSSPList->currentRow(), 3);

    // Opened again, the editor shows the library's sections.
    {
        CustomFrm dialog(window.get());
        ASSERT_EQ(dialog.CustomSSPList->count(), 2);
        EXPECT_EQ(dialog.SSPReferenceBox->text().toStdString(), "Custom 1");
        dialog.CustomSSPList->setCurrentRow(1);
        dialog.ListClick();
        EXPECT_EQ(dialog.SSPTypeList->currentIndex(), 1);
        EXPECT_EQ(dialog.CustomSSPBox[7]->text().toStdString(), "2500");
        dialog.close();  // the close box asks nothing
    }
    EXPECT_EQ(CustomSheetPileCount, 2);
}

TEST_F(CustomFrmTest, CancelChangesNothing) {
    StartCantilever();
    const QString first = FirstItem();
    const int items = WallDesignTab().WallSSPList->count();
    {
        CustomFrm dialog(window.get());
        dialog.AddClick();
        dialog.AddClick();
        script->ExpectMessage("All changes to custom sections will be lost!", platform::Answer::Cancel);
        dialog.CancelClick();  // stays open
        EXPECT_EQ(dialog.result(), 0);
        script->ExpectMessage("All changes to custom sections will be lost!", platform::Answer::OK);
        dialog.CancelClick();
    }
    EXPECT_FALSE(std::filesystem::exists(LibraryPath()));
    EXPECT_EQ(CustomSheetPileCount, 0);
    EXPECT_EQ(WallDesignTab().WallSSPList->count(), items);
    EXPECT_EQ(FirstItem(), first);
    EXPECT_EQ(DesignInput.SheetPileIndex, 2);
}

TEST_F(CustomFrmTest, ADamagedLibraryLoadsWhatItCanAndSaysSo) {
    StartCantilever();
    std::filesystem::create_directories(DataDir());
    // A count of -5: no sections.
    {
        std::ofstream f(DataDir() + "CUSTOMSSP.LIB", std::ios::binary);
        const char count[2] = {static_cast<char>(0xFB), static_cast<char>(0xFF)};
        f.write(count, 2);
    }
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    EXPECT_EQ(CustomSheetPileCount, 0);
    {
        script->ExpectMessage("says it holds -5 sections");
        CustomFrm dialog(window.get());
        EXPECT_EQ(dialog.CustomSSPList->count(), 0);
        dialog.close();
    }
    // A count of 3 with one and a half records: the whole one is used; a
    // section of zero depth is kept but not designed.
    {
        SheetPileSection s;
        s.Reference = "Half kept";
        s.ShapeType = "U";
        s.Rolling = "H";
        s.DefaultYield = 355;
        s.WidthOfSingle = 600;
        s.FlangeThickness = 10;
        s.WebThickness = 9;
        s.FlatOfPan = 300;
        s.Weight = 80;
        s.ElasticModulus = 1500;
        std::vector<std::uint8_t> bytes = EncodeCustomSectionLibrary({s, s});
        bytes[0] = 3;
        bytes.resize(2 + 62 + 31);
        std::ofstream f(DataDir() + "CUSTOMSSP.LIB", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Reading names the section that cannot be used, here and when the
    // editor closes.
    const std::string leftOut = "left out of the design until corrected there: \"Half kept\"";
    script->ExpectMessage("holds 1 whole section records and part of another.\rOnly its first section was taken.");
    script->ExpectMessage(leftOut);
    ShowDiagnostics(ReadCustomSectionFile());  // as at start-up
    LoadSheetPileCatalogue();
    ASSERT_EQ(CustomSheetPileCount, 1);
    {
        script->ExpectMessage("holds 1 whole section records and part of another");
        CustomFrm dialog(window.get());
        EXPECT_EQ(dialog.CustomSSPList->count(), 1);
        EXPECT_NE(CustomLibraryProblems().find("\"Half kept\" has unusable values (depth of pair"), std::string::npos)
            << CustomLibraryProblems();
        // Closing reads the library again: only what the editor did not say
        // as it opened is said again.
        script->ExpectMessage(leftOut);
        dialog.close();
    }
    // Designing with it refuses as the read said, never a division by zero.
    DesignInput.WallType = 0;
    DesignInput.SheetPileIndex = 1;
    DesignInput.SheetPileName = "Half kept";
    EXPECT_FALSE(DesignWall().ok);
    EXPECT_EQ(DesignCheckCount, 0);
    ASSERT_FALSE(DesignMessages.empty());
    EXPECT_NE(DesignMessages[0].find("\"Half kept\" has values outside the limits of the custom section editor "
                                     "(depth of pair"),
              std::string::npos)
        << DesignMessages[0];
    EXPECT_NE(DesignMessages[0].find("it is left out of the design until they are corrected there."),
              std::string::npos);
}

TEST_F(CustomFrmTest, AWallSectionThatIsGoneIsReported) {
    StartCantilever();
    {
        CustomFrm dialog(window.get());
        dialog.AddClick();
        dialog.OKClick();
    }
    // Choose the custom section for the wall, then delete it.
    emit WallDesignTab().WallSSPList->itemClicked(WallDesignTab().WallSSPList->item(0));
    QApplication::processEvents();
    ASSERT_EQ(DesignInput.SheetPileName.trimmed(), "Custom 1");
    {
        CustomFrm dialog(window.get());
        script->ExpectMessage("Current section data will be deleted!", platform::Answer::OK);
        dialog.DeleteClick();
        dialog.OKClick();
    }
    EXPECT_EQ(CustomSheetPileCount, 0);
    const std::string shown = WallDesignTab().DesignMessageLable->text().toStdString();
    EXPECT_NE(shown.find("\"Custom 1\" is not in the section list"), std::string::npos) << shown;
}

// A project saved with AU 14 as the examples used to save it, by its place
// in the list alone: read, it is named AU 14; a custom section added in the
// editor then comes first in the list, yet the wall keeps AU 14, and saved
// and opened again it still designs AU 14 (elastic modulus 1405 cm3/m,
// class 3 at fy 355), not the custom section (3000 cm3/m).
TEST_F(CustomFrmTest, AProjectSavedWithoutASectionNameKeepsItsSection) {
    const std::string path = home + "/numbered.ryn";
    optionsfixture::MakeCantileverProject();
    DesignInput.SheetPileName = "";
    DesignInput.SheetPileIndex = 1;
    DesignInput.DesignCode = 1;
    DesignInput.SteelYield = 355;
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
    Start(path);
    window->MainTabs->setCurrentIndex(tabWallDesign);
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.SheetPileName.trimmed(), "AU 14");
    EXPECT_EQ(DesignInput.SheetPileIndex, 1);

    {
        CustomFrm dialog(window.get());
        dialog.AddClick();
        dialog.PropertyGotFocus();
        dialog.CustomSSPBox[7]->setText("3000");
        dialog.BoxLostFocus(7);
        dialog.OKClick();
    }
    ASSERT_EQ(CustomSheetPileCount, 1);
    ASSERT_FLOAT_EQ(SheetPiles[1].ElasticModulus, 3000);
    EXPECT_EQ(DesignInput.SheetPileIndex, 2);
    EXPECT_EQ(WallDesignTab().WallSSPList->currentRow(), 1);
    const auto designsAu14 = [] {
        DesignWall();
        ASSERT_GE(DesignCheckCount, 3);
        EXPECT_FLOAT_EQ(DesignChecks[1].Provided, 3);
        EXPECT_FLOAT_EQ(DesignChecks[3].Provided, 1405);
        EXPECT_TRUE(DesignMessages.empty());
    };
    designsAu14();

    // Saved and opened again with the custom section still first.
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::NewProject);
    ASSERT_TRUE(OpenProject(path, "numbered.ryn"));
    QApplication::processEvents();
    EXPECT_EQ(DesignInput.SheetPileName.trimmed(), "AU 14");
    EXPECT_EQ(DesignInput.SheetPileIndex, 2);
    designsAu14();
}

}  // namespace
