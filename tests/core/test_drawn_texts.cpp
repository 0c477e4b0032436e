// What the report pages and drawings hand to the device: no text carries
// the blanks that pad a stored name (soil descriptions, titles, references,
// section names, units), on the pages, in the brief printout and in the
// drawings; and a right-aligned heading that would run into the one before
// it on its line stands a blank clear of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "cofferdam/cofferdamdrawings.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"
#include "design/design.h"
#include "tiedwall/tiedchecks.h"

namespace fs = std::filesystem;

namespace {

using Kind = RecordedOp::Kind;

bool EndsInBlank(const std::string& t) { return !t.empty() && (t.back() == ' ' || t.back() == '\0'); }

// Every section of the report: the wall group, the slip circle sections,
// the tied wall pages and the cofferdam pages, for every analysed stage.
void SelectEverything() {
    ProjectHeaderRecord& h = ProjectHeader;
    for (Flag* f : {&h.PrintSelWallGroup, &h.PrintSelWallInput, &h.PrintSelStageDiagram, &h.PrintSelStageTable,
                    &h.PrintSelStageGraphs, &h.PrintSelEnvelope, &h.PrintSelWallDesign, &h.PrintSelCofferdamGroup,
                    &h.PrintSelCofferdamInput, &h.PrintSelFrameGraphs, &h.PrintSelFrameChecks,
                    &h.PrintSelCofferdamSection, &h.PrintSelCofferdamPlan, &h.PrintSelFrameLayouts})
        *f = kTrue;
    SlipInputRecord& s = SlipInput;
    for (Flag* f : {&s.PrintSlipCircles, &s.PrintGrid, &s.PrintStageData, &s.PrintCrossSection, &s.PrintResults,
                    &s.PrintSlices})
        *f = kTrue;
    TiedWallInputRecord& t = TiedWallInput;
    for (Flag* f : {&t.PrintTiedWall, &t.PrintInput, &t.PrintCalculations, &t.PrintSectionDrawing, &t.PrintPlanDrawing})
        *f = kTrue;
    for (int i = 1; i <= AnalysedStageCount; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = kTrue;
    for (int p = 1; p <= ProjectHeader.PropCount; ++p) Props[static_cast<std::size_t>(p)].PrintFrame = kTrue;
}

class DrawnTexts : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarq-drawn-texts-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir_ / "STEEL449.LIB");
        DataFolder = dir_.string() + "/";
        LoadSheetPileCatalogue();
        LoadUCCatalogue();
        LoadUBCatalogue();
        LoadTubeCatalogue();
        InstallCofferdamDrawings();
    }
    void TearDown() override {
        Drawings() = DrawingRoutines{};
        ResetProgramState(ResetKind::ProgramStart);
        DataFolder = savedData_;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The stored names of the project that its pages and drawings print:
    // the soils, the titles and references, the wall's and the anchor's
    // sections, the frames' sections, and the descriptions and units of the
    // design checks, without their padding.
    static std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        auto add = [&names](const std::string& n) {
            if (!n.empty()) names.push_back(n);
        };
        for (int j = 1; j <= ProjectHeader.SoilCount; ++j) add(Soils[static_cast<std::size_t>(j)].Description.trimmed());
        add(Soils[kFillSoil].Description.trimmed());
        for (const auto* f : {&ProjectHeader.ProjectRef, &ProjectHeader.AnalysisRef, &ProjectHeader.EngineerRef})
            add(f->trimmed());
        add(ProjectHeader.MainTitle.trimmed());
        add(ProjectHeader.SubTitle.trimmed());
        for (int k : {int(DesignInput.SheetPileIndex), int(TiedWallInput.AnchorPileSection)})
            if (k >= 1 && k < static_cast<int>(SheetPiles.size())) add(SheetPiles[static_cast<std::size_t>(k)].Reference.trimmed());
        if (DesignInput.KingPileIndex >= 1 && DesignInput.KingPileIndex < static_cast<int>(UCSections.size()))
            add(UCSections[static_cast<std::size_t>(DesignInput.KingPileIndex)].Name.trimmed());
        for (int p = 1; p <= ProjectHeader.PropCount; ++p) {
            const PropRecord& r = Props[static_cast<std::size_t>(p)];
            for (const auto* f : {&r.WalingUBName, &r.WalingUCName, &r.StrutTubeName, &r.StrutUBName, &r.StrutUCName})
                add(f->trimmed());
        }
        for (int i = 1; i <= DesignCheckCount; ++i) {
            add(DesignChecks[static_cast<std::size_t>(i)].Description.trimmed());
            add(DesignChecks[static_cast<std::size_t>(i)].Units.trimmed());
        }
        for (int i = 0; i < TiedCheckCount; ++i) {
            add(TiedChecks[static_cast<std::size_t>(i)].Description.trimmed());
            add(TiedChecks[static_cast<std::size_t>(i)].Units.trimmed());
        }
        return names;
    }

    // The texts on a recorder that end in a stored name followed by blanks,
    // each with the name of what was being drawn; every text goes to `all`.
    static void Padded(const RecordingTarget& t, const std::string& what, std::vector<std::string>& out,
                       std::set<std::string>& all) {
        const std::vector<std::string> names = StoredNames();
        for (const RecordedOp& o : t.ops) {
            if (o.kind != Kind::Text) continue;
            all.insert(o.text);
            if (!EndsInBlank(o.text)) continue;
            std::string shown = o.text;
            while (EndsInBlank(shown)) shown.pop_back();
            for (const std::string& n : names)
                if (shown.size() >= n.size() && shown.compare(shown.size() - n.size(), n.size(), n) == 0) {
                    out.push_back(what + ": \"" + o.text + "\"");
                    break;
                }
        }
    }

    const std::string savedData_ = DataFolder;
    fs::path dir_;
};

