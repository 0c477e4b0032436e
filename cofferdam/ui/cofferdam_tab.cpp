/*
 * Builds the page of the Cofferdam tab with Qt widgets and keeps it in step with the project.
 * BuildCofferdamTab makes the controls and connects each user action to a handler defined
 * elsewhere. FillCofferdamLists puts the section and grade names in the lists, and
 * LoadCofferdamTab then selects lines in them by index, so the lists have to be filled before a
 * load can show a section. The functions share one set of control pointers, g_controls, and the
 * frame drawing goes through a canvas that is owned here and lent out as FrameViewCanvas.
 */
#include "cofferdam/ui/cofferdam_tab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "cofferdam/cofferdamboxes.h"
#include "cofferdam/cofferdamtab_rules.h"
#include "cofferdam/frame_views.h"
#include "cofferdam/ui/frame_check_table.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/boxentry.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/paintcanvas.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"
#include "cofferdam/cofferdamdrawings.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"

using namespace tabwidgets;

namespace {

// Filled piece by piece by the group builders and emptied at the start of BuildCofferdamTab, so an
// entry is null until its builder has run.
CofferdamTabControls g_controls;
// Owns the canvas. FrameViewCanvas is a plain pointer to the same object, so it must be cleared
// whenever this one is released.
std::unique_ptr<PaintCanvas> g_canvas;
// A QPointer turns null by itself when the page is destroyed, which is what lets the clear and
// load functions return early instead of touching its widgets.
QPointer<QWidget> g_page;

// Finds a box's number by comparing addresses; the object's name is not parsed. An object that is
// not one of the boxes gives -1.
int BoxIndex(const QObject* o) {
    for (int n = kFirstCofferdamBox; n <= kLastCofferdamBox; ++n)
        if (g_controls.InputOtherBox[std::size_t(n)] == o) return n;
    return -1;
}

// Hands the text of box n to the tab's rules as typed, with no conversion here. The pointer is
// held as a QPointer and tested first, so a box that does not exist is skipped.
void BoxLostFocus(int n) {
    QPointer<QLineEdit> box = g_controls.InputOtherBox[std::size_t(n)];
    if (!box) return;
    // The tab is refreshed afterwards, which shows every box again.
    CofferdamBoxLostFocus(n, box->text().toStdString());
}

// Makes input box n and files it under that number, which is how BoxIndex later recognises it. The
// number also decides which value the box shows, because LoadCofferdamTab reads boxText and
// boxEnabled at the same index; each number must therefore be used for one box.
QLineEdit* MakeBox(QWidget* parent, int n, QObject* events) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString("InputOtherBox%1").arg(n));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(TwipsToPixels(800));
    box->installEventFilter(events);
    // textEdited is sent for the user's typing and not for setText, so filling the box from the
    // project does not mark it as edited.
    QObject::connect(box, &QLineEdit::textEdited, box, [] { MarkBoxEdited(); });
    g_controls.InputOtherBox[std::size_t(n)] = box;
    return box;
}

// A result field: a label with a sunken frame, so it looks like a box but cannot be typed in.
QLabel* Value(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(TwipsToPixels(800));
    return l;
}

// Made without a parent; the layout it is added to gives it one. Qt makes radio buttons with the
// same parent exclude each other, so each set of options needs a group box of its own.
QRadioButton* Radio(const char* caption, const QString& name) {
    auto* r = new QRadioButton(caption);
    r->setObjectName(name);
    return r;
}

QComboBox* List(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setMaxVisibleItems(20);
    return c;
}

