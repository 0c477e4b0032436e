// The custom sheet pile editor's rules: new sections, the property boxes'
// limits and rounding, and the list commands on the working copy.
#include <gtest/gtest.h>

#include "design/customsections.h"
#include "model/catalogues.h"
#include "platform/testing/scripted.h"

namespace {

constexpr const char* kAmended = "Data outside valid limits and has been amended";

class CustomSections : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = SheetPiles;
        savedCustom_ = CustomSheetPileCount;
        savedCount_ = SheetPileCount;
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
        LoadCustomSectionEditor();
    }
    void TearDown() override {
        EXPECT_TRUE(backend_.Unmet().empty());
        SheetPiles = saved_;
        CustomSheetPileCount = savedCustom_;
        SheetPileCount = savedCount_;
        LoadCustomSectionEditor();
    }
    platform::testing::ScriptedBackend backend_;
    std::vector<SheetPileSection> saved_;
    Integer savedCustom_ = 0, savedCount_ = 0;
};

TEST_F(CustomSections, ANewSectionHasTheStartingValues) {
    ASSERT_EQ(EditSectionCount(), 0);
    EXPECT_EQ(CustomAddSection(), 0);
    ASSERT_EQ(EditSectionCount(), 1);
    const SheetPileSection& s = EditSections[1];
    EXPECT_EQ(s.Reference.trimmed(), "Custom 1");
    EXPECT_EQ(s.ShapeType.str(), "U");
    EXPECT_EQ(s.Rolling.str(), "H");
    const char* shown[] = {"270", "450", "600", "20.0", "10.0", "300", "75.0", "3000", "0"};
    for (int b = 0; b < kCustomBoxCount; ++b) EXPECT_EQ(CustomBoxText(1, b), shown[b]) << b;
    // Deleting Custom 1 of two and adding again names the new one Custom 2.
    CustomAddSection();
    backend_.ExpectMessage("Current section data will be deleted!", platform::Answer::OK);
    EXPECT_EQ(CustomDeleteSection(0), 0);
    ASSERT_EQ(EditSectionCount(), 1);
    EXPECT_EQ(EditSections[1].Reference.trimmed(), "Custom 2");
    CustomAddSection();
    EXPECT_EQ(EditSections[2].Reference.trimmed(), "Custom 2");
}

TEST_F(CustomSections, BoxesAreAmendedAndRounded) {
    CustomAddSection();
    EditSectionIndex = 0;
    struct Case {
        int box;
        const char* typed;
        const char* width;  // the width of single box's text
        const char* shown;
        float stored;
        bool amended;
    } cases[] = {
        {5, "700", "600", "600", 600, true},     // flat of pan within the width
        {5, "1500", "2000", "1500", 1500, false},
        {7, "0", "600", "1", 1, true},           // an elastic modulus of 0 is 1
        {8, "0", "600", "0", 0, false},          // a plastic modulus of 0 stays
        {3, "12.25", "600", "12.2", 12.2f, false},  // halves to the even tenth
        {3, "12.35", "600", "12.4", 12.4f, false},
        {1, "450.5", "600", "450", 450, false},
        {0, "abc", "600", "100", 100, true},     // no number reads as 0
        {2, "2500", "600", "2000", 2000, true},
    };
    for (const Case& c : cases) {
        if (c.amended) backend_.ExpectMessage(kAmended);
        const int beeps = backend_.Beeps();
        EXPECT_EQ(CustomBoxLostFocus(c.box, c.typed, c.width), c.shown) << c.box << " " << c.typed;
        EXPECT_FLOAT_EQ(CustomBoxField(EditSections[1], c.box), c.stored) << c.box << " " << c.typed;
        EXPECT_EQ(backend_.Beeps() - beeps, c.amended ? 1 : 0) << c.box << " " << c.typed;
    }
    // References: cut to 20 characters, outer blanks dropped, anything accepted.
    CustomReferenceLostFocus("  A reference of 25 chars ");
    EXPECT_EQ(EditSections[1].Reference.str(), "A reference of 25 ch");
    CustomReferenceLostFocus("    ");
    EXPECT_EQ(EditSections[1].Reference.trimmed(), "");
    CustomShapeLostFocus(1);
    CustomRollingLostFocus(1);
    EXPECT_EQ(EditSections[1].ShapeType.str(), "Z");
    EXPECT_EQ(EditSections[1].Rolling.str(), "C");
}

TEST_F(CustomSections, ListCommands) {
    for (int i = 0; i < 3; ++i) CustomAddSection();
    // Up on the first and down on the last do nothing; a move keeps the
    // moved section selected.
    EXPECT_EQ(CustomMoveUp(0), 0);
    EXPECT_EQ(CustomMoveDown(2), 2);
    EXPECT_EQ(CustomMoveDown(0), 1);
    EXPECT_EQ(EditSections[2].Reference.trimmed(), "Custom 1");
    EXPECT_EQ(CustomMoveUp(1), 0);
    EXPECT_EQ(EditSections[1].Reference.trimmed(), "Custom 1");
    // Delete without a selection says so; Cancel keeps the section.
    backend_.ExpectMessage("No section selected - Click on steel list first");
    CustomDeleteSection(-1);
    backend_.ExpectMessage("Current section data will be deleted!", platform::Answer::Cancel);
    CustomDeleteSection(1);
    EXPECT_EQ(EditSectionCount(), 3);
}

}  // namespace
