/*
 * Builds the three pages of the options tab and shows the stored options in them. BuildOptionsTab
 * must run first: it makes the controls and records them in g_controls, which the click handlers
 * and LoadOptionsTab then read. A user's choice goes from a control's signal to a routine of the
 * core, and typed text follows when its box loses focus or a command asks for it. In the other
 * direction LoadOptionsTab copies the model into the controls and decides which of them can be
 * edited. Both LoadOptionsTab and CommitOptionBoxEdit do nothing while no page exists.
 */
#include "analysis/ui/options_tab.h"

#include <QAbstractButton>
#include <QApplication>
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
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/options_rules.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/tabhost.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/format.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/qt/twips.h"
#include "platform/qt/wrapradio.h"

namespace {

OptionsTabControls g_controls;
// The tab's page; the controls go with their window.
QPointer<QWidget> g_page;
// What the button "View factored soil properties " shows.
std::function<void()> g_viewFactoredSoils;

// The guarded page pointer turns null when Qt destroys the page, so this becomes false then,
// whatever g_controls still holds. Test it before touching a control from outside the handlers.
bool Built() { return g_page && g_controls.OptionsTabs; }

// Compares addresses only, so it can be asked about any object. The result -1 means the object is
// not one of the option boxes, which CommitOptionBoxEdit relies on to ignore focus that is
// elsewhere.
int BoxIndex(const QObject* o) {
    for (int n = 0; n < kOptionBoxCount; ++n)
        if (g_controls.InputOptionsBox[static_cast<std::size_t>(n)] == o) return n;
    return -1;
}

// The LostFocus of one box: the core stores and checks the value; the texts
// it puts back show while its message is up.
void BoxLostFocus(int n) {
    QLineEdit* box = g_controls.InputOptionsBox[static_cast<std::size_t>(n)];
    if (!box) return;
    // The callback holds a guarded pointer, so a box destroyed before the text comes back is
    // skipped instead of written to.
    QPointer<QLineEdit> guard(box);
    OptionBoxLostFocus(n, box->text().toStdString(), [guard](const std::string& text) {
        // Shown at once: the amended message that follows is modal, and the
        // box must show the limit stored, not the value refused, while it is up.
        if (guard) {
            guard->setText(QString::fromStdString(text));
            guard->repaint();
        }
    });
}

// Makes box n and enters it in the table under that number. The number ties the box to its option:
// FillBox asks for the text of n and BoxLostFocus stores under n. Each number may be used for one
// box only, since a second call would replace the first box in the table.
QLineEdit* MakeBox(QWidget* parent, int n) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString("InputOptionsBox%1").arg(n));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(TwipsToPixels(900));
    g_controls.InputOptionsBox[static_cast<std::size_t>(n)] = box;
    // The signal textEdited is sent for the user's typing but not for setText, so filling the
    // boxes from the model does not count as a change.
    QObject::connect(box, &QLineEdit::textEdited, box, [] { OptionBoxChange(); });
    return box;
}

