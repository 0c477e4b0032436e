#include "report/testdocument.h"

#include "model/format.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/canvas.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"

const std::string kTestDocumentAwkwardText = "Clay \xE2\x80\x93 firm, grey (\xC3\xBC\xC3\xA9)\r\nwith flints";

namespace {

void Title(const std::string& text, const std::string& second) {
    if (LableBoldFlag == -1) BoldOn();
    PrintText(0, 12, text);
    if (!second.empty()) PrintText(0, 13, second);
    if (LableBoldFlag == -1) BoldOff();
}

// The frame of every test page: a box over the first nine lines with the
// page's name in it.
void Frame(int page, const std::string& name) {
    NewPage();
    DrawRuleBox(0, 0.35f, 180, 9.35f);
    DrawRule(120, 0.35f, 120, 9.35f);
    PrintText(1, 2, "TARQ Velmora output test");
    PrintTextAtPoint("Page " + std::to_string(page) + " of " + std::to_string(kTestDocumentPages) + ": " + name);
    PrintTextAtX(122, 2, "Page No");
    PrintTextAtX(141, 2, std::to_string(page));
}

void TextPage() {
    Frame(1, "text grid");
    Title("Columns and lines", "");
    for (int c = 0; c <= 90; c += 10) PrintText(static_cast<Single>(c), 14, std::to_string(c));
    DrawRule(0, 14, 180, 14);

    // One vertical guide at 90 mm and a text in each alignment against it.
    DrawLine(90, (15 - 1) * LineHeight, 90, 18 * LineHeight);
    TextAlign = 0;
    PrintTextAtX(90, 16, "Left edge at 90 mm");
    TextAlign = 0.5f;
    PrintTextAtX(90, 17, "Centred on 90 mm");
    TextAlign = 1;
    PrintTextAtX(90, 18, "Right edge at 90 mm");
    TextAlign = 0;

    BoldOn();
    PrintText(0, 20, "A bold heading");
    BoldOff();
    PrintText(0, 21, "Plain text after the bold heading");
    PrintText(0, 22, "Numbers: " + FormatNumber(1234.5, "####0.00") + "  " + FormatNumber(-0.25, "##0.000") +
                         "  " + FormatNumber(7, "###0.00m"));
    PrintText(0, 23, "Soil: " + kTestDocumentAwkwardText);

    const int last = LinesPerPage > 26 ? LinesPerPage : 26;
    for (int n = 25; n <= last; ++n) PrintText(0, static_cast<Single>(n), "Line " + std::to_string(n));
    DrawRule(0, static_cast<Single>(last), 180, static_cast<Single>(last));
}

void PenPage() {
    Frame(2, "pens and boxes");
    Title("Pens 0 to 5", "Boxes, rules and relative lines");
    for (Integer s = 0; s <= 5; ++s) {
        SetPen(s);
        const Single line = static_cast<Single>(15 + s);
        DrawRule(0, line, 80, line);
        PrintText(45, line, "Pen " + std::to_string(s));
    }
    SetPen(0);

    DrawBox(0, 100, 60, 140);
    MoveTo(70, 100);
    DrawBoxBy(40, 40);
    MoveTo(170, 140);
    DrawBoxBy(-40, -40);
    DrawRuleBox(0, 36, 180, 38);

    MoveTo(20, 160);
    DrawLineTo(60, 160);
    DrawLineBy(-20, 30);
    DrawLineTo(20, 160);
}

void DrawingPage() {
    Frame(3, "drawing");
    const Single down = 9000, across = 12000;
    ChooseDrawingScale(down, across);
    Title("Test drawing", "Scale 1 to " + NumberText(DrawingScale));
    DrawTestDrawing();
}

}  // namespace

void DrawTestDrawing() {
    // A 12 m by 9 m field in real millimetres about the drawing's centre.
    const Double s = DrawingScale > 0 ? DrawingScale : 1;
    auto X = [&](Double real) { return static_cast<Single>(DrawingCentreX + real / s); };
    auto Y = [&](Double real) { return static_cast<Single>(DrawingCentreY + real / s); };

    SetPen(1);
    DrawLine(X(-6000), Y(-2000), X(0), Y(-2000));    // retained ground
    DrawLine(X(0), Y(1000), X(6000), Y(1000));       // excavated ground
    SetPen(2);
    DrawBox(X(-150), Y(-3000), X(150), Y(4500));     // the wall
    SetPen(3);
    DrawLine(X(-6000), Y(-1000), X(6000), Y(-1000)); // water, dotted
    SetPen(5);
    DrawLine(X(0), Y(-4500), X(0), Y(4500));         // centre line
    SetPen(0);
    DrawCircle(X(3000), Y(-2500), static_cast<Single>(1000 / s));
    DrawArc(X(-3000), Y(2500), static_cast<Single>(1500 / s), 0, 90);
    DrawArc(X(-3000), Y(2500), static_cast<Single>(1000 / s), -180, -270);
    MoveTo(X(-5800), Y(-3800));
    PrintTextAtPoint("Retained side");
    PrintTextAtPoint(kTestDocumentAwkwardText);
    SetPen(0);
}

void PrintTestDocument() {
    PageCount = 0;
    SetUpPage();
    TextPage();
    PenPage();
    DrawingPage();
}
