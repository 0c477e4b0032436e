/*
 * Builds the tab page where the tie and anchor are entered and the checks shown, and keeps its
 * widgets in step with TiedWallInput and TiedWallDesign. The page is built first, the lists are
 * filled next and the values loaded last, since loading selects entries by their position in the
 * lists. What the user types or picks goes out through the connected handlers. Loading brings the
 * design up to date, then writes inputs and results back with the widgets' signals blocked. The
 * functions share one set of control pointers and one canvas, which stands only while the picture
 * box does.
 */
#include "tiedwall/ui/tied_tab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QHeaderView>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/paintcanvas.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"
#include "tiedwall/tiedchecks.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedviews.h"
#include "tiedwall/tiedwall.h"

using namespace tabwidgets;

namespace {

// Replaced as a whole by BuildTiedWallTab, so no pointer from an earlier page outlives a rebuild.
TiedWallTabControls g_controls;
// A QPointer turns null when Qt deletes the page, which is how Built learns that the controls are
// gone.
QPointer<QWidget> g_page;
QPointer<PictureBox> g_picture;
// Its callbacks hold a bare pointer to the picture box, so it must not outlive the box.
std::unique_ptr<PaintCanvas> g_canvas;

// Both tests are needed: the grid pointer shows that a page was built, the page pointer that it
// still exists. The functions that load, clear or commit the tab return at once when this is
// false.
bool Built() { return g_page && g_controls.TiedCheckGrid; }

// The number found is the position in InputTieBox, which the box rules take as well. Any widget
// that is not one of the boxes gives -1.
int BoxIndex(const QObject* o) {
    for (int n = 0; n < kTieBoxCount; ++n)
        if (g_controls.InputTieBox[std::size_t(n)] == o) return n;
    return -1;
}

// Hands the typed text to the input rules together with a function that writes a text back to the
// box. The guard makes that function do nothing if the box has been deleted by the time it is
// called.
void BoxLostFocus(int n) {
    QLineEdit* box = g_controls.InputTieBox[std::size_t(n)];
    if (!box) return;
    QPointer<QLineEdit> guard(box);
    InputTieBoxLostFocus(n, box->text().toStdString(), [guard](const std::string& text) {
        if (guard) guard->setText(QString::fromStdString(text));
    });
}

// Makes box n and enters it in InputTieBox, where the focus handling and ShowBox find it. Use a
// number once: a second box with the same number would take the slot and leave the first one
// unfilled.
QLineEdit* MakeBox(int n) {
    auto* box = new QLineEdit;
    box->setObjectName(QString("InputTieBox%1").arg(n));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(TwipsToPixels(800));
    g_controls.InputTieBox[std::size_t(n)] = box;
    // Qt emits textEdited for the user's typing but not for setText, so a value written by the
    // program does not count as an edit.
    QObject::connect(box, &QLineEdit::textEdited, box, [] { InputTieBoxChange(); });
    return box;
}

// Word wrap lets a long caption fold instead of widening its frame.
QLabel* Label(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

// A row of a frame: caption, box, unit.
void BoxRow(QGridLayout* g, int row, const QString& caption, int box, const QString& unit = {}) {
    g->addWidget(Label(caption), row, 0);
    g->addWidget(MakeBox(box), row, 1);
    // Factors have no unit, and their third column stays empty.
    if (!unit.isEmpty()) g->addWidget(new QLabel(unit), row, 2);
}

// Returns the frame and points the caller's grid at the frame's new layout, so the rows added next
// land in this frame. The caption column takes the spare width; boxes and units keep theirs.
QGroupBox* Frame(const QString& caption, QGridLayout*& grid) {
    auto* f = new QGroupBox(caption);
    grid = new QGridLayout(f);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    return f;
}

// The index serves both as the button's id in its group and as the end of its object name:
// "TieDrawOpt" with 1 gives TieDrawOpt1. The group makes its buttons exclude one another.
QRadioButton* Option(const QString& caption, const char* name, int index, QButtonGroup* group) {
    auto* b = new QRadioButton(caption);
    b->setObjectName(QString("%1%2").arg(name).arg(index));
    group->addButton(b, index);
    return b;
}

QComboBox* List(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    // The lists are filled when the tab loads, after the combo first shows:
    // each keeps the width of its longest entry.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Minimum makes the width of the longest entry a lower bound, so the layout may widen the list
    // but not squeeze it.
    c->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return c;
}

// Blocking the signals keeps a load from running the click handler as if the user had chosen. The
// button that loses the mark still emits toggled(false), which the handlers in Connect ignore.
void Select(QRadioButton* b) {
    if (!b) return;
    QSignalBlocker block(b);
    b->setChecked(true);
}

void Check(QCheckBox* b, bool on) {
    QSignalBlocker block(b);
    b->setChecked(on);
}

// An index outside the list leaves it with nothing selected: index 4 in a list of 3 entries shows
// blank rather than a wrong entry.
void SetIndex(QComboBox* list, int index) {
    QSignalBlocker block(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// Text and enabled state both come from the tab rules, so call it again after any input changes
// that could alter either one.
void ShowBox(int n) {
    QLineEdit* box = g_controls.InputTieBox[std::size_t(n)];
    QSignalBlocker block(box);
    box->setText(QString::fromStdString(TieBoxText(n)));
    box->setEnabled(TieBoxEnabled(n));
}

// Makes all the frames first and sets them in columns at the end, so the order of the code here is
// not the order on the page. Everything it creates ends up owned by the returned widget.
QWidget* BuildInputs() {
    TiedWallTabControls& c = g_controls;
    auto* content = new QWidget;
    // Four columns, each stacking its frames from the top on its own (a
    // short frame does not leave a gap beside a tall one), and the frames
    // set so that the four fit beside the check grid at the window's first
    // size.
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(4);
    std::array<QVBoxLayout*, 4> column{};
    for (QVBoxLayout*& v : column) {
        v = new QVBoxLayout;
        v->setSpacing(4);
        columns->addLayout(v);
    }
    // The one grid pointer used throughout: Frame and the page function below each move it to a
    // new layout. A row added after the next such call would land in the wrong frame.
    QGridLayout* g = nullptr;

    // The loads.
    QGroupBox* load = Frame("Tie system load from wall", g);
    g->addWidget(Label("Basic wall load"), 0, 0);
    // The two loads are results, so they are labels and not boxes: 0 is the basic load and 1 the
    // design load, in the order TiedLoadLabelTexts returns them.
    c.TiedWallLable[0] = new QLabel;
    c.TiedWallLable[0]->setObjectName("TiedWallLable0");
    c.TiedWallLable[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(c.TiedWallLable[0], 0, 1);
    g->addWidget(new QLabel("kN/m"), 0, 2);
    BoxRow(g, 1, "Analysis prop load factor", 1);
    BoxRow(g, 2, "Minimum load", 2, "kN/m");
    g->addWidget(Label("Design load"), 3, 0);
    c.TiedWallLable[1] = new QLabel;
    c.TiedWallLable[1]->setObjectName("TiedWallLable1");
    c.TiedWallLable[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(c.TiedWallLable[1], 3, 1);
    g->addWidget(new QLabel("kN/m"), 3, 2);

    QGroupBox* anchor = Frame("Anchor details", g);
    BoxRow(g, 0, "Surcharge at anchor", 3, "kN/m2");
    BoxRow(g, 1, "Dim. wall to anchor", 4, "m");

    QGroupBox* levels = Frame("Tie levels", g);
    c.HorizTiesCheck = new QCheckBox("Horizontal ties?");
    c.HorizTiesCheck->setObjectName("HorizTiesCheck");
    g->addWidget(c.HorizTiesCheck, 0, 0, 1, 3);
    BoxRow(g, 1, "Tie level at anchor", 13, "m");

    QGroupBox* spacing = Frame("Tie spacing at front wall", g);
    auto* spc = new QButtonGroup(spacing);
    // Index 1 stands for SpaceByModule being set, as LoadTiedWallTab selects it.
    c.TieSpcOption[0] = Option("Tie spacing at wall", "TieSpcOption", 0, spc);
    c.TieSpcOption[1] = Option("Space by module", "TieSpcOption", 1, spc);
    // Each option above its own input, which keeps the frame narrow.
    g->addWidget(c.TieSpcOption[0], 0, 0, 1, 3);
    g->addWidget(MakeBox(12), 1, 1);
    g->addWidget(new QLabel("m"), 1, 2);
    g->addWidget(c.TieSpcOption[1], 2, 0, 1, 3);
    c.TieSpcList = List("TieSpcList");
    g->addWidget(c.TieSpcList, 3, 0, 1, 3, Qt::AlignRight);

    // The walings and the tie.
    QGroupBox* walings = Frame("Waling details", g);
    g->addWidget(Label("Steel for main and anchor walings"), 0, 0, 1, 3);
    g->addWidget(Label("Main wall waling steel section in pairs"), 1, 0, 1, 3);
    c.FrontWalingList = List("FrontWalingList");
    g->addWidget(c.FrontWalingList, 2, 0, 1, 3);
    BoxRow(g, 3, "Yield stress", 5, "N/mm2");
    BoxRow(g, 4, "Factor on yield for bending stress limit", 6);

    QGroupBox* tie = Frame("Tie Details", g);
    c.TieList = List("TieList");
    g->addWidget(c.TieList, 0, 0, 1, 3);
    BoxRow(g, 1, "Diameter of tie", 7, "mm");
    BoxRow(g, 2, "Minor diameter of thread", 8, "mm");
    BoxRow(g, 3, "Yield stress of steel tie", 9, "N/mm2");
    BoxRow(g, 4, "Factor on yield for tie bar", 10);
    BoxRow(g, 5, "Factor on yield for thread", 11);

    // The anchor layout, the analysis options and the drawing.
    QGroupBox* layout = Frame("Anchor layout", g);
    auto* cont = new QButtonGroup(layout);
    // The index runs against the flag: 0 is chosen when ContinuousAnchor is set and 1 when it is
    // not.
    c.AnchorContOption[0] = Option("Continuous anchor", "AnchorContOption", 0, cont);
    c.AnchorContOption[1] = Option("Discrete anchors", "AnchorContOption", 1, cont);
    g->addWidget(c.AnchorContOption[0], 0, 0, 1, 3);
    g->addWidget(c.AnchorContOption[1], 1, 0, 1, 3);
    BoxRow(g, 2, "Number of ties per anchor", 14);
    BoxRow(g, 3, "Plan length of anchor", 15, "m");

    QGroupBox* options = Frame("Anchor analysis options", g);
    auto* fac = new QButtonGroup(options);
    // The index is the value of SoilFactorsOnly itself, so these two must keep their order.
    c.TiedFactorOpt[0] = Option("Factors as main wall options", "TiedFactorOpt", 0, fac);
    c.TiedFactorOpt[1] = Option("Factor soil resistance only", "TiedFactorOpt", 1, fac);
    g->addWidget(c.TiedFactorOpt[0], 0, 0, 1, 3);
    g->addWidget(c.TiedFactorOpt[1], 1, 0, 1, 3);
    c.TiedFrictionCheck = new QCheckBox("Include anchor wall/soil friction");
    c.TiedFrictionCheck->setObjectName("TiedFrictionCheck");
    g->addWidget(c.TiedFrictionCheck, 2, 0, 1, 3);
    BoxRow(g, 3, "Required factor on anchor soil resistance.", 24);

    QGroupBox* drawing = Frame("Drawing options", g);
    auto* draw = new QButtonGroup(drawing);
    // The index follows TieDrawOption, where 0 is the cross section.
    c.TieDrawOpt[0] = Option("Cross Section", "TieDrawOpt", 0, draw);
    c.TieDrawOpt[1] = Option("Plan", "TieDrawOpt", 1, draw);
    g->addWidget(c.TieDrawOpt[0], 0, 0);
    g->addWidget(c.TieDrawOpt[1], 0, 1);
    c.ShowSlipCheck = new QCheckBox("Show critical slip circle");
    c.ShowSlipCheck->setObjectName("ShowSlipCheck");
    g->addWidget(c.ShowSlipCheck, 1, 0, 1, 3);

    // The anchor's own inputs.
    c.AnchorTabs = new QTabWidget;
    c.AnchorTabs->setObjectName("AnchorTabs");
    // All three anchor kinds stay in sight: the page scrolls rather than the tabs.
    c.AnchorTabs->setUsesScrollButtons(false);
    // Adds one anchor page and moves the grid pointer to it. The order of the calls fixes the tab
    // index, which has to equal AnchorType: 0 concrete block, 1 sheet piles, 2 piled beam.
    auto page = [&](const QString& caption) {
        auto* w = new QWidget;
        g = new QGridLayout(w);
        g->setContentsMargins(4, 2, 4, 2);
        g->setVerticalSpacing(2);
        g->setColumnStretch(0, 1);
        c.AnchorTabs->addTab(w, caption);
    };
    page("Concrete");
    BoxRow(g, 0, "Width of concrete anchor", 16, "m");
    BoxRow(g, 1, "Height of concrete anchor", 17, "m");
    // The empty last row takes the spare height when a taller page sets the height of the tabs,
    // which keeps the inputs at the top.
    g->setRowStretch(2, 1);
    page("Sheet Piles");
    g->addWidget(Label("Sheet pile section selection"), 0, 0, 1, 3);
    c.TiedSSPList = List("TiedSSPList");
    QFont fixed("Courier New");
    // Where Courier New is not installed, the hint makes Qt look for another typewriter face.
    fixed.setStyleHint(QFont::TypeWriter);
    c.TiedSSPList->setFont(fixed);
    g->addWidget(c.TiedSSPList, 1, 0, 1, 3);
    BoxRow(g, 2, "Length of sheet piles", 0, "m");
    BoxRow(g, 3, "Yield stress of sheet piles", 18, "N/mm2");
    BoxRow(g, 4, "Factor on bending yield", 19);
    g->addWidget(Label("Anchor wall waling steel section in pairs"), 5, 0, 1, 3);
    c.AnchorWalingList = List("AnchorWalingList");
    g->addWidget(c.AnchorWalingList, 6, 0, 1, 3);
    page("Piled Beam");
    BoxRow(g, 0, "Width of concrete beam", 20, "m");
    BoxRow(g, 1, "Height of concrete beam", 21, "m");
    BoxRow(g, 2, "Spacing of bearing piles", 22, "m");
    BoxRow(g, 3, "Rake of bearing piles  1 in", 23);
    g->setRowStretch(4, 1);

    // The frames in their columns: loads, the anchor and the drawing; tie
    // levels, anchor layout and tie spacing; the tie and the analysis
    // options; the anchor's own inputs above the walings (the steel of both
    // walings).
    const std::array<std::vector<QWidget*>, 4> placed = {{{load, anchor, drawing},
                                                          {levels, layout, spacing},
                                                          {tie, options},
                                                          {c.AnchorTabs, walings}}};
    for (std::size_t k = 0; k < placed.size(); ++k) {
        for (QWidget* w : placed[k]) column[k]->addWidget(w);
        // The stretch under the last frame takes the spare height, so the frames keep their own
        // heights.
        column[k]->addStretch(1);
    }
    return content;
}

// Runs after BuildInputs, since it needs the controls to exist. A change of option toggles two
// buttons, and the handlers act on the one switched on, so one choice is handled once. The lists
// use activated, which Qt emits for the user's choice and not when code fills a list or sets its
// index.
void Connect() {
    TiedWallTabControls& c = g_controls;
    for (int i = 0; i < 2; ++i) {
        QObject::connect(c.AnchorContOption[std::size_t(i)], &QRadioButton::toggled, c.AnchorContOption[std::size_t(i)],
                         [i](bool on) {
                             if (on) AnchorContOptionClick(i);
                         });
        QObject::connect(c.TieSpcOption[std::size_t(i)], &QRadioButton::toggled, c.TieSpcOption[std::size_t(i)],
                         [i](bool on) {
                             if (on) TieSpcOptionClick(i);
                         });
        QObject::connect(c.TiedFactorOpt[std::size_t(i)], &QRadioButton::toggled, c.TiedFactorOpt[std::size_t(i)],
                         [i](bool on) {
                             if (on) TiedFactorOptClick(i);
                         });
        QObject::connect(c.TieDrawOpt[std::size_t(i)], &QRadioButton::toggled, c.TieDrawOpt[std::size_t(i)],
                         [i](bool on) {
                             // Tested here and not left to the click handler, because the redraw
                             // must be held back too: it can start a design or a slip circle
                             // search.
                             if (!on || IsSet(SuppressEvents)) return;
                             TieDrawOptClick(i);
                             DrawTiedWallPicture();
                         });
    }
    // Unlike activated on the lists, currentChanged also fires when code changes the tab.
    // Connecting after the pages are added keeps the first page from counting as a choice, and
    // LoadTiedWallTab blocks the signal for the same reason.
    QObject::connect(c.AnchorTabs, &QTabWidget::currentChanged, c.AnchorTabs, [](int i) { AnchorTabsClick(i); });
    QObject::connect(c.FrontWalingList, &QComboBox::activated, c.FrontWalingList, [](int i) { FrontWalingListClick(i); });
    QObject::connect(c.AnchorWalingList, &QComboBox::activated, c.AnchorWalingList, [](int i) { AnchorWalingListClick(i); });
    QObject::connect(c.TieSpcList, &QComboBox::activated, c.TieSpcList, [](int i) { TieSpcListClick(i); });
    QObject::connect(c.TieList, &QComboBox::activated, c.TieList, [](int i) { TieListClick(i); });
    QObject::connect(c.TiedSSPList, &QComboBox::activated, c.TiedSSPList, [](int i) { TiedSSPListClick(i); });
    QObject::connect(c.HorizTiesCheck, &QCheckBox::toggled, c.HorizTiesCheck, [](bool on) { HorizTiesCheckClick(on); });
    QObject::connect(c.TiedFrictionCheck, &QCheckBox::toggled, c.TiedFrictionCheck,
                     [](bool on) { TiedFrictionCheckClick(on); });
    QObject::connect(c.ShowSlipCheck, &QCheckBox::toggled, c.ShowSlipCheck, [](bool on) {
        if (IsSet(SuppressEvents)) return;
        // Handled before the redraw, so that the picture is prepared and drawn for the new
        // setting.
        ShowSlipCheckClick(on);
        DrawTiedWallPicture();
    });
}

// The design's warnings under the grid, hidden when there are none.
void ShowTiedWarnings() {
    QLabel* l = g_controls.TiedWarningLabel;
    QStringList lines;
    for (const std::string& w : TiedWallDesign.Warnings) lines << QString::fromStdString(w);
    // A blank line parts the warnings, since each may wrap over several lines.
    l->setText(lines.join("\n\n"));
    l->setVisible(!lines.isEmpty());
}

// Row 0 is the heading, so check i stands at rows[i - 1] and the grid needs one row more than
// there are checks: 12 checks make 13 rows.
void LoadTiedCheckGrid() {
    FlexGrid* g = g_controls.TiedCheckGrid;
    const std::vector<TiedGridRow> rows = TiedCheckGridRows();
    g->SetRows(static_cast<int>(rows.size()) + 1);
    g->SetCol(0);
    const QColor background = g->palette().color(QPalette::Base);
    for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
        const TiedGridRow& r = rows[std::size_t(i - 1)];
        g->SetTextMatrix(i, 0, r.Description);
        g->SetTextMatrix(i, 1, r.Required);
        g->SetTextMatrix(i, 2, r.Provided);
        g->SetTextMatrix(i, 3, r.Units);
        // The background is set even on a row without a colour, because the grid is reused and the
        // cell would keep the colour of the check it showed before.
        g->SetCellBackColor(i, 0, r.Coloured ? QColor(r.Colour.R, r.Colour.G, r.Colour.B) : background);
    }
    // With no checks there is only the heading, and no row 1 to select.
    if (!rows.empty()) g->SetRow(1);
}

}  // namespace

TiedWallTabControls& TiedWallTab() { return g_controls; }

// Lays out the grid with its warning on the left and the scrolling inputs on the right, then ties
// the page to the host's window and picture. It loads no values: the lists stay empty until
// FillTiedWallLists and the boxes until LoadTiedWallTab.
void BuildTiedWallTab(TabHost& host, QWidget* page) {
    TiedWallTabControls& c = g_controls;
    c = TiedWallTabControls{};
    g_page = page;
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 2, 2);
    FlexGrid* g = c.TiedCheckGrid = NamedGrid(page, "TiedCheckGrid");
    // The heading and one blank row, the state ClearTiedWallTab returns the grid to.
    g->SetRows(2);
    DoubleHeadingRow(g);
    g->SetCols(4);
    SetColumns(g, {{"Description of check", 2800, L}, {"Required", 750, R}, {"Provided", 750, R}, {"Units", 750, R}});
    // The columns add up to 2800 + 3 x 750 = 5050 twips, which leaves 350 for the grid's frame and
    // scroll bar. Change the widths together, and the warning label's with them.
    g->setFixedWidth(TwipsToPixels(5400));
    // The grid takes the height the warning under it leaves (it scrolls
    // itself), so that a long warning shows whole on the tab; it keeps its
    // heading and three rows.
    g->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    g->setMinimumHeight(g->horizontalHeader()->height() + 3 * g->verticalHeader()->defaultSectionSize() +
                        2 * g->frameWidth());
    auto* left = new QVBoxLayout;
    left->addWidget(g, 1);
    c.TiedWarningLabel = new QLabel;
    c.TiedWarningLabel->setObjectName("TiedWarningLabel");
    c.TiedWarningLabel->setWordWrap(true);
    c.TiedWarningLabel->setFixedWidth(TwipsToPixels(5400));
    c.TiedWarningLabel->setStyleSheet("color: rgb(192, 0, 0)");
    c.TiedWarningLabel->hide();
    left->addWidget(c.TiedWarningLabel);
    row->addLayout(left);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Lets the inputs widen with the area; the area scrolls once it is smaller than they can
    // shrink to.
    area->setWidgetResizable(true);
    area->setWidget(BuildInputs());
    row->addWidget(area, 1);

    // Has to follow BuildInputs, which fills InputTieBox: the loop installs the filter on the
    // boxes it finds there.
    auto* events = new BoxFocusEvents(page, BoxIndex, BoxLostFocus);
    for (QLineEdit* box : c.InputTieBox) box->installEventFilter(events);
    if (host.Client) {
        QWidget* window = host.Client->window();
        // A box stores its text on losing the focus, which a menu command or a shortcut need not
        // cause. CommitTiedBoxEdit is handed over so that a command does not work on the value
        // from before the edit.
        StoreEditBeforeCommands(window, window, CommitTiedBoxEdit);
    }
    Connect();
    Select(c.TieDrawOpt[0]);

    // The picture the views draw on.
    g_picture = host.GenPic;
    // Dropped even when the host has no picture, since the old canvas points at the earlier box.
    g_canvas.reset();
    if (PictureBox* pic = host.GenPic) {
        // The canvas asks the box for its image through a function and does not keep the image
        // itself.
        g_canvas = std::make_unique<PaintCanvas>([pic]() -> QImage& { return pic->Canvas(); }, ScreenDpi());
        g_canvas->SetBackColour(pic->BackColor());
        g_canvas->Shown = [pic] { pic->update(); };
        // Without this the callbacks would be left with a dangling pointer. Once the canvas is
        // gone, DrawTiedWallPicture returns without drawing.
        QObject::connect(pic, &QObject::destroyed, [] { g_canvas.reset(); });
    }
}

// Call it after the page is built and again when the tables change; clearing first keeps entries
// from doubling. Adding to an empty QComboBox selects its first entry, so the true selection is
// not shown until LoadTiedWallTab sets it.
void FillTiedWallLists() {
    TiedWallTabControls& c = g_controls;
    if (!c.TiedSSPList) return;
    c.TiedSSPList->clear();
    // A section that cannot be used as it stands is marked, and says why.
    for (int i = 1; i <= SheetPileCount && i < static_cast<int>(SheetPiles.size()); ++i) {
        c.TiedSSPList->addItem(QString::fromStdString(SheetPileListItemText(i)));
        const std::string note = SheetPileListNote(i);
        // Sections count from 1 and list entries from 0, so section 1 has its note on entry 0.
        if (!note.empty()) c.TiedSSPList->setItemData(i - 1, QString::fromStdString(note), Qt::ToolTipRole);
    }
    for (QComboBox* l : {c.TieSpcList, c.TieList, c.FrontWalingList, c.AnchorWalingList}) l->clear();
    // The order of the texts matters: entry k stands for the stored number k + 1, which is how
    // LoadTiedWallTab selects it.
    AddAll(c.TieSpcList, TieSpacingTexts());
    AddAll(c.TieList, TieBarTexts());
    AddAll(c.FrontWalingList, WalingChannelTexts());
    AddAll(c.AnchorWalingList, WalingChannelTexts());
}

// The drawing itself calculates nothing, so the preparation has to come first or the picture could
// show an outdated design.
void DrawTiedWallPicture() {
    if (!g_canvas || !g_picture) return;
    PrepareTiedWallView();
    DrawTiedWallView(*g_canvas);
}

// Stores an edit that is still open in the focused box, by the same route as a loss of focus.
// Nothing happens without an edit, or when the focus is on a widget that is not one of the boxes.
void CommitTiedBoxEdit() {
    if (!Built() || !IsSet(BoxEdited)) return;
    const int n = BoxIndex(QApplication::focusWidget());
    if (n >= 0) BoxLostFocus(n);
}

// Empties what the tab shows and leaves TiedWallInput alone, so a later load brings the values
// back. Options and check boxes keep their marks.
void ClearTiedWallTab() {
    if (!Built()) return;
    TiedWallTabControls& c = g_controls;
    for (QLabel* l : c.TiedWallLable) l->clear();
    for (QLineEdit* box : c.InputTieBox)
        if (box) {
            QSignalBlocker block(box);
            box->clear();
        }
    for (QComboBox* l : {c.TiedSSPList, c.TieSpcList, c.TieList, c.FrontWalingList, c.AnchorWalingList})
        SetIndex(l, -1);
    FlexGrid* g = c.TiedCheckGrid;
    g->SetRows(2);
    // Row 1 survives the cut to two rows with its old text and colour, so both are wiped. Only
    // column 0 is ever coloured.
    for (int col = 0; col < g->Cols(); ++col) g->SetTextMatrix(1, col, "");
    g->SetCellBackColor(1, 0, g->palette().color(QPalette::Base));
    c.TiedWarningLabel->clear();
    c.TiedWarningLabel->hide();
}

void LoadTiedWallTab() {
    if (!Built()) return;
    TiedWallTabControls& c = g_controls;
    const TiedWallInputRecord& t = TiedWallInput;
    // Comes before any value is shown because it can change the inputs, which t refers to and does
    // not copy. With 3 ties at 2 m, for example, a 7 m plan length is cut to 3 x 2 - 0.1 = 5.9 m,
    // and the box then shows 5.90 and not the old length.
    UpdateTiedWallDesign();

    const std::array<std::string, 2> loads = TiedLoadLabelTexts();
    c.TiedWallLable[0]->setText(QString::fromStdString(loads[0]));
    c.TiedWallLable[1]->setText(QString::fromStdString(loads[1]));
    for (int b = 0; b < kTieBoxCount; ++b) ShowBox(b);
    // Stored section and bar numbers count from 1, list entries from 0; a stored 0 becomes -1 and
    // selects nothing.
    SetIndex(c.FrontWalingList, t.FrontWalingSection - 1);
    SetIndex(c.TieList, t.TieBar - 1);
    const bool byModule = IsSet(t.SpaceByModule);
    Select(c.TieSpcOption[byModule ? 1 : 0]);
    c.TieSpcList->setEnabled(byModule);
    SetIndex(c.TieSpcList, t.ModulesPerTie - 1);
    Check(c.HorizTiesCheck, IsSet(t.HorizontalTies));
    Select(c.AnchorContOption[IsSet(t.ContinuousAnchor) ? 0 : 1]);
    {
        QSignalBlocker block(c.AnchorTabs);
        // The range test is needed because a design that stops at a failed wall analysis returns
        // before the inputs are validated. A type outside 0 to 2 leaves the tab as it was;
        // SoilFactorsOnly is tested below for the same reason.
        if (t.AnchorType >= 0 && t.AnchorType <= 2) c.AnchorTabs->setCurrentIndex(t.AnchorType);
    }
    SetIndex(c.TiedSSPList, t.AnchorPileSection - 1);
    SetIndex(c.AnchorWalingList, t.AnchorWalingSection - 1);
    if (t.SoilFactorsOnly >= 0 && t.SoilFactorsOnly <= 1) Select(c.TiedFactorOpt[std::size_t(t.SoilFactorsOnly)]);
    Check(c.TiedFrictionCheck, IsSet(t.AnchorFriction));
    // Any value other than 0 shows as the plan, which keeps the index within the two buttons.
    Select(c.TieDrawOpt[TieDrawOption == 0 ? 0 : 1]);
    Check(c.ShowSlipCheck, IsSet(ShowSlipCircle));

    // Drawn before the grid and the warnings are filled, since preparing the picture designs again
    // if the design is stale; the two then show the same design as the picture.
    DrawTiedWallPicture();
    LoadTiedCheckGrid();
    ShowTiedWarnings();
}
