// The Qt page targets: the PDF printer's page and resolution, the pinned
// font, millimetres landing on the right preview pixels, preview pages kept in
// memory, and documents and bitmaps that cannot be written.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/appstate.h"
#include "model/records.h"
#include "model/settings.h"
#include "report/outputdevice.h"
#include "report/testdocument.h"
#include "report/ui/pagetargets.h"

namespace {

std::string Folder() {
    const std::string dir = std::string(TARQ_BUILD_DIR) + "/test-pagetargets/" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Devices {
    Devices() {
        SetSettingsDefaults();
        ResetOutputDevice();
    }
    ~Devices() {
        for (Integer d = DevicePrinter; d <= DeviceDxf; ++d) SetOutputTarget(d, nullptr);
        ResetOutputDevice();
    }
};

TEST(PageTargets, PdfPrinterPageResolutionAndFont) {
    Devices devices;
    const std::string dir = Folder();
    auto printer = PrinterTarget::ForPdf(dir + "/a.pdf");
    // A4 is 210 x 297 mm; 5 mm kept clear on every side leaves 200 x 287.
    EXPECT_NEAR(printer->PageWidth(), 200, 0.1);
    EXPECT_NEAR(printer->PageHeight(), 287, 0.1);
    EXPECT_EQ(printer->Printer().resolution(), PrinterTarget::kDotsPerInch);
    // Arial is drawn in Liberation Sans.
    EXPECT_EQ(QFontInfo(PageFont("Arial", 10, false)).family(), "Liberation Sans");

    // The fit on the real printer: more than 98 columns at the size kept,
    // not more at the size before it.
    SetOutputTarget(DevicePrinter, printer.get());
    OutputDevice = DevicePrinter;
    SetUpPage();
    EXPECT_GT(ColumnCount, 98);
    printer->SetFont(PrinterFont, ReportFontSize + 0.05, false);
    EXPECT_LE((200 - 18) / (printer->TextWidth("abcdefghklmn34567890") / 20), 98);
    EXPECT_GT(LinesPerPage, 50);
    printer->CancelDocument();
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.pdf"));
}

TEST(PageTargets, MillimetresLandOnThePreviewPixels) {
    Devices devices;
    // 400 x 574 pixels for 200 x 287 mm: 2 pixels to the millimetre.
    PreviewTarget preview(400, 574, 200, 287);
    SetOutputTarget(DeviceMainPreview, &preview);
    OutputDevice = DeviceMainPreview;
    SetPen(2);  // three pixels wide
    // From (0, 10) to (20, 10) on the page is (15, 13) to (35, 13) mm with the
    // margins: pixels x 30 to 70 on row 26.
    DrawLine(0, 10, 20, 10);
    const QImage& img = preview.Image();
    EXPECT_LT(qGray(img.pixel(50, 26)), 100);
    EXPECT_EQ(qGray(img.pixel(50, 40)), 255);  // 7 mm lower: untouched
    EXPECT_EQ(qGray(img.pixel(20, 26)), 255);  // left of the line's start
    EXPECT_EQ(qGray(img.pixel(80, 26)), 255);  // right of its end
}

TEST(PageTargets, PreviewPagesStayInMemory) {
    Devices devices;
    const std::string dir = Folder();
    auto printer = PrinterTarget::ForPdf(dir + "/unused.pdf");
    SetOutputTarget(DevicePrinter, printer.get());
    PreviewTarget preview(300, 430, printer->PageWidth(), printer->PageHeight());
    SetOutputTarget(DevicePreviewWindow, &preview);
    OutputDevice = DevicePreviewWindow;
    PrintTestDocument();
    preview.SavePageImage(PageCount);
    EXPECT_EQ(PageCount, 3);
    ASSERT_EQ(preview.Pages().size(), 3u);
    // Each page differs from the next, and none is blank.
    for (int p = 1; p <= 3; ++p) {
        const QImage* img = preview.PageImage(p);
        ASSERT_NE(img, nullptr);
        EXPECT_FALSE(img->isNull());
        if (p > 1) {
            EXPECT_NE(*img, *preview.PageImage(p - 1));
        }
    }
    // Nothing was written anywhere.
    printer->CancelDocument();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(PageTargets, DocumentsAndBitmapsThatCannotBeWritten) {
    Devices devices;
    const std::string dir = Folder();
    // A PDF in a folder that does not exist: the first page fails and no
    // file appears.
    auto printer = PrinterTarget::ForPdf(dir + "/missing/report.pdf");
    SetOutputTarget(DevicePrinter, printer.get());
    OutputDevice = DevicePrinter;
    EXPECT_THROW(PrintTestDocument(), OutputDeviceError);
    std::string error;
    EXPECT_FALSE(printer->EndDocument(error));
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));

    // A finished PDF takes its name only at the end of the document.
    const std::string pdf = dir + "/report.pdf";
    {
        std::ofstream old(pdf);
        old << "old";
    }
    auto good = PrinterTarget::ForPdf(pdf);
    SetOutputTarget(DevicePrinter, good.get());
    PrintTestDocument();
    EXPECT_EQ(ReadFile(pdf), "old");
    ASSERT_TRUE(good->EndDocument(error)) << error;
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");

    // A bitmap into a missing folder is refused; one in place of an old
    // file replaces it whole.
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    EXPECT_FALSE(SaveBitmapFile(img, dir + "/missing/a.bmp", error));
    ASSERT_TRUE(SaveBitmapFile(img, pdf, error)) << error;
    EXPECT_EQ(ReadFile(pdf).substr(0, 2), "BM");
}

// What the files say about themselves. A PDF names the project's title
// (the file's name when the project has none) and the program; the document
// information writes each as UTF-16 with its byte order mark. A bitmap of a
// page 200 x 287 mm drawn 976 x 1400 pixels is written at 976 / 0.200 =
// 4880 and 1400 / 0.287 = 4878.05 -> 4878 pixels a metre, so an image
// program opens it at the page's size (at 96 dpi, 3780 a metre, it would be
// 258 x 370 mm); with no page given it keeps the picture's own.
TEST(PageTargets, ExportsSayWhatTheyAre) {
    Devices devices;
    const std::string dir = Folder();
    auto utf16 = [](const std::string& ascii) {
        std::string out = "\xFE\xFF";
        for (char c : ascii) {
            out += '\0';
            out += c;
        }
        return out;
    };
    const struct {
        const char* mainTitle;
        const char* projectTitle;
        const char* title;
    } cases[] = {{"Quay wall at berth 4", "quay.ryn", "Quay wall at berth 4"},
                 {"", "untitled", "untitled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ProjectHeader.MainTitle = c.mainTitle;
        ProjectTitle = c.projectTitle;
        const std::string pdf = dir + "/report.pdf";
        auto printer = PrinterTarget::ForPdf(pdf);
        SetOutputTarget(DevicePrinter, printer.get());
        OutputDevice = DevicePrinter;
        PrintTestDocument();
        std::string error;
        ASSERT_TRUE(printer->EndDocument(error)) << error;
        const std::string bytes = ReadFile(pdf);
        EXPECT_NE(bytes.find("/Title (" + utf16(c.title) + ")"), std::string::npos);
        EXPECT_NE(bytes.find("/Creator (" + utf16("TARQ Velmora") + ")"), std::string::npos);
        SetOutputTarget(DevicePrinter, nullptr);
    }
    ProjectHeader.MainTitle = "";
    ProjectTitle = "untitled";

    QImage img(976, 1400, QImage::Format_RGB32);
    img.fill(Qt::white);
    auto perMetre = [](const std::string& bmp, std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bmp[at + static_cast<std::size_t>(k)]);
        return v;
    };
    std::string error;
    ASSERT_TRUE(SaveBitmapFile(img, dir + "/page.bmp", error, 200, 287)) << error;
    const std::string bmp = ReadFile(dir + "/page.bmp");
    ASSERT_GT(bmp.size(), 46u);
    EXPECT_EQ(perMetre(bmp, 38), 4880u);
    EXPECT_EQ(perMetre(bmp, 42), 4878u);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    ASSERT_TRUE(SaveBitmapFile(img, dir + "/own.bmp", error)) << error;
    const std::string own = ReadFile(dir + "/own.bmp");
    EXPECT_EQ(perMetre(own, 38), 3780u);
    EXPECT_EQ(perMetre(own, 42), 3780u);
}

}  // namespace