// The parent may be left out, because a layout that belongs to a widget gives the label that
// widget as its parent. Wrapping lets the long explanations follow the width of their column.
QLabel* Label(const QString& text, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The frame starts without a parent and gets one when its column's layout is added to the page.
QGroupBox* Frame(const QString& caption) {
    auto* f = new QGroupBox(caption);
    return f;
}

// A row of a form: label, box, unit.
void BoxRow(QGridLayout* g, int row, const QString& label, int box, const QString& unit, QWidget* parent) {
    // Here row is the place in the grid, while box is the option number that MakeBox registers;
    // the two are unrelated.
    g->addWidget(Label(label), row, 0);
    g->addWidget(MakeBox(parent, box), row, 1);
    if (!unit.isEmpty()) g->addWidget(new QLabel(unit), row, 2);
}

// Returns a button that belongs to no group yet. The caller adds it to a QButtonGroup, which makes
// the choices exclude one another, and enters it in g_controls so that LoadOptionsTab can select
// it.
QRadioButton* Radio(const QString& caption, const QString& name) {
    auto* b = new WrapRadio(caption);
    b->setObjectName(name);
    return b;
}

// ---------------------------------------------------------------- the pages

QWidget* CodesPage() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);

    auto* code = Frame("Code of practice or reference document");
    auto* cv = new QVBoxLayout(code);
    cv->setSpacing(1);
    cv->addWidget(Label("Select an appropriate code of practice or reference document for the analysis of the wall. "
                        "The remaining sections of this tab show detailed options which can only be edited if the "
                        "custom code selection is used."));
    // The number is the button's place in CodeOpt, and LoadOptionsTab uses the stored code as that
    // index. The list goes from 3 to 7, so places 4 to 6 get no button and any reader of CodeOpt
    // must expect that.
    const std::pair<int, const char*> codes[] = {
        {0, "Ciria R104 Burland and Potts - Permanent Works"},
        {1, "Ciria R104 Burland and Potts - Temporary Works (Drained)"},
        {2, "CP2:1951 Code of practice on earth retaining structures."},
        {3, "BSC Piling Handbook (Sixth edition)"},
        {7, "Eurocode 7 ULS - Design Approach 1 - Combination 1"},
        {8, "Eurocode 7 ULS - Design Approach 1 - Combination 2"},
        {9, "Eurocode 7 SLS - For deflection calculation"},
        {10, "Custom parameters (Based on last code selected)"},
    };
    auto* codeGroup = new QButtonGroup(code);
    for (const auto& [n, caption] : codes) {
        QRadioButton* b = Radio(caption, QString("CodeOpt%1").arg(n));
        codeGroup->addButton(b, n);
        g_controls.CodeOpt[static_cast<std::size_t>(n)] = b;
        cv->addWidget(b);
        // The handler keeps its own copy of n, because the list of codes is gone once the page has
        // been built.
        QObject::connect(b, &QRadioButton::clicked, b, [n] { SelectCodeOfPractice(n); });
    }
    cv->addWidget(Label("Wall deflections are not calculated for any analysis where load factors or soil strength "
                        "factors above unity are specified. This is because deflections should be taken from a "
                        "serviceability (unfactored) analysis rather than a ULS analysis."));
    cv->addStretch();
    h->addWidget(code, 5);

    auto* mid = new QVBoxLayout;
    auto* global = Frame("Global stability factor (applies to main wall and anchors)");
    auto* gg = new QGridLayout(global);
    gg->setVerticalSpacing(1);
    gg->addWidget(Label("The global stability factor is a lumped factor used in limit equilibrium analysis. The "
                        "factor is the one reported as the stability factor in the analysis results for both the "
                        "main wall (rotation) or anchors (translation). Generally for ULS analysis this factor is "
                        "unity."),
                  0, 0, 1, 3);
    BoxRow(gg, 1, "Global stability factor", 0, QString(), global);
    gg->addWidget(new QLabel("Applied to"), 2, 0);
    // The empty first entry makes the captions run from 1 to 3, the values of StabilityMethod that
    // LoadOptionsTab accepts as an index into AnalysisType.
    const char* types[] = {"", "Gross passive soil pressures", "Nett passive pressures", "Nett available passive"};
    auto* typeGroup = new QButtonGroup(global);
    for (int i = 1; i <= 3; ++i) {
        QRadioButton* b = Radio(types[i], QString("AnalysisType%1").arg(i));
        typeGroup->addButton(b, i);
        g_controls.AnalysisType[static_cast<std::size_t>(i)] = b;
        // The explanation, the box and the heading take rows 0 to 2, so choice 1 stands in row 3
        // and choice 3 in row 5.
        gg->addWidget(b, 2 + i, 0, 1, 3);
        QObject::connect(b, &QRadioButton::clicked, b, [i] { AnalysisTypeClick(i); });
    }
    mid->addWidget(global);

    auto* embed = Frame("Factors on embedment (applies to main wall analysis only)");
    auto* eg = new QGridLayout(embed);
    eg->setVerticalSpacing(1);
    BoxRow(eg, 0, "FOS on embedment", 3, QString(), embed);
    BoxRow(eg, 1, "Additional embedment factor on cantilever wall as part of calculation method", 4, QString(),
           embed);
    mid->addWidget(embed);
    mid->addStretch();
    h->addLayout(mid, 4);

    auto* right = new QVBoxLayout;
    auto* strength = Frame("Partial factors on soil shear strength (main wall and anchors)");
    auto* sg = new QGridLayout(strength);
    sg->setVerticalSpacing(1);
    BoxRow(sg, 0, "Factor on Tan(Phi)", 1, QString(), strength);
    BoxRow(sg, 1, "Factor on drained cohesion", 2, QString(), strength);
    // Box 22 stands below boxes 1 and 2: the numbers identify options and do not follow the order
    // on the screen. Renumbering them to look tidy would connect boxes to the wrong options.
    BoxRow(sg, 2, "Factor on undrained cohesion", 22, QString(), strength);
    auto* view = new QPushButton("View factored soil properties ", strength);
    view->setObjectName("ViewAFSoilBtn0");
    g_controls.ViewAFSoilBtn[0] = view;
    QObject::connect(view, &QPushButton::clicked, view, [] {
        // The function is looked up at the moment of the click, so the button uses what the latest
        // BuildOptionsTab was given. Calling an empty std::function throws, hence the test.
        if (g_viewFactoredSoils) g_viewFactoredSoils();
    });
    sg->addWidget(view, 3, 0, 1, 3);
    right->addWidget(strength);

    auto* loads = Frame("Partial load factors (applies to main wall and anchors)");
    auto* lg = new QGridLayout(loads);
    lg->setVerticalSpacing(1);
    lg->addWidget(new QLabel("Active side"), 0, 1);
    lg->addWidget(new QLabel("Passive side"), 0, 2);
    lg->addWidget(Label("Factor on soil pressures"), 1, 0);
    // These rows hold two boxes each, one for each side of the wall, so they are laid out by hand
    // and not with BoxRow.
    lg->addWidget(MakeBox(loads, 23), 1, 1);
    lg->addWidget(MakeBox(loads, 24), 1, 2);
    lg->addWidget(Label("Factor on water pressures"), 2, 0);
    lg->addWidget(MakeBox(loads, 25), 2, 1);
    lg->addWidget(MakeBox(loads, 26), 2, 2);
    // The columns change their meaning from here on: boxes 27 and 28 are for loads on the soil and
    // loads on the wall, not for the active and the passive side. The second pair of headings says
    // so to the user.
    lg->addWidget(Label("Loads applied to the soil"), 3, 1);
    lg->addWidget(Label("Loads applied to the wall"), 3, 2);
    lg->addWidget(Label("Factor on applied loads"), 4, 0);
    lg->addWidget(MakeBox(loads, 27), 4, 1);
    lg->addWidget(MakeBox(loads, 28), 4, 2);
    right->addWidget(loads);
    right->addStretch();
    h->addLayout(right, 4);
    return page;
}

