/*
 * Builds the controls of the slip circle tab, fills them from the project and passes user actions
 * to the handlers in sliptab_rules. BuildSlipCirclesTab has to run first, as it fills g_controls
 * and creates the canvas behind SlipCanvas; loading, clearing and committing do nothing without
 * the page. LoadSlipCirclesTab lets PrepareSlipCirclesTab bring the results up to date before it
 * copies values into the controls. Typing only sets BoxEdited; the text is handed to the rules
 * when the box loses focus, on a store key or before a menu opens.
 */
#include "slipcircle/ui/slip_tab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/paintcanvas.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"
#include "slipcircle/slipcircle.h"
#include "slipcircle/sliptab_rules.h"
#include "slipcircle/slipview.h"

using namespace tabwidgets;

namespace {

// The widgets belong to their Qt parents, not to this struct.
SlipCirclesTabControls g_controls;
// Becomes null by itself when Qt deletes the page.
QPointer<QWidget> g_page;
// Owns the canvas that SlipCanvas points to, so the two have to be cleared together.
std::unique_ptr<PaintCanvas> g_canvas;

// The page is tested first, so after its deletion this is false before any control is touched. It
// is also false during most of the build, as the results grid is made late.
bool Built() { return g_page && g_controls.ResultGrid; }

// Gives 1 to 6, or 0 for anything else; slot 0 of the array holds no box.
int GridBoxIndex(const QObject* o) {
    for (int n = 1; n <= 6; ++n)
        if (g_controls.InputOtherBox[static_cast<std::size_t>(n)] == o) return n;
    return 0;
}
// Here 0 is a real box, so -1 means none and callers must test for n >= 0.
int FactorBoxIndex(const QObject* o) {
    for (int n = 0; n < 3; ++n)
        if (g_controls.FactorBox[static_cast<std::size_t>(n)] == o) return n;
    return -1;
}

// Needs n from 1 to 6. The rules hand back the text to show through the callback, which reaches
// the box by a guarded pointer in case it was deleted meanwhile; signals are blocked so that this
// write is not taken for an edit.
void GridBoxLostFocus(int n) {
    QLineEdit* box = g_controls.InputOtherBox[static_cast<std::size_t>(n)];
    QPointer<QLineEdit> guard(box);
    SlipGridBoxLostFocus(n, box->text().toStdString(), [guard](const std::string& text) {
        if (guard) {
            QSignalBlocker block(guard);
            guard->setText(QString::fromStdString(text));
        }
    });
}

void FactorLostFocus(int n) {
    static bool busy = false;  // the message box takes the focus and raises this again
    if (busy) return;
    busy = true;
    QPointer<QLineEdit> box = g_controls.FactorBox[static_cast<std::size_t>(n)];
    // False means the value was refused, for example 3.5, and the user is sent back to the box.
    // Gaining focus clears BoxEdited, so leaving again without typing is then accepted. The box is
    // tested after the call because a message and a tab refresh may have run inside it.
    if (!FactorBoxLostFocus(n, box->text().toStdString()) && box) box->setFocus();
    busy = false;
}

// The focus events of the grid and factor boxes, and Enter in the factor boxes.
class BoxEvents : public QObject {
public:
    using QObject::QObject;

protected:
    // One filter serves both sets of boxes; a box matches at most one of the two indexes. Focus
    // events are passed on with false so that the box still handles them itself; only store keys
    // are swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) return false;
        const int grid = GridBoxIndex(box), factor = FactorBoxIndex(box);
        if (event->type() == QEvent::FocusIn) {
            if (factor >= 0) FactorBoxGotFocus();
            QPointer<QLineEdit> p(box);
            // Selecting is put off until the event loop runs again, because the mouse press that
            // gave the focus would otherwise place the cursor and undo the selection. By then the
            // focus may have moved on, hence the check.
            QTimer::singleShot(0, box, [p] {
                if (p && p->hasFocus()) p->selectAll();
            });
        } else if (event->type() == QEvent::FocusOut) {
            if (grid > 0) GridBoxLostFocus(grid);
            if (factor >= 0) FactorLostFocus(factor);
        } else if (IsStoreKey(event)) {
            QPointer<QLineEdit> p(box);
            if (factor >= 0 && factor < 2) {
                // Enter moves on from the first two factor boxes (leaving one stores it).
                g_controls.FactorBox[static_cast<std::size_t>(factor + 1)]->setFocus();
            } else if (factor == 2) {
                // There is no next factor box to move to, so the value is stored in place. The
                // guarded pointer is needed because the store can refresh the tab.
                FactorLostFocus(factor);
                SelectAfterStore(p);
            } else if (grid > 0) {
                // Return takes the value where it stands, as leaving the box does.
                GridBoxLostFocus(grid);
                SelectAfterStore(p);
            } else {
                return false;
            }
            // Stops the key here, so that neither the box nor its parents act on it as well.
            return true;
        }
        return false;
    }
};