// Builds the plan size group: boxes 11 and 12 for the length and width wanted, and below them
// three rows of results that LoadCofferdamTab fills.
QGroupBox* PlanGroup(QObject* events) {
    CofferdamTabControls& c = g_controls;
    auto* g = new QGroupBox("Cofferdam Plan Dimensions");
    auto* grid = new QGridLayout(g);
    grid->setVerticalSpacing(2);
    c.CofferDimsCheck = new QCheckBox("Modify dimensions to suit pile module?");
    c.CofferDimsCheck->setObjectName("CofferDimsCheck");
    grid->addWidget(c.CofferDimsCheck, 0, 0, 1, 4);
    grid->addWidget(new QLabel("Length"), 1, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel("Width"), 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel("Min. internal dims of wall"), 2, 0);
    grid->addWidget(MakeBox(g, 11, events), 2, 1);
    grid->addWidget(MakeBox(g, 12, events), 2, 2);
    grid->addWidget(new QLabel("m"), 2, 3);
    const char* rows[] = {"Final intiernal dims of wall", "Frame overall external", "Frame centerline dims"};
    // Holds the addresses of the control pointers, so that the loop below can store each new label
    // in its own member. Row 1, column 0, for example, fills FOverLBox. The names table must keep
    // the same order.
    QLabel** labels[3][2] = {{&c.ActLengthBox, &c.ActWidthBox}, {&c.FOverLBox, &c.FOverWBox},
                             {&c.FCenterLBox, &c.FCenterWBox}};
    const char* names[3][2] = {{"ActLengthBox", "ActWidthBox"}, {"FOverLBox", "FOverWBox"},
                               {"FCenterLBox", "FCenterWBox"}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(rows[r]), 3 + r, 0);
        for (int k = 0; k < 2; ++k) {
            *labels[r][k] = Value(g, names[r][k]);
            grid->addWidget(*labels[r][k], 3 + r, 1 + k);
        }
        grid->addWidget(new QLabel("m"), 3 + r, 3);
    }
    // clicked is sent when the user presses the check box but not by setChecked, so
    // LoadCofferdamTab can set the tick without running CofferDimsClick.
    QObject::connect(c.CofferDimsCheck, &QCheckBox::clicked, c.CofferDimsCheck, [](bool on) { CofferDimsClick(on); });
    return g;
}