// Lays out the settings that do not depend on the code chosen. Handlers here that also enable or
// disable other controls test SuppressEvents first, so that a click during suppression changes
// neither the screen nor the options. The enabling rules in those handlers are repeated in
// LoadOptionsTab, and the two must be changed together.
QWidget* GeneralPage() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);

    auto* col1 = new QVBoxLayout;
    auto* low = Frame("Method of analysis for low propped walls");
    auto* lv = new QVBoxLayout(low);
    lv->setSpacing(1);
    const char* lows[] = {"", "Piling Handbook Jan 2005 (8th Edition)", "Ciria C580 \"Embedded Retaining Walls\""};
    auto* lowGroup = new QButtonGroup(low);
    for (int i = 1; i <= 2; ++i) {
        QRadioButton* b = Radio(lows[i], QString("AnalysisLowProp%1").arg(i));
        lowGroup->addButton(b, i);
        g_controls.AnalysisLowProp[static_cast<std::size_t>(i)] = b;
        lv->addWidget(b);
        // Button 2 passes true, which matches LoadOptionsTab, where a set LowPropMethod selects
        // button 2.
        QObject::connect(b, &QRadioButton::clicked, b, [i] { AnalysisLowPropClick(i == 2); });
    }
    col1->addWidget(low);

    auto* stages = Frame("Stage selection for analysis");
    auto* sv = new QVBoxLayout(stages);
    sv->setSpacing(1);
    sv->addWidget(Label("The options below control the construction stages that are selected for analysis from the "
                        "stages in the construction stage table. The defaults will select the critical stages for "
                        "most normal wall construction sequences."));
    const char* sels[] = {"Manual selection on construction stage table", "Automatic generation of stages to analyse"};
    auto* selGroup = new QButtonGroup(stages);
    for (int i = 0; i <= 1; ++i) {
        QRadioButton* b = Radio(sels[i], QString("StageSelOpt%1").arg(i));
        selGroup->addButton(b, i);
        g_controls.StageSelOpt[static_cast<std::size_t>(i)] = b;
        sv->addWidget(b);
        QObject::connect(b, &QRadioButton::clicked, b, [i] {
            if (IsSet(SuppressEvents)) return;
            // Kinds 3 to 6 can be ticked only under automatic selection. Kinds 1 and 2 are left
            // out because LoadOptionsTab keeps them disabled under either choice. The check boxes
            // are made further down, which is no problem as the handler looks them up when it is
            // clicked.
            for (int k = 3; k <= 6; ++k) g_controls.AnalysisStage[static_cast<std::size_t>(k)]->setEnabled(i == 1);
            StageSelOptClick(i == 0);
        });
    }
    const char* kinds[] = {"",
                           "Before inserting each prop",
                           "Removal of prop",
                           "Excavation or fill",
                           "Change in water pressures",
                           "Load application",
                           "Final stage"};
    auto* kg = new QGridLayout;
    kg->setVerticalSpacing(1);
    for (int i = 1; i <= 6; ++i) {
        auto* c = new QCheckBox(kinds[i]);
        c->setObjectName(QString("AnalysisStage%1").arg(i));
        g_controls.AnalysisStage[static_cast<std::size_t>(i)] = c;
        // Fills the grid column by column, three to a column: kind 3 goes to row 2 of column 0,
        // kind 4 to row 0 of column 1 and kind 6 to row 2 of column 1.
        kg->addWidget(c, (i - 1) % 3, (i - 1) / 3);
        QObject::connect(c, &QCheckBox::clicked, c, [i](bool ticked) { AnalysisStageClick(i, ticked); });
    }
    sv->addLayout(kg);
    col1->addWidget(stages);
    col1->addStretch();
    h->addLayout(col1, 4);

    auto* passive = Frame("Factor on passive earth pressures");
    auto* pg = new QGridLayout(passive);
    pg->setVerticalSpacing(1);
    pg->addWidget(Label("In the event that the actual factor of safety determined by stability analysis is less "
                        "than"),
                  0, 0, 1, 2);
    const char* triggers[] = {"Unity", "Required FOS defined in the wall analysis options",
                              "User defined trigger FOS value"};
    auto* trigGroup = new QButtonGroup(passive);
    for (int i = 0; i <= 2; ++i) {
        QRadioButton* b = Radio(triggers[i], QString("FOSTriggerOpt%1").arg(i));
        trigGroup->addButton(b, i);
        g_controls.FOSTriggerOpt[static_cast<std::size_t>(i)] = b;
        pg->addWidget(b, 1 + i, 0);
        QObject::connect(b, &QRadioButton::clicked, b, [i] {
            if (IsSet(SuppressEvents)) return;
            // Box 5 holds the user's own trigger value, so it can be edited only with the third
            // choice.
            g_controls.InputOptionsBox[5]->setEnabled(i == 2);
            FOSTriggerOptClick(i);
        });
    }
    // Row 3 is the row of the third trigger (1 + 2), so the box stands beside the choice it
    // belongs to. Moving the radio buttons means moving this box as well.
    pg->addWidget(MakeBox(passive, 5), 3, 1);
    pg->addWidget(Label("Then the following factor of safety should be applied to gross passive earth pressures "
                        "when calculating pile and prop forces."),
                  4, 0, 1, 2);
    const char* applied[] = {"No factor applied (full ultimate passive resistance allowed)",
                             "Required FOS on moments from wall analysis options", "User defined applied FOS value",
                             "No passive earth pressures to be used. (Kp=0)"};
    auto* applGroup = new QButtonGroup(passive);
    for (int i = 0; i <= 3; ++i) {
        QRadioButton* b = Radio(applied[i], QString("FOSAppliedOpt%1").arg(i));
        applGroup->addButton(b, i);
        g_controls.FOSAppliedOpt[static_cast<std::size_t>(i)] = b;
        // Rows 5 to 8 hold these choices. The box for the user's applied factor goes in row 7
        // below, beside choice 2.
        pg->addWidget(b, 5 + i, 0);
        QObject::connect(b, &QRadioButton::clicked, b, [i] {
            if (IsSet(SuppressEvents)) return;
            g_controls.InputOptionsBox[6]->setEnabled(i == 2);
            FOSAppliedOptClick(i);
        });
    }
    pg->addWidget(MakeBox(passive, 6), 7, 1);
    // The choices end at row 8, so the empty row 9 takes the spare height and keeps the rows above
    // together.
    pg->setRowStretch(9, 1);
    h->addWidget(passive, 4);

    // The last two columns: tension cracks and pressures, then the wall's
    // structural model and the total stress option.
    auto* col3 = new QVBoxLayout;
    auto* col4 = new QVBoxLayout;
    auto* cracks = Frame("Tension Cracks");
    auto* cg = new QGridLayout(cracks);
    cg->setVerticalSpacing(1);
    auto* autoCrack = new QCheckBox("Automatic calculation of tension crack depth");
    autoCrack->setObjectName("AutoTensionCheck");
    g_controls.AutoTensionCheck = autoCrack;
    cg->addWidget(autoCrack, 0, 0, 1, 3);
    // The caption and the unit are kept in g_controls because they are greyed together with box 10
    // whenever the depth is calculated automatically.
    g_controls.TensionLable = new QLabel("Depth of tension crack");
    g_controls.TensionLable->setObjectName("TensionLable");
    g_controls.mLable = new QLabel("m");
    g_controls.mLable->setObjectName("mLable");
    cg->addWidget(g_controls.TensionLable, 1, 0);
    cg->addWidget(MakeBox(cracks, 10), 1, 1);
    cg->addWidget(g_controls.mLable, 1, 2);
    QObject::connect(autoCrack, &QCheckBox::clicked, autoCrack, [](bool ticked) {
        if (IsSet(SuppressEvents)) return;
        // The three controls are pointers of different types, and a braced list in a range loop
        // needs a single type, hence the casts to QWidget.
        for (QWidget* c : {static_cast<QWidget*>(g_controls.InputOptionsBox[10]),
                           static_cast<QWidget*>(g_controls.TensionLable), static_cast<QWidget*>(g_controls.mLable)})
            c->setEnabled(!ticked);
        AutoTensionCheckClick(ticked);
    });
    col3->addWidget(cracks);

    auto* pins = Frame("Structural analysis method for wall");
    auto* pv = new QVBoxLayout(pins);
    pv->setSpacing(1);
    const char* pinTexts[] = {"", "Pins at second and lower frame levels",
                              "Continuous analysis (refer to help/manuals)"};
    auto* pinGroup = new QButtonGroup(pins);
    for (int i = 1; i <= 2; ++i) {
        QRadioButton* b = Radio(pinTexts[i], QString("AnalysisPins%1").arg(i));
        pinGroup->addButton(b, i);
        g_controls.AnalysisPins[static_cast<std::size_t>(i)] = b;
        pv->addWidget(b);
        // Here button 1 passes true, unlike the low prop choice, where it is button 2.
        // LoadOptionsTab selects button 1 when PinnedFrames is set.
        QObject::connect(b, &QRadioButton::clicked, b, [i] { AnalysisPinsClick(i == 1); });
    }
    col4->addWidget(pins);

    auto* pressures = Frame("Pressures");
    auto* prg = new QGridLayout(pressures);
    prg->setVerticalSpacing(1);
    BoxRow(prg, 0, "Min. equivalent fluid density", 7, "kN/m3", pressures);
    BoxRow(prg, 1, "Nominal phi for applied loads", 8, "degrees", pressures);
    BoxRow(prg, 2, "Depth of passive softened soil", 9, "m", pressures);
    col3->addWidget(pressures);

    auto* total = Frame("Total stress option");
    auto* tv = new QVBoxLayout(total);
    tv->setSpacing(1);
    const char* totals[] = {
        "Use total stress analysis on any soils with a cohesion value of 20kN/m2 or higher. (Default setting).",
        "Use effective stress analysis in all soils. "};
    auto* totalGroup = new QButtonGroup(total);
    for (int i = 0; i <= 1; ++i) {
        QRadioButton* b = Radio(totals[i], QString("TotalStressOpt%1").arg(i));
        totalGroup->addButton(b, i);
        g_controls.TotalStressOpt[static_cast<std::size_t>(i)] = b;
        tv->addWidget(b);
        // Button 1, effective stress in all soils, passes true, in step with EffectiveStressOnly
        // in LoadOptionsTab.
        QObject::connect(b, &QRadioButton::clicked, b, [i] { TotalStressOptClick(i == 1); });
    }
    col4->addWidget(total);
    col3->addStretch();
    col4->addStretch();
    h->addLayout(col3, 3);
    h->addLayout(col4, 3);
    return page;
}