QLabel* Label(const char* text, QWidget* parent) { return new QLabel(text, parent); }

QLineEdit* Box(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(70);
    return e;
}

QGroupBox* Frame(const char* caption, QWidget* page) {
    auto* g = new QGroupBox(caption, page);
    return g;
}

// setChecked does not raise clicked, the signal the handlers are connected to, so showing a stored
// choice does not count as a new one.
void Select(QRadioButton* b) {
    if (b) b->setChecked(true);
}

}  // namespace

SlipCirclesTabControls& SlipCirclesTab() { return g_controls; }

void BuildSlipCirclesTab(TabHost& host, QWidget* page) {
    SlipCirclesTabControls& c = g_controls;
    // Drops the pointers of any earlier build before new ones are filled in.
    c = SlipCirclesTabControls{};
    g_page = page;
    // A child of the page, so it lives as long as the boxes it watches.
    auto* events = new BoxEvents(page);

    // Slip circle data: the grid of centres, its extension and the slices.
    QGroupBox* data = Frame("Slip circle data", page);
    host.PlaceOnTab(data, 120, 420, 3900, 2300);
    auto* dl = new QGridLayout(data);
    dl->addWidget(Label("Minimum", data), 0, 1);
    dl->addWidget(Label("Maximum", data), 0, 2);
    dl->addWidget(Label("Increment", data), 0, 3);
    // The first name is a filler, because the boxes are numbered from 1.
    const char* names[] = {"", "XMinBox", "XMaxBox", "XStepBox", "YMinBox", "YMaxBox", "YStepBox"};
    for (int row = 0; row < 2; ++row) {
        dl->addWidget(Label(row == 0 ? "X" : "Y", data), row + 1, 0);
        for (int col = 0; col < 3; ++col) {
            // Numbers the boxes row by row: row 1, column 0 gives 1 * 3 + 0 + 1 = 4, the Y
            // minimum, which is the numbering SlipGridBoxText uses.
            const int n = row * 3 + col + 1;
            QLineEdit* b = c.InputOtherBox[static_cast<std::size_t>(n)] = Box(names[n], data);
            b->installEventFilter(events);
            // textEdited is raised by typing but not by setText, so filling the box does not mark
            // it edited.
            QObject::connect(b, &QLineEdit::textEdited, b, [] { SlipGridBoxChange(); });
            dl->addWidget(b, row + 1, col + 1);
        }
        dl->addWidget(Label("m", data), row + 1, 4);
    }
    c.AutoGridOpt = new QCheckBox("Automatically extend grid to minimum FOS", data);
    c.AutoGridOpt->setObjectName("AutoGridOpt");
    dl->addWidget(c.AutoGridOpt, 3, 0, 1, 5);
    c.SliceSpin = new UpDown(data);
    c.SliceSpin->setObjectName("SliceSpin");
    c.SliceSpin->setFixedSize(20, 24);
    c.SliceLable = Label("", data);
    c.SliceLable->setObjectName("SliceLable");
    c.SliceLable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dl->addWidget(Label("Minimum number of slices", data), 4, 0, 1, 3);
    dl->addWidget(c.SliceLable, 4, 3);
    dl->addWidget(c.SliceSpin, 4, 4);
    QObject::connect(c.AutoGridOpt, &QCheckBox::clicked, c.AutoGridOpt, [](bool on) { AutoGridOptClick(on); });
    // The spinner does not refresh the tab, so the number is rewritten here; the view and the
    // results stay as they are until the next load.
    auto showSlices = [] {
        if (g_controls.SliceLable) g_controls.SliceLable->setText(QString::fromStdString(FormatNumber(SlipInput.MinSlices, "####0")));
    };
    QObject::connect(c.SliceSpin, &UpDown::UpClick, c.SliceSpin, [showSlices] {
        if (SliceSpinUp()) showSlices();
    });
    QObject::connect(c.SliceSpin, &UpDown::DownClick, c.SliceSpin, [showSlices] {
        if (SliceSpinDown()) showSlices();
    });

    // Calculation options.
    QGroupBox* calc = Frame("Calculation options", page);
    host.PlaceOnTab(calc, 120, 2800, 3900, 2000);
    auto* cl = new QVBoxLayout(calc);
    auto* methods = new QButtonGroup(calc);
    // The order is that of SlipInput.Method: 0 Swedish, 1 Bishop.
    const char* methodTexts[] = {"Swedish method of slices (Fellenius)", "Bishops method"};
    for (int k = 0; k < 2; ++k) {
        QRadioButton* b = c.MethodOpt[static_cast<std::size_t>(k)] = new QRadioButton(methodTexts[k], calc);
        b->setObjectName(k == 0 ? "MethodOpt0" : "MethodOpt1");
        methods->addButton(b, k);
        cl->addWidget(b);
        QObject::connect(b, &QRadioButton::clicked, b, [k] { MethodOptClick(k); });
    }
    c.TensionCheck = new QCheckBox("Apply tension crack depth from wall data", calc);
    c.TensionCheck->setObjectName("TensionCheck");
    c.PropCheck = new QCheckBox("Apply prop loads from wall analysis", calc);
    c.PropCheck->setObjectName("PropCheck");
    cl->addWidget(c.TensionCheck);
    cl->addWidget(c.PropCheck);
    // The state is read after the click and so is the new one. Grey is never passed on: this box
    // is not tristate, and the prop box is grey only while disabled.
    QObject::connect(c.TensionCheck, &QCheckBox::clicked, c.TensionCheck,
                     [] { TensionCheckClick(g_controls.TensionCheck->checkState() == Qt::Checked ? 1 : 0); });
    QObject::connect(c.PropCheck, &QCheckBox::clicked, c.PropCheck,
                     [] { PropCheckClick(g_controls.PropCheck->checkState() == Qt::Checked ? 1 : 0); });

    // Partial factors.
    QGroupBox* factors = Frame("Partial Factors", page);
    host.PlaceOnTab(factors, 4140, 420, 4800, 4380);
    auto* fl = new QVBoxLayout(factors);
    QGroupBox* code = new QGroupBox("Apply code factors", factors);
    auto* codeLayout = new QVBoxLayout(code);
    auto* codes = new QButtonGroup(code);
    // The order has to match the presets in CodeOptionClick, which are found by button number:
    // button 1 stores 1.3, 1.25 and 1.4. The last button keeps the factors and only opens the
    // boxes for typing.
    const char* codeTexts[] = {"Eurocode 7 UK NA DA1 C1 Ultimate Limit State",
                               "Eurocode 7 UK NA DA1 C2 Ultimate Limit State",
                               "Serviceability Limit State or conventional analysis",
                               "Custom Values              (based on last selected)"};
    for (int k = 0; k < 4; ++k) {
        QRadioButton* b = c.CodeOption[static_cast<std::size_t>(k)] = new QRadioButton(codeTexts[k], code);
        b->setObjectName(QString("CodeOption%1").arg(k));
        codes->addButton(b, k);
        codeLayout->addWidget(b);
        QObject::connect(b, &QRadioButton::clicked, b, [k] { CodeOptionClick(k); });
    }
    fl->addWidget(code);
    auto* boxes = new QGridLayout;
    const char* factorTexts[] = {"Imposed loads", "Soil tan(phi) values", "Soil cohesion values"};
    for (int n = 0; n < 3; ++n) {
        QLineEdit* b = c.FactorBox[static_cast<std::size_t>(n)] = Box(n == 0 ? "FactorBox0" : n == 1 ? "FactorBox1" : "FactorBox2", factors);
        b->installEventFilter(events);
        QObject::connect(b, &QLineEdit::textEdited, b, [] { FactorBoxChange(); });
        boxes->addWidget(Label(factorTexts[n], factors), n, 0);
        boxes->addWidget(b, n, 1);
    }
    fl->addLayout(boxes);

    // Drawing options and the slip stage.
    QGroupBox* drawing = Frame("Drawing options", page);
    host.PlaceOnTab(drawing, 9060, 2420, 3700, 2380);
    auto* gl = new QVBoxLayout(drawing);
    auto* views = new QButtonGroup(drawing);
    const char* viewTexts[] = {"Critical circle", "Extreme circles", "All circles", "Grid with FOS"};
    for (int k = 0; k < 4; ++k) {
        QRadioButton* b = c.DrawOpt[static_cast<std::size_t>(k)] = new QRadioButton(viewTexts[k], drawing);
        b->setObjectName(QString("DrawOpt%1").arg(k));
        views->addButton(b, k);
        gl->addWidget(b);
        QObject::connect(b, &QRadioButton::clicked, b, [k] { DrawOptClick(k); });
    }
    c.SlipStageList = new QComboBox(drawing);
    c.SlipStageList->setObjectName("SlipStageList");
    gl->addWidget(c.SlipStageList);
    // activated is raised only by the user, and also when the same stage is picked again, which
    // marks the results stale once more. The index counts from 0 and the handler adds 1 to get the
    // ordinal.
    QObject::connect(c.SlipStageList, &QComboBox::activated, c.SlipStageList, [](int i) { SlipStageListClick(i); });

    // The critical circle and every circle.
    QGroupBox* summary = Frame("Critical circle summary", page);
    host.PlaceOnTab(summary, 9060, 420, 3700, 1920);
    auto* sl = new QGridLayout(summary);
    auto value = [summary](const char* name) {
        auto* l = new QLabel(summary);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(60);
        return l;
    };
    c.CritX = value("CritX");
    c.CritY = value("CritY");
    c.CritR = value("CritR");
    c.CritMass = value("CritMass");
    c.CritFOS = value("CritFOS");
    sl->setVerticalSpacing(2);
    sl->addWidget(Label("Coordinates", summary), 0, 0);
    sl->addWidget(Label("X", summary), 0, 1);
    sl->addWidget(c.CritX, 0, 2);
    sl->addWidget(Label("m", summary), 0, 3);
    sl->addWidget(Label("Y", summary), 1, 1);
    sl->addWidget(c.CritY, 1, 2);
    sl->addWidget(Label("m", summary), 1, 3);
    sl->addWidget(Label("Radius", summary), 2, 0);
    sl->addWidget(c.CritR, 2, 2);
    sl->addWidget(Label("m", summary), 2, 3);
    sl->addWidget(Label("Slipped weight", summary), 3, 0);
    sl->addWidget(c.CritMass, 3, 2);
    sl->addWidget(Label("kN/m", summary), 3, 3);
    sl->addWidget(Label("Factor of Safety", summary), 4, 0);
    // Spans three columns because the text can be longer than a number, as in "1.32 (upper bound)"
    // or the message for no valid circle.
    sl->addWidget(c.CritFOS, 4, 1, 1, 3);

    const auto R = FlexGrid::Align::Right;
    FlexGrid* g = c.ResultGrid = NamedGrid(page, "ResultGrid");
    host.PlaceOnTab(g, 12880, 420, 3900, 4380);
    g->SetCols(5);
    // The heading row is fixed while a second row exists; that spare row is then removed, leaving
    // the heading alone until results are loaded.
    g->SetFixedCols(0);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetRows(1);
    SetColumns(g, {{"X", 700, R}, {"Y", 700, R}, {"Radius", 700, R}, {"Weight", 700, R}, {"FOS", 700, R}});

    // The view's surface on the shared picture.
    if (PictureBox* box = host.GenPic) {
        g_canvas = std::make_unique<PaintCanvas>([box]() -> QImage& { return box->Canvas(); }, ScreenDpi());
        g_canvas->SetBackColour(box->BackColor());
        g_canvas->Shown = [box] { box->update(); };
        SlipCanvas = g_canvas.get();
        // The canvas holds the bare box pointer in its functions, so it must not outlive the box.
        // SlipCanvas is cleared first, and only if it still points to this canvas, since it may
        // have been set to another one.
        QObject::connect(box, &QObject::destroyed, [] {
            if (SlipCanvas == g_canvas.get()) SlipCanvas = nullptr;
            g_canvas.reset();
        });
    }
    // An edited box is stored before a menu command runs.
    QWidget* window = host.Client ? host.Client->window() : nullptr;
    // Finds only the menus that exist now, so they have to be created before this tab is built.
    if (window)
        for (QMenu* menu : window->findChildren<QMenu*>())
            QObject::connect(menu, &QMenu::aboutToShow, menu, [] { CommitSlipBoxEdit(); });
}