// Builds the group for one frame: the frame list on top, the waling and strut steelwork on the
// left, the loads and strut layout on the right. The handlers are connected at the end, when all
// the lists exist.
QGroupBox* FrameGroup(QObject* events) {
    CofferdamTabControls& c = g_controls;
    auto* g = new QGroupBox("Frame details");
    auto* outer = new QVBoxLayout(g);
    outer->setSpacing(2);
    c.CFrameList = List("CFrameList");
    outer->addWidget(c.CFrameList);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    // The walings above the struts, the loads and layout beside them: the
    // group stays narrow enough for the page to show whole at the window's
    // first size.
    auto* steel = new QVBoxLayout;
    steel->setSpacing(2);
    row->addLayout(steel);

    // Walings.
    auto* w = new QGroupBox("Waling steelwork");
    auto* wl = new QVBoxLayout(w);
    wl->setSpacing(1);
    auto* wOpts = new QGridLayout;
    // The empty first caption lets the index be the waling type itself, which counts from 1. The
    // same holds for the strut captions below.
    const char* wCaptions[] = {"", "Twin UB", "Single UB", "UC as H"};
    for (int i = 1; i <= 3; ++i) {
        c.WOpt[std::size_t(i)] = Radio(wCaptions[i], QString("WOpt%1").arg(i));
        // Places the options two to a row: option 1 goes to row 0, column 0, option 2 to row 0,
        // column 1, and option 3 to row 1, column 0.
        wOpts->addWidget(c.WOpt[std::size_t(i)], (i - 1) / 2, (i - 1) % 2);
        QObject::connect(c.WOpt[std::size_t(i)], &QRadioButton::clicked, w, [i] { WalingTypeClick(i); });
    }
    wl->addLayout(wOpts);
    c.WalingUBList = List("WalingUBList");
    c.WalingUCList = List("WalingUCList");
    // Both waling lists are put in the layout, one under the other. LoadCofferdamTab hides the one
    // that does not belong to the waling type, and a hidden widget takes no room.
    wl->addWidget(c.WalingUBList);
    wl->addWidget(c.WalingUCList);
    c.WGradeList = List("WGradeList");
    wl->addWidget(c.WGradeList);
    steel->addWidget(w);

    // Struts.
    auto* s = new QGroupBox("Strut steelwork");
    auto* sl = new QVBoxLayout(s);
    sl->setSpacing(1);
    auto* sOpts = new QGridLayout;
    const char* sCaptions[] = {"", "CHS (Tube)", "UB as H", "UC as H", "UC as I"};
    for (int i = 1; i <= 4; ++i) {
        c.SOpt[std::size_t(i)] = Radio(sCaptions[i], QString("SOpt%1").arg(i));
        sOpts->addWidget(c.SOpt[std::size_t(i)], (i - 1) / 2, (i - 1) % 2);
        QObject::connect(c.SOpt[std::size_t(i)], &QRadioButton::clicked, s, [i] { StrutTypeClick(i); });
    }
    sl->addLayout(sOpts);
    c.StrutTubeList = List("StrutTubeList");
    c.StrutUBList = List("StrutUBList");
    c.StrutUCList = List("StrutUCList");
    // As with the walings, the three strut lists share one place and LoadCofferdamTab shows one of
    // them.
    for (QComboBox* l : {c.StrutTubeList, c.StrutUBList, c.StrutUCList}) sl->addWidget(l);
    c.SGradeList = List("SGradeList");
    sl->addWidget(c.SGradeList);
    steel->addWidget(s);

    // Loads and strut layout.
    auto* right = new QVBoxLayout;
    auto* loads = new QGroupBox("Loads in kN/m");
    auto* ll = new QGridLayout(loads);
    ll->setVerticalSpacing(1);
    ll->addWidget(new QLabel("Basic load"), 0, 0);
    c.BasicLoadLable = Value(loads, "BasicLoadLable");
    ll->addWidget(c.BasicLoadLable, 0, 1);
    auto* factorLabel = new QLabel("Analysis prop load factor");
    factorLabel->setWordWrap(true);
    ll->addWidget(factorLabel, 1, 0);
    ll->addWidget(MakeBox(loads, 7, events), 1, 1);
    ll->addWidget(new QLabel("Min. load"), 2, 0);
    ll->addWidget(MakeBox(loads, 8, events), 2, 1);
    ll->addWidget(new QLabel("Design load"), 3, 0);
    c.DesignLoadLable = Value(loads, "DesignLoadLable");
    ll->addWidget(c.DesignLoadLable, 3, 1);
    c.LoadNoteLable = new QLabel(loads);
    c.LoadNoteLable->setObjectName("LoadNoteLable");
    c.LoadNoteLable->setWordWrap(true);
    // Starts hidden so that an empty note leaves no gap under the loads; LoadCofferdamTab shows it
    // when there is text.
    c.LoadNoteLable->setVisible(false);
    ll->addWidget(c.LoadNoteLable, 4, 0, 1, 2);
    right->addWidget(loads);
    auto* layout = new QGroupBox("Strut layout");
    auto* yl = new QGridLayout(layout);
    yl->setVerticalSpacing(1);
    yl->addWidget(new QLabel("Main struts"), 0, 0);
    yl->addWidget(MakeBox(layout, 9, events), 0, 1);
    yl->addWidget(new QLabel("m"), 0, 2);
    c.CBraceChk = new QCheckBox("Brace");
    c.CBraceChk->setObjectName("CBraceChk");
    yl->addWidget(c.CBraceChk, 1, 0);
    yl->addWidget(MakeBox(layout, 10, events), 1, 1);
    yl->addWidget(new QLabel("m"), 1, 2);
    right->addWidget(layout);
    row->addLayout(right);

    // activated is sent when the user picks a line, not when the code calls setCurrentIndex, so
    // loading the tab does not come back as a choice. The line passed on counts from 0.
    QObject::connect(c.CFrameList, &QComboBox::activated, g, [](int line) { CFrameListClick(line); });
    // The first argument tells SectionListClick which list was used: 0 and 1 are the waling UB and
    // UC lists, 2 to 4 the strut tube, UB and UC lists. Keep these numbers in step with that
    // function.
    QObject::connect(c.WalingUBList, &QComboBox::activated, g, [](int line) { SectionListClick(0, line); });
    QObject::connect(c.WalingUCList, &QComboBox::activated, g, [](int line) { SectionListClick(1, line); });
    QObject::connect(c.StrutTubeList, &QComboBox::activated, g, [](int line) { SectionListClick(2, line); });
    QObject::connect(c.StrutUBList, &QComboBox::activated, g, [](int line) { SectionListClick(3, line); });
    QObject::connect(c.StrutUCList, &QComboBox::activated, g, [](int line) { SectionListClick(4, line); });
    QObject::connect(c.WGradeList, &QComboBox::activated, g, [](int i) { WalingGradeClick(i); });
    QObject::connect(c.SGradeList, &QComboBox::activated, g, [](int i) { StrutGradeClick(i); });
    QObject::connect(c.CBraceChk, &QCheckBox::clicked, g, [](bool on) { BraceClick(on); });
    return g;
}