// Lays out the wall and the dimension L on the left and the struts and walings on the right. There
// is one set of strut and waling controls for all the prop levels, and the list above them chooses
// the level they show.
QWidget* DeflectionPage() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);

    auto* col1 = new QVBoxLayout;
    auto* wall = Frame("Wall");
    auto* wg = new QGridLayout(wall);
    wg->setVerticalSpacing(1);
    const char* walls[] = {"Calculate wall stiffness from current wall design values",
                           "Input wall stiffness values directly into boxes below"};
    auto* wallGroup = new QButtonGroup(wall);
    for (int i = 0; i <= 1; ++i) {
        QRadioButton* b = Radio(walls[i], QString("WallOpt%1").arg(i));
        wallGroup->addButton(b, i);
        g_controls.WallOpt[static_cast<std::size_t>(i)] = b;
        wg->addWidget(b, i, 0, 1, 3);
        // This handler leaves boxes 11 and 12 as they are; LoadOptionsTab decides whether they can
        // be edited.
        QObject::connect(b, &QRadioButton::clicked, b, [i] { WallOptClick(i); });
    }
    BoxRow(wg, 2, "Moment of Inertia (Ixx)", 11, "cm4/m", wall);
    BoxRow(wg, 3, "Young's Modulus (E)", 12, "kN/mm2", wall);
    col1->addWidget(wall);

    auto* lvalue = Frame("L value");
    auto* lg = new QGridLayout(lvalue);
    lg->setVerticalSpacing(1);
    lg->addWidget(Label("The pile deflection due to soil movement is calculated on the basis of spring supports. The "
                        "soil movement is based on Hook's Law. Deflection = (F x L)/(E x A). By default L is "
                        "considered to be equal to be the piles penetration below passive ground level. "
                        "Alternatively a value may be entered here to override the automatic generation of L."),
                  0, 0, 1, 3);
    const char* ls[] = {"Automatic generation of dimension L", "Manual overide value for dimension L"};
    auto* lGroup = new QButtonGroup(lvalue);
    for (int i = 0; i <= 1; ++i) {
        QRadioButton* b = Radio(ls[i], QString("LOpt%1").arg(i));
        lGroup->addButton(b, i);
        g_controls.LOpt[static_cast<std::size_t>(i)] = b;
        lg->addWidget(b, 1 + i, 0, 1, 3);
        QObject::connect(b, &QRadioButton::clicked, b, [i] {
            if (IsSet(SuppressEvents)) return;
            // The box for L is open only for the manual value, the same rule that LoadOptionsTab
            // applies from DimensionLManual.
            g_controls.InputOptionsBox[13]->setEnabled(i == 1);
            LOptClick(i == 1);
        });
    }
    BoxRow(lg, 3, "Dimension L", 13, "m", lvalue);
    col1->addWidget(lvalue);
    col1->addStretch();
    h->addLayout(col1, 5);

    auto* props = Frame("Struts and Walings");
    auto* pv = new QVBoxLayout(props);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Current prop level"));
    auto* frames = new QComboBox(props);
    frames->setObjectName("FrameList");
    g_controls.FrameList = frames;
    top->addWidget(frames);
    top->addStretch();
    pv->addLayout(top);
    // The signal activated is sent only when the user picks an entry, so refilling the list in
    // LoadOptionsTab does not call FrameListClick. The index passed on counts from 0, while prop
    // levels count from 1.
    QObject::connect(frames, qOverload<int>(&QComboBox::activated), frames, [](int index) { FrameListClick(index); });

    auto* inner = new QHBoxLayout;
    auto* struts = Frame("Struts");
    auto* sg = new QGridLayout(struts);
    sg->setVerticalSpacing(1);
    const char* propTexts[] = {"Enter strut/tie stiffness directly into boxes below",
                               "Calculate strut stiffness from cofferdam frame data"};
    auto* propGroup = new QButtonGroup(struts);
    for (int i = 0; i <= 1; ++i) {
        QRadioButton* b = Radio(propTexts[i], QString("PropOpt%1").arg(i));
        propGroup->addButton(b, i);
        g_controls.PropOpt[static_cast<std::size_t>(i)] = b;
        sg->addWidget(b, i, 0, 1, 3);
        QObject::connect(b, &QRadioButton::clicked, b, [i] { PropOptClick(i); });
    }
    BoxRow(sg, 2, "Cross sectional area", 14, "cm2", struts);
    BoxRow(sg, 3, "Young's Modulus (E)", 15, "kN/mm2", struts);
    BoxRow(sg, 4, "Length for deflection", 16, "m (half length)", struts);
    BoxRow(sg, 5, "Strut spacing", 17, "m", struts);
    BoxRow(sg, 6, "Strut/tie preload", 18, "kN (per strut/tie)", struts);
    BoxRow(sg, 7, "Lack of fit", 19, "mm", struts);
    inner->addWidget(struts);

    auto* walings = Frame("Walings");
    auto* wlg = new QGridLayout(walings);
    wlg->setVerticalSpacing(1);
    const char* walingTexts[] = {"Ignore waling deflection between props",
                                 "Enter waling stiffness directly into boxes below",
                                 "Calculate waling stiffness from cofferdam frame data"};
    auto* walingGroup = new QButtonGroup(walings);
    for (int i = 0; i <= 2; ++i) {
        QRadioButton* b = Radio(walingTexts[i], QString("WalingOpt%1").arg(i));
        walingGroup->addButton(b, i);
        g_controls.WalingOpt[static_cast<std::size_t>(i)] = b;
        wlg->addWidget(b, i, 0, 1, 3);
        QObject::connect(b, &QRadioButton::clicked, b, [i] { WalingOptClick(i); });
    }
    BoxRow(wlg, 3, "Moment of Inertia (Ixx)", 20, "cm4", walings);
    BoxRow(wlg, 4, "Young's Modulus (E)", 21, "kN/mm2", walings);
    // The empty row below the last box takes the spare height, so that the rows stay at the top
    // beside the taller strut frame.
    wlg->setRowStretch(5, 1);
    inner->addWidget(walings);
    pv->addLayout(inner);
    pv->addStretch();
    h->addWidget(props, 8);
    return page;
}