// BoxEdited does not tell which box was edited, so the one with the focus is stored. The focus
// widget is only compared with the known boxes; null or a widget from elsewhere matches none, and
// nothing is stored.
void CommitSlipBoxEdit() {
    if (!Built() || !IsSet(BoxEdited)) return;
    QWidget* focus = QApplication::focusWidget();
    if (const int n = GridBoxIndex(focus)) GridBoxLostFocus(n);
    if (const int n = FactorBoxIndex(focus); n >= 0) FactorLostFocus(n);
}

void DrawSlipCirclesView() {
    if (!g_canvas) return;
    // SlipCanvas is shared and can have been pointed elsewhere, so it is set again before each
    // draw from here.
    SlipCanvas = g_canvas.get();
    DrawSlipCircles();
}

void LoadResultGrid() {
    if (!Built()) return;
    FlexGrid* g = g_controls.ResultGrid;
    // One row more than there are circles, for the heading, so row i shows circle i. Without
    // circles only the heading is left.
    const long rows = SlipCount + 1;
    g->SetRows(static_cast<int>(rows));
    for (long i = 1; i < rows; ++i) {
        const auto cells = SlipResultRowTexts(i);
        for (int col = 0; col < 5; ++col) g->SetTextMatrix(static_cast<int>(i), col, cells[static_cast<std::size_t>(col)]);
    }
    g->Refresh();
}