// Builds the design options: effective length with the support spacing in box 15, the applied
// loads in boxes 13 and 14, and the pin joints. The effective length options count from 0, unlike
// the waling and strut types.
QGroupBox* OptionsGroup(QObject* events) {
    CofferdamTabControls& c = g_controls;
    auto* g = new QGroupBox("Frame Design Options");
    auto* outer = new QVBoxLayout(g);
    outer->setSpacing(2);
    auto* eff = new QGroupBox("Effective Lengths");
    auto* el = new QGridLayout(eff);
    el->setVerticalSpacing(1);
    const char* captions[] = {"Maximum dimension of cofferdam", "Maximum dimension between props",
                              "Distance between supports", "Zero effective length (fully restrained)"};
    for (int i = 0; i < 4; ++i) {
        c.EffectLenOpt[std::size_t(i)] = Radio(captions[i], QString("EffectLenOpt%1").arg(i));
        el->addWidget(c.EffectLenOpt[std::size_t(i)], i, 0, 1, 3);
        QObject::connect(c.EffectLenOpt[std::size_t(i)], &QRadioButton::clicked, eff, [i] { EffectLenClick(i); });
    }
    el->addWidget(new QLabel("Spacing of supports"), 4, 0);
    el->addWidget(MakeBox(eff, 15, events), 4, 1);
    el->addWidget(new QLabel("m"), 4, 2);
    outer->addWidget(eff);

    auto* loads = new QGroupBox("Applied loads");
    auto* ll = new QGridLayout(loads);
    ll->setVerticalSpacing(1);
    ll->addWidget(new QLabel("Accidental load on props"), 0, 0);
    ll->addWidget(MakeBox(loads, 13, events), 0, 1);
    ll->addWidget(new QLabel("kN"), 0, 2);
    ll->addWidget(new QLabel("Access load on walings"), 1, 0);
    ll->addWidget(MakeBox(loads, 14, events), 1, 1);
    ll->addWidget(new QLabel("kN/m"), 1, 2);
    outer->addWidget(loads);

    auto* pins = new QGroupBox("Waling pin joints (no fixity)");
    auto* pl = new QHBoxLayout(pins);
    const char* pinCaptions[] = {"At corners of frame", "At prop positions"};
    for (int i = 0; i < 2; ++i) {
        c.JointCheck[std::size_t(i)] = new QCheckBox(pinCaptions[i]);
        c.JointCheck[std::size_t(i)]->setObjectName(QString("JointCheck%1").arg(i));
        pl->addWidget(c.JointCheck[std::size_t(i)]);
        // Either check box sends the state of both, read after the click has changed it, so the
        // handler gets the complete pair each time.
        QObject::connect(c.JointCheck[std::size_t(i)], &QCheckBox::clicked, pins, [] {
            JointCheckClick(g_controls.JointCheck[0]->isChecked(), g_controls.JointCheck[1]->isChecked());
        });
    }
    outer->addWidget(pins);
    return g;
}