// Accepts null, so a choice without a button is passed over. The handlers listen to clicked, which
// setChecked does not send, so showing a stored choice does not run them and cannot write back to
// the model.
void Select(QAbstractButton* b) {
    if (b) b->setChecked(true);
}

// Replaces whatever the box shows with the text of the stored value, so an edit that has not been
// stored yet is lost from the box.
void FillBox(int n) {
    QLineEdit* box = g_controls.InputOptionsBox[static_cast<std::size_t>(n)];
    if (box) box->setText(QString::fromStdString(OptionBoxText(n)));
}

// Has no null test, unlike FillBox, so it may be used only after all the pages have been built.
void EnableBoxes(std::initializer_list<int> boxes, bool on) {
    for (int n : boxes) g_controls.InputOptionsBox[static_cast<std::size_t>(n)]->setEnabled(on);
}

}  // namespace

// The reference stays good when the tab is built again, since the same object is refilled;
// pointers copied out of it do not.
OptionsTabControls& OptionsTab() { return g_controls; }

void BuildOptionsTab(TabHost& host, QWidget* page, std::function<void()> viewFactoredSoils) {
    // Must come before the pages are made, because MakeBox and the page functions write their
    // controls into this object as they go. Clearing it also drops the controls of an earlier
    // window.
    g_controls = OptionsTabControls{};
    g_viewFactoredSoils = std::move(viewFactoredSoils);
    g_page = page;
    QWidget* window = host.Client->window();
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName("OptionsTabs");
    g_controls.OptionsTabs = tabs;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(tabs);
    // Each page scrolls when the window leaves it less room than it needs.
    auto scrolled = [](QWidget* content) {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        // The scroll area takes ownership of its content, and the tab widget in turn takes the
        // scroll area.
        area->setWidget(content);
        return area;
    };
    tabs->addTab(scrolled(CodesPage()), "Codes and Factors");
    tabs->addTab(scrolled(GeneralPage()), "General settings");
    tabs->addTab(scrolled(DeflectionPage()), "Deflection settings");
    // Connected only after the pages are added. The first page added to an empty tab widget
    // becomes current and sends currentChanged with 0, which would overwrite the OptionsTabIndex
    // that LoadOptionsTab is to restore.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [](int index) { OptionsTabIndex = index; });

    auto* events = new BoxFocusEvents(page, BoxIndex, BoxLostFocus);
    // Each entry is used without a null test, so the three pages together must have made a box for
    // every number in the table.
    for (QLineEdit* box : g_controls.InputOptionsBox) box->installEventFilter(events);
    StoreEditBeforeCommands(window, window, CommitOptionBoxEdit);
}