// Each example, its whole report, its brief printout and its three
// drawings: the soil names, titles and references they print are the
// stored ones without their padding.
TEST_F(DrawnTexts, NoTextCarriesTheBlanksThatPadAStoredName) {
    std::vector<std::string> padded;
    for (const char* example : {"cantilever-sand", "propped-clay", "braced-cofferdam"}) {
        SCOPED_TRACE(example);
        platform::testing::ScriptedBackend backend;
        RecordingDevices devices;
        ResetProgramState(ResetKind::ProgramStart);
        InstallCofferdamDrawings();
        ASSERT_TRUE(OpenProject(std::string(TARQ_SOURCE_DIR "/examples/") + example + ".ryn",
                                std::string(example) + ".ryn"));
        ASSERT_TRUE(IsCurrent(kWallResults));
        ASSERT_GT(AnalysedStageCount, 0);
        ASSERT_GT(ProjectHeader.SoilCount, 0);
        // A name shorter than its 15 characters is stored with blanks after
        // it: every example has one.
        int shortName = 0;
        for (int j = ProjectHeader.SoilCount; j >= 1; --j)
            if (EndsInBlank(Soils[static_cast<std::size_t>(j)].Description.str())) shortName = j;
        ASSERT_GT(shortName, 0);
        const std::string name = Soils[static_cast<std::size_t>(shortName)].Description.trimmed();
        ProjectHeader.ProjectRef = "REF 1";
        ProjectHeader.EngineerRef = "ENG";

        SelectEverything();
        std::set<std::string> texts;
        OutputDevice = DevicePrinter;
        AbortPrinting = kFalse;
        PrepareReport();
        PrintReport();
        ASSERT_NE(AbortPrinting, kTrue);
        Padded(devices.printer, std::string(example) + " report", padded, texts);
        // The soils are printed by name, and the stored reference whole.
        EXPECT_TRUE(texts.count(name)) << name;
        EXPECT_TRUE(texts.count("REF 1"));
        EXPECT_TRUE(texts.count("ENG"));

        devices.printer.ops.clear();
        ASSERT_TRUE(PrintBrief());
        Padded(devices.printer, std::string(example) + " brief", padded, texts);

        for (Integer kind : {Integer(-1), Integer(-2), Integer(1)}) {
            if (kind > ProjectHeader.PropCount) continue;
            devices.dxf.ops.clear();
            OutputDevice = DeviceDxf;
            DrawingKind = kind;
            PrepareDrawing();
            PrintDrawing();
            Padded(devices.dxf, std::string(example) + " drawing " + std::to_string(kind), padded, texts);
        }
    }
    std::string list;
    for (const std::string& p : padded) list += p + "\n";
    EXPECT_TRUE(padded.empty()) << padded.size() << " texts end in a blank:\n" << list;
}

// A right-aligned text keeps its column when a blank's width or more
// stands between it and the text before it; nearer, it moves right just so
// far that a blank's width does. The recorder measures 0.2 mm per point and
// character: at the fitted 9.25 points a character (and a blank) is 1.85 mm,
// as is a column.
TEST(HeadingsClearOfEachOther, ARightAlignedTextStandsABlankClearOfTheOneBefore) {
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    SetSettingsDefaults();
    OutputDevice = DevicePrinter;
    SetUpPage();
    const double c = 1.85;  // mm per character and per column
    ASSERT_NEAR(ColumnWidth, c, 1e-4);
    struct Case {
        Single column;
        const char* text;
        Single clearOf;  // mm from the left margin where the text before ends
        double right;    // where the text is to end
    } cases[] = {
        {61, "Moment", 53 * c, 61 * c},               // two blanks between: at its column
        {61, "Moment", 54 * c, 61 * c},               // exactly a blank: at its column
        {61, "Moment", 54.5f * c, 61.5 * c},          // half a blank short: half a column right
        {69, "Length", 64 * c, 71 * c},               // the one before ends a column into it
        {10, "", 50, 50},                             // nothing printed, nothing moved
        {45, "Angle", kLineStart, 45 * c},            // nothing before it on the line
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " at " + std::to_string(k.column));
        devices.printer.ops.clear();
        const Single end = PrintRightClearOf(k.column, 20, k.text, k.clearOf);
        EXPECT_NEAR(end, k.right, 1e-3);
        const std::vector<RecordedOp> texts = devices.printer.OfKind(Kind::Text);
        if (*k.text == '\0') {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        // The recorder keeps the left end, margin included.
        const double width = 0.2 * 9.25 * std::string(k.text).size();
        EXPECT_NEAR(texts[0].x1, LeftMargin + k.right - width, 1e-3);
        EXPECT_EQ(texts[0].text, k.text);
    }
}

}  // namespace