// Builds the right-hand column: the choice of frame view, and the buttons for the table and the
// drawings.
QWidget* DrawingColumn() {
    CofferdamTabControls& c = g_controls;
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* g = new QGroupBox("Drawing options");
    auto* gl = new QVBoxLayout(g);
    gl->setSpacing(1);
    const char* captions[] = {"G.A. of members", "Bending moments", "Shear forces", "Axial forces"};
    for (int i = 0; i < 4; ++i) {
        c.FDrawOpt[std::size_t(i)] = Radio(captions[i], QString("FDrawOpt%1").arg(i));
        gl->addWidget(c.FDrawOpt[std::size_t(i)]);
        QObject::connect(c.FDrawOpt[std::size_t(i)], &QRadioButton::clicked, g, [i] { FrameDrawOptionClick(i); });
    }
    v->addWidget(g);
    // Captures the layout pointer by value and adds each button as it is made, so the order of the
    // calls is the order on the screen.
    auto button = [v](const char* caption, const char* name) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        v->addWidget(b);
        return b;
    };
    c.TablesBtn = button("Table of calculated values", "TablesBtn");
    c.DrawPlanBtn = button("Draw plan", "DrawPlanBtn");
    c.DrawFrameBtn = button("Draw frame", "DrawFrameBtn");
    c.DrawSectionBtn = button("Draw cross section", "DrawSectionBtn");
    v->addStretch(1);
    // The click is ignored while either suppress flag is set, so the table is not prepared from a
    // tab that is still being filled. PrepareFrameCheckTable has to come before the table is
    // shown.
    QObject::connect(c.TablesBtn, &QPushButton::clicked, box, [box] {
        if (IsSet(SuppressEvents) || IsSet(SuppressFrameEvents)) return;
        PrepareFrameCheckTable();
        ShowFrameCheckTable(box->window());
    });
    // ShowDrawing takes one number for all drawings: -2 is the plan, -1 the cross section, and a
    // positive number a frame. Frames count from 1 and list lines from 0, so the first line asks
    // for drawing 1.
    QObject::connect(c.DrawPlanBtn, &QPushButton::clicked, box, [] { ShowDrawing(-2); });
    QObject::connect(c.DrawFrameBtn, &QPushButton::clicked, box,
                     [] { ShowDrawing(static_cast<Integer>(g_controls.CFrameList->currentIndex() + 1)); });
    QObject::connect(c.DrawSectionBtn, &QPushButton::clicked, box, [] { ShowDrawing(-1); });
    return box;
}

void SetChecked(QRadioButton* r) {
    if (r) r->setChecked(true);
}

// Option buttons of a group with none chosen (a value outside the group).
template <std::size_t N>
void ClearGroup(const std::array<QRadioButton*, N>& buttons) {
    // Qt ignores setChecked(false) on the checked button of an exclusive group. Exclusion is
    // therefore switched off for the moment of clearing and back on afterwards, or the old choice
    // would stay visible.
    for (QRadioButton* r : buttons)
        if (r) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
}

}  // namespace

// Gives other code the live set of controls, not a copy; its pointers are replaced when the tab is
// built again.
CofferdamTabControls& CofferdamTab() { return g_controls; }

// Builds the whole tab on the given page and, when the host has a picture, sets up the canvas for
// the frame view. With a null page it leaves the controls empty and returns, and the other
// functions then do nothing to them.
void BuildCofferdamTab(TabHost& host, QWidget* page) {
    CofferdamTabControls& c = g_controls;
    // Drops the pointers of an earlier build first, so that none is left if this build stops at
    // the null page.
    c = CofferdamTabControls{};
    g_page = page;
    if (!page) return;
    // Made before the groups because each input box installs it as its event filter. It is handed
    // BoxIndex and BoxLostFocus, which turn a widget into a box number and act on that number.
    auto* events = new BoxFocusEvents(page, BoxIndex, BoxLostFocus);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    auto* left = new QVBoxLayout;
    QGroupBox* plan = PlanGroup(events);
    left->addWidget(plan);
    // Under the plan sizes, where the column has room: how the frame's struts
    // are held, and where its members run into each other.
    c.FrameNotesLable = new QLabel;
    c.FrameNotesLable->setObjectName("FrameNotesLable");
    c.FrameNotesLable->setWordWrap(true);
    c.FrameNotesLable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.FrameNotesLable->setMaximumWidth(plan->sizeHint().width());  // the column keeps its width
    left->addWidget(c.FrameNotesLable);
    left->addStretch(1);
    row->addLayout(left);
    row->addWidget(FrameGroup(events), 1);
    row->addWidget(OptionsGroup(events));
    row->addWidget(DrawingColumn());

    // The frame view draws on the picture of the upper area.
    if (PictureBox* box = host.GenPic) {
        // The canvas gets a function that fetches the picture's image rather than a fixed
        // reference to it, so it keeps to whatever image the picture box holds at the time.
        g_canvas = std::make_unique<PaintCanvas>([box]() -> QImage& { return box->Canvas(); }, ScreenDpi());
        g_canvas->SetBackColour(box->BackColor());
        // update() asks Qt for a repaint later; it does not paint at once.
        g_canvas->Shown = [box] { box->update(); };
        FrameViewCanvas = g_canvas.get();
        // When the picture goes, the lent pointer is cleared before the canvas is freed, so the
        // views find null and draw nothing. The comparison leaves the pointer alone if it has
        // meanwhile been set to another canvas.
        QObject::connect(box, &QObject::destroyed, [] {
            if (FrameViewCanvas == g_canvas.get()) FrameViewCanvas = nullptr;
            g_canvas.reset();
        });
    }
    // The cofferdam drawings the print run asks for come with the tab.
    InstallCofferdamDrawings();
}