// Covers the edit that is still in a box when a command starts without the focus leaving it. It
// takes the same path as a lost focus, so the value is checked in the same way. Without an edit,
// or with the focus outside the option boxes, nothing is stored.
void CommitOptionBoxEdit() {
    if (!Built() || !IsSet(BoxEdited)) return;
    QWidget* focus = QApplication::focusWidget();
    const int n = BoxIndex(focus);
    if (n >= 0) BoxLostFocus(n);
}

// Shows the whole model in the tab, and can be called again whenever the options change. The order
// matters: options are normalised and stiffness is derived before the controls that depend on them
// are filled. It does more than read, since CalcStiffness can replace the wall's stiffness values
// and add a warning.
void LoadOptionsTab() {
    if (!Built()) return;
    OptionsTabControls& c = g_controls;
    {
        // Keeps the restoring of the page from running the currentChanged handler. A stored index
        // outside the pages leaves the current one showing.
        QSignalBlocker block(c.OptionsTabs);
        if (OptionsTabIndex >= 0 && OptionsTabIndex < c.OptionsTabs->count())
            c.OptionsTabs->setCurrentIndex(OptionsTabIndex);
    }

    // 1-4. The code, its factors and whether they can be edited. A code
    // without a button (4 to 6 from old files) shows no button selected.
    const double code = ProjectHeader.CodeOfPractice;
    // The code is stored as a floating point number, so it is rounded before use as an index. A
    // value that is not finite has no defined rounding and becomes -1, which matches no button.
    const long n = std::isfinite(code) ? std::lround(code) : -1;
    QAbstractButton* codeButton = n >= 0 && n <= 10 ? c.CodeOpt[static_cast<std::size_t>(n)] : nullptr;
    if (codeButton) {
        codeButton->setChecked(true);
    } else if (QButtonGroup* g = c.CodeOpt[0]->group()) {
        // An exclusive group does not let its checked button be cleared, so exclusion is lifted
        // for the loop and then restored. Without this the button of the previous project would
        // stay selected.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons()) b->setChecked(false);
        g->setExclusive(true);
    }
    for (int b : {0, 1, 2, 3, 4, 22, 23, 24, 25, 26, 27, 28}) FillBox(b);
    const int method = AnalysisOptions.StabilityMethod;
    if (method >= 1 && method <= 3) Select(c.AnalysisType[static_cast<std::size_t>(method)]);
    const bool custom = n == kCodeCustom;
    // The factors are shown for any code but can be edited only under the custom one, so a change
    // to this list must be made in the list of boxes filled above too.
    EnableBoxes({0, 1, 2, 3, 4, 22, 23, 24, 25, 26, 27, 28}, custom);
    for (int i = 1; i <= 3; ++i) c.AnalysisType[static_cast<std::size_t>(i)]->setEnabled(custom);

    // 5-8. Passive factors, pressures and tension cracks.
    const int trigger = AnalysisOptions.PassiveTrigger;
    // A stored value outside the range selects nothing new and leaves the earlier button checked;
    // the test also protects the array index.
    if (trigger >= 0 && trigger <= 2) Select(c.FOSTriggerOpt[static_cast<std::size_t>(trigger)]);
    FillBox(5);
    EnableBoxes({5}, trigger == 2);
    const int applied = AnalysisOptions.PassiveApplied;
    if (applied >= 0 && applied <= 3) Select(c.FOSAppliedOpt[static_cast<std::size_t>(applied)]);
    FillBox(6);
    EnableBoxes({6}, applied == 2);
    for (int b : {7, 8, 9, 10}) FillBox(b);
    const bool autoCrack = IsSet(AnalysisOptions.AutoTensionCrack);
    EnableBoxes({10}, !autoCrack);
    c.TensionLable->setEnabled(!autoCrack);
    c.mLable->setEnabled(!autoCrack);
    c.AutoTensionCheck->setChecked(autoCrack);

    // 9-11.
    Select(c.AnalysisPins[IsSet(AnalysisOptions.PinnedFrames) ? 1 : 2]);
    // These flags choose between two buttons each, but not in the same sense: a set flag selects
    // the first pins button and the second low prop button.
    Select(c.AnalysisLowProp[IsSet(AnalysisOptions.LowPropMethod) ? 2 : 1]);
    Select(c.TotalStressOpt[IsSet(AnalysisOptions.EffectiveStressOnly) ? 1 : 0]);

    // 12-15. Stage selection; prop stiffness choices that need a frame.
    NormaliseOptionsForTab();
    // Read after the normalising call, so the ticks show the options as that call leaves them.
    for (int i = 1; i <= 6; ++i)
        c.AnalysisStage[static_cast<std::size_t>(i)]->setChecked(AnalysisOptions.StageSelection[static_cast<std::size_t>(i)] == kTrue);
    // The first two kinds are shown for information and stay disabled in manual and automatic
    // selection alike.
    c.AnalysisStage[1]->setEnabled(false);
    c.AnalysisStage[2]->setEnabled(false);
    // Entry 0 is not a kind of stage: it holds the manual choice, and the kinds start at entry 1.
    const bool manual = AnalysisOptions.StageSelection[0] == kTrue;
    Select(c.StageSelOpt[manual ? 0 : 1]);
    // The kinds of the automatic selection can be ticked only while it is chosen.
    for (int k = 3; k <= 6; ++k) c.AnalysisStage[static_cast<std::size_t>(k)]->setEnabled(!manual);
    const bool haveProps = ProjectHeader.PropCount > 0;
    // Stiffness from the cofferdam frame needs a frame to take it from, so these choices are
    // closed while the project has no props.
    c.PropOpt[1]->setEnabled(haveProps);
    c.WalingOpt[2]->setEnabled(haveProps);

    // 16-18. Derived stiffness, the wall and dimension L.
    CalcStiffness();
    // CalcStiffness has just put the derived values into WallI and WallE if this option is 0 and
    // the section is usable. Filling boxes 11 and 12 before that call could show the values of an
    // earlier section.
    const int wallOption = DeflectionData.WallStiffnessOption;
    if (wallOption >= 0 && wallOption <= 1) Select(c.WallOpt[static_cast<std::size_t>(wallOption)]);
    FillBox(11);
    FillBox(12);
    EnableBoxes({11, 12}, wallOption != 0);
    const bool manualL = IsSet(WallGeometry.DimensionLManual);
    Select(c.LOpt[manualL ? 1 : 0]);
    EnableBoxes({13}, manualL);
    FillBox(13);

    // 19-20. The prop levels.
    c.FrameList->clear();
    // Limits the count to the size of the prop table, so that a negative or too large count cannot
    // lead the loop outside it.
    const int props = std::min<int>(std::max<int>(ProjectHeader.PropCount, 0), kMaxProps);
    for (int p = 1; p <= props; ++p) {
        const double level = Props[static_cast<std::size_t>(p)].Level;
        // A whole number of metres reads "-2m", not "-2.m".
        std::string shown = FormatNumber(level, "##0.##");
        if (!shown.empty() && shown.back() == '.') shown.pop_back();
        // The plus sign is added by hand and the minus comes from the number itself: prop 1 at 2.5
        // reads "1 at +2.5m", at -2 it reads "1 at -2m", and level 0 has no sign.
        c.FrameList->addItem(QString::fromStdString(FormatNumber(p, "##") + " at " + (level > 0 ? "+" : "") + shown + "m"));
    }
    if (props == 0) c.FrameList->addItem("No props");
    ClampCurrentPropLevel();
    // Entries count from 0 and prop levels from 1, so prop 3 is entry 2. The level is clamped
    // first, because it also serves as the index into the prop arrays below.
    c.FrameList->setCurrentIndex(CurrentPropLevel - 1);

    // 21-22. The chosen prop's struts and walings.
    const std::size_t p = static_cast<std::size_t>(CurrentPropLevel);
    const int source = DeflectionData.PropStiffnessSource[p];
    if (source >= 0 && source <= 1) Select(c.PropOpt[static_cast<std::size_t>(source)]);
    for (int b = 14; b <= 19; ++b) FillBox(b);
    // Source 1 takes the strut values from the frame, so the boxes are then for reading only.
    EnableBoxes({14, 15, 16, 17, 18, 19}, source != 1);
    const int waling = DeflectionData.WalingOption[p];
    if (waling >= 0 && waling <= 2) Select(c.WalingOpt[static_cast<std::size_t>(waling)]);
    FillBox(20);
    FillBox(21);
    // Only choice 1 takes typed waling values; choice 0 ignores the waling and choice 2 calculates
    // it, so both close the boxes.
    EnableBoxes({20, 21}, waling == 1);

}