// Empties the texts, the stage list and the results. Radio buttons and check boxes keep their
// state, and SlipInput is not touched.
void ClearSlipCirclesTab() {
    if (!Built()) return;
    SlipCirclesTabControls& c = g_controls;
    // Slot 0 holds no box, hence the test for null; the factor boxes need none.
    for (QLineEdit* box : c.InputOtherBox)
        if (box) {
            QSignalBlocker block(box);
            box->clear();
        }
    for (QLineEdit* box : c.FactorBox) {
        QSignalBlocker block(box);
        box->clear();
    }
    for (QLabel* l : {c.SliceLable, c.CritX, c.CritY, c.CritR, c.CritMass, c.CritFOS}) l->clear();
    {
        QSignalBlocker block(c.SlipStageList);
        c.SlipStageList->clear();
    }
    // The heading row stays.
    c.ResultGrid->SetRows(1);
    c.ResultGrid->Refresh();
}

// The preparation has to come first: it can name another stage and run the search, and everything
// below reads what they leave behind. When it returns false, the controls stay as they were.
void LoadSlipCirclesTab() {
    if (!Built()) return;
    SlipCirclesTabControls& c = g_controls;
    // 1, 2, 5, 6: the slip stage, Bishop's method under water, the grid on
    // the ground, and the search.
    if (!PrepareSlipCirclesTab()) return;
    // Under water the search goes over to Bishop's method, so the Swedish button is not offered.
    const bool submerged = SlipStageSubmerged();
    c.MethodOpt[0]->setEnabled(!submerged);

    // 3. Factors.
    const int set = SlipInput.FactorSet;
    if (set >= 0 && set <= 3) Select(c.CodeOption[static_cast<std::size_t>(set)]);
    for (int n = 0; n < 3; ++n) {
        QLineEdit* b = c.FactorBox[static_cast<std::size_t>(n)];
        // The factors can be typed only with the custom set; the other sets fix them.
        b->setEnabled(set == 3);
        QSignalBlocker block(b);
        b->setText(QString::fromStdString(FactorBoxText(n)));
    }

    // 4. The stage list.
    {
        QSignalBlocker block(c.SlipStageList);
        c.SlipStageList->clear();
        // Items go in by ordinal, so ordinal 3 is list index 2. An ordinal of 0 gives index -1,
        // which leaves nothing selected.
        for (int i = 1; i <= AnalysedStageCount; ++i) c.SlipStageList->addItem(QString::fromStdString(SlipStageItemText(i)));
        c.SlipStageList->setCurrentIndex(CurrentStageOrdinal - 1);
    }

    // 7. Options.
    if (SlipViewOption >= 0 && SlipViewOption <= 3) Select(c.DrawOpt[static_cast<std::size_t>(SlipViewOption)]);
    if (SlipInput.Method >= 0 && SlipInput.Method <= 1) Select(c.MethodOpt[static_cast<std::size_t>(SlipInput.Method)]);
    // The box means something only if the wall data give a crack depth or ask for an automatic
    // one. Otherwise it is shown clear and disabled, while the flag in SlipInput keeps its value.
    const bool crack = AnalysisOptions.TensionCrackDepth != 0 || IsSet(AnalysisOptions.AutoTensionCrack);
    c.TensionCheck->setEnabled(crack);
    c.TensionCheck->setChecked(crack && IsSet(SlipInput.ApplyTensionCrack));
    // Without props the box turns grey and disabled, again without changing the stored flag.
    // Tristate is switched off when props exist, so that a click can only tick or clear it.
    if (ProjectHeader.PropCount != 0) {
        c.PropCheck->setEnabled(true);
        c.PropCheck->setTristate(false);
        c.PropCheck->setChecked(IsSet(SlipInput.ApplyPropLoads));
    } else {
        c.PropCheck->setTristate(true);
        c.PropCheck->setCheckState(Qt::PartiallyChecked);
        c.PropCheck->setEnabled(false);
    }
    c.AutoGridOpt->setChecked(IsSet(SlipInput.AutoExtendGrid));
    c.SliceLable->setText(QString::fromStdString(FormatNumber(SlipInput.MinSlices, "####0")));

    // 8. The grid boxes.
    for (int n = 1; n <= 6; ++n) {
        QLineEdit* b = c.InputOtherBox[static_cast<std::size_t>(n)];
        // Keeps the loader's own text from reaching anything that listens for changes in the box.
        QSignalBlocker block(b);
        b->setText(QString::fromStdString(SlipGridBoxText(n)));
    }

    // 9-11. The view, the summary and the grid of circles.
    if (AnalysedStageCount > 0) DrawSlipCirclesView();
    const auto summary = SlipSummaryTexts();
    // The order has to match that of SlipSummaryTexts: X, Y, radius, weight, factor.
    QLabel* labels[] = {c.CritX, c.CritY, c.CritR, c.CritMass, c.CritFOS};
    for (int i = 0; i < 5; ++i) labels[i]->setText(QString::fromStdString(summary[static_cast<std::size_t>(i)]));
    LoadResultGrid();
}