// Fills the lists from the catalogues, emptying each one first so that a second call does not
// double the lines. The test of one list stands for all of them, since they are made in the same
// build.
void FillCofferdamLists() {
    CofferdamTabControls& c = g_controls;
    if (!c.StrutTubeList) return;
    auto name = [](const auto& s) { return QString::fromStdString(s.Name.str()); };
    c.StrutTubeList->clear();
    for (int i = 1; i <= TubeSectionCount && i < static_cast<int>(TubeSections.size()); ++i)
        c.StrutTubeList->addItem(name(TubeSections[i]));
    c.WalingUBList->clear();
    c.StrutUBList->clear();
    // Walings and struts choose from the same UB catalogue, so one loop fills both lists and the
    // same line means the same section in each. The UC lists below work likewise.
    for (int i = 1; i <= UBSectionCount && i < static_cast<int>(UBSections.size()); ++i) {
        c.StrutUBList->addItem(name(UBSections[i]));
        c.WalingUBList->addItem(name(UBSections[i]));
    }
    c.WalingUCList->clear();
    c.StrutUCList->clear();
    for (int i = 1; i <= FrameUCSectionCount && i < static_cast<int>(FrameUCSections.size()); ++i) {
        c.StrutUCList->addItem(name(FrameUCSections[i]));
        c.WalingUCList->addItem(name(FrameUCSections[i]));
    }
    c.WGradeList->clear();
    c.SGradeList->clear();
    AddAll(c.WGradeList, SteelGradeTexts());
    AddAll(c.SGradeList, SteelGradeTexts());
}

// Empties what the tab shows without taking the section names out of the lists. It does not reset
// check boxes or option buttons; LoadCofferdamTab sets those.
void ClearCofferdamTab() {
    CofferdamTabControls& c = g_controls;
    if (!g_page || !c.CofferDimsCheck) return;
    for (int n = kFirstCofferdamBox; n <= kLastCofferdamBox; ++n) {
        QLineEdit* box = c.InputOtherBox[std::size_t(n)];
        // Blocks the box's signals until the end of this pass of the loop, so that emptying it
        // cannot pass for typing by the user.
        QSignalBlocker block(box);
        box->clear();
    }
    for (QLabel* l : {c.ActLengthBox, c.ActWidthBox, c.FOverLBox, c.FOverWBox, c.FCenterLBox, c.FCenterWBox,
                      c.BasicLoadLable, c.DesignLoadLable, c.FrameNotesLable, c.LoadNoteLable})
        l->clear();
    c.LoadNoteLable->setVisible(false);
    QComboBox* lists[] = {c.WalingUBList, c.WalingUCList, c.WGradeList, c.StrutTubeList,
                          c.StrutUBList,  c.StrutUCList,  c.SGradeList};
    for (QComboBox* l : lists) {
        QSignalBlocker block(l);
        // Index -1 means no line is selected; the lines themselves stay, so the lists need not be
        // filled again.
        l->setCurrentIndex(-1);
    }
    // The frames are the prop levels of the project: the list is made again
    // when the tab is next shown.
    QSignalBlocker block(c.CFrameList);
    // An empty list has a count of 0, which differs from the prop count of any project with props,
    // and that difference makes LoadCofferdamTab build the list again.
    c.CFrameList->clear();
}

// Shows the current project and frame on the tab. The values are all worked out first by
// LoadCofferdamTabValues, then copied into the controls, and the picture is drawn last.
void LoadCofferdamTab() {
    CofferdamTabControls& c = g_controls;
    if (!g_page || !c.CofferDimsCheck) return;
    // Entered from another tab: the frame list follows the prop levels.
    const bool entered = MainTabIndex != LastTab || c.CFrameList->count() != ProjectHeader.PropCount;
    const CofferdamTabValues v = LoadCofferdamTabValues();

    c.CofferDimsCheck->setChecked(v.fitToPiles);
    for (int n = kFirstCofferdamBox; n <= kLastCofferdamBox; ++n) {
        QLineEdit* box = c.InputOtherBox[std::size_t(n)];
        // Replaces whatever stands in the box, so a typed entry must have been taken over by
        // BoxLostFocus before the tab is loaded, or it is lost.
        box->setText(QString::fromStdString(v.boxText[std::size_t(n)]));
        box->setEnabled(v.boxEnabled[std::size_t(n)]);
    }
    c.ActLengthBox->setText(QString::fromStdString(v.finalLength));
    c.ActWidthBox->setText(QString::fromStdString(v.finalWidth));
    c.FOverLBox->setText(QString::fromStdString(v.overallLength));
    c.FOverWBox->setText(QString::fromStdString(v.overallWidth));
    c.FCenterLBox->setText(QString::fromStdString(v.centreLength));
    c.FCenterWBox->setText(QString::fromStdString(v.centreWidth));
    // The frame lines are made again on arrival from another tab or when their number no longer
    // fits: 3 lines against 4 props, say. Otherwise they stay as they are.
    if (entered) {
        c.CFrameList->clear();
        AddAll(c.CFrameList, v.frameLines);
    }
    // Set on every load and not just after a refill, because clearing the list loses its selection
    // and the current frame can change while the lines stay.
    c.CFrameList->setCurrentIndex(v.frameLine);
    c.JointCheck[0]->setChecked(v.cornerPins);
    c.JointCheck[1]->setChecked(v.propPins);
    // A negative value means that no option applies, so the group is shown with none chosen.
    if (v.effectiveLength >= 0) SetChecked(c.EffectLenOpt[std::size_t(v.effectiveLength)]);
    else ClearGroup(c.EffectLenOpt);

    // Raised while the controls of the frame are filled and lowered once they all agree, so that
    // code testing the flag does not act on a half-filled frame. Keep any new control of the frame
    // between the two assignments.
    SuppressFrameEvents = kTrue;
    if (v.walingType >= 1) SetChecked(c.WOpt[std::size_t(v.walingType)]);
    else ClearGroup(c.WOpt);
    // The list is made visible and given its line by the same value, walingList, so the selection
    // lands in the list that is seen. The hidden list keeps its old line.
    c.WalingUBList->setVisible(v.walingList == 0);
    c.WalingUCList->setVisible(v.walingList == 1);
    (v.walingList == 0 ? c.WalingUBList : c.WalingUCList)->setCurrentIndex(v.walingSection);
    c.WGradeList->setCurrentIndex(v.walingGrade);
    if (v.strutType >= 1) SetChecked(c.SOpt[std::size_t(v.strutType)]);
    else ClearGroup(c.SOpt);
    // The order here gives strutList its meaning: 0 tubes, 1 UB, 2 UC. The value is used as an
    // index without a test, so it must lie in 0 to 2.
    QComboBox* strutLists[] = {c.StrutTubeList, c.StrutUBList, c.StrutUCList};
    for (int k = 0; k < 3; ++k) strutLists[k]->setVisible(v.strutList == k);
    strutLists[v.strutList]->setCurrentIndex(v.strutSection);
    c.SGradeList->setCurrentIndex(v.strutGrade);
    c.CBraceChk->setChecked(v.brace);
    c.BasicLoadLable->setText(QString::fromStdString(v.basicLoad));
    c.DesignLoadLable->setText(QString::fromStdString(v.designLoad));
    QStringList notes;
    for (const std::string& n : v.frameNotes) notes << QString::fromStdString(n);
    c.FrameNotesLable->setText(notes.join('\n'));
    c.LoadNoteLable->setText(QString::fromStdString(v.loadNote));
    c.LoadNoteLable->setVisible(!v.loadNote.empty());
    SuppressFrameEvents = kFalse;

    SetChecked(c.FDrawOpt[std::size_t(v.drawOption)]);
    // Comes after the controls are filled and the flag is lowered. It draws from the design that
    // already exists, so any designing has to be done before this point.
    DrawFrameView();
}

// Passes straight on to ShowFrameView and refills none of the controls itself; that is the work of
// LoadCofferdamTab.
void DrawCofferdamView() { ShowFrameView(); }
