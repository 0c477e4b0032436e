/*
 * Implements three modal dialogs that hand the user's input to functions outside their classes and
 * show the texts those return. The O.K. button of SoilLev and the Close button of FillFrm ask such
 * a function first, and a refusal keeps the dialog open. FillFrm also reports each edit as it
 * happens and uses the filling_ flag to tell its own writing from typing. AFSoil only displays,
 * reloading its grid for the chosen side. FillFrm and AFSoil must call their Open function before
 * they read any soil text.
 */
#include "input/ui/soils_dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "input/factoredsoils.h"
#include "input/fillsoil.h"
#include "model/records.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"

namespace {

// Shared by FillFrm and AFSoil, which can be closed from the title bar; SoilLev sets its own flags
// without a close button.
constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QLabel* label(QWidget* parent, const char* text, double l, double t, double w, double h = 255) {
    auto* lab = new QLabel(text, parent);
    SetTwipsGeometry(lab, l, t, w, h);
    return lab;
}

// Read at the moment a dialog is opened, so it gives the window the user is working in. It is null
// when no window of the application is active, and the dialog then has no parent.
QWidget* mainWindow() { return QApplication::activeWindow(); }

}  // namespace

// ---------------------------------------------------------------- SoilLev

SoilLev::SoilLev(QWidget* parent) : QDialog(parent) {
    setObjectName("SoilLev");
    setWindowTitle("Soil Strata Top Level");
    // CustomizeWindowHint turns off the default title bar buttons, and no close button is asked
    // for, so the prompt is answered with O.K., Cancel or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    label(this, "Please enter a top level for the soil strata you are creating", 120, 120, 4200, 450)->setWordWrap(true);
    LevelBox = new QLineEdit(this);
    LevelBox->setObjectName("LevelBox");
    LevelBox->setAlignment(Qt::AlignRight);
    SetTwipsGeometry(LevelBox, 120, 700, 1200, 300);
    label(this, "m", 1380, 740, 300);
    OKBtn = new QPushButton("O.K.", this);
    OKBtn->setObjectName("OKBtn");
    SetTwipsGeometry(OKBtn, 1900, 680, 1100, 330);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    SetTwipsGeometry(CancelBtn, 3120, 680, 1100, 330);
    setFixedSize(TwipsToPixels(4440), TwipsToPixels(1260));
    OKBtn->setDefault(true);  // Enter in the box acts as O.K.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // SoilLevelOK judges the raw text and takes the level; the dialog does no parsing of its
        // own.
        if (SoilLevelOK(LevelBox->text().toStdString())) {
            accept();
            return;
        }
        // Refused: the prompt stays open on the text as typed.
        LevelBox->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next key typed replaces the refused entry.
        LevelBox->selectAll();
    });
    // Calls the virtual reject, so the button takes the same path as Escape.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Overridden so that each way of giving up the prompt records the cancel before the dialog closes.
// Connecting only the button would miss Escape, which Qt sends straight to reject.
void SoilLev::reject() {
    SoilLevelCancel();
    QDialog::reject();
}

void ShowSoilLevelPrompt() {
    SoilLev prompt(mainWindow());
    modal::RunModal(prompt);
}

// ---------------------------------------------------------------- FillFrm

FillFrm::FillFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("FillFrm");
    setWindowTitle("Fill soil properties");
    setWindowFlags(kFixedDialog);
    struct Row {
        const char* label;
        const char* unit;
        const char* name;
    };
    // The order is that of the first five fill boxes, because i is used directly as the index into
    // Boxes.
    const Row top[] = {{"Description", "", "DescText"},
                       {"Bulk Density", "kN/m3", "BulkDenText"},
                       {"Saturated Density", "kN/m3", "SatDenText"},
                       {"Youngs Modulus", "kN/m2", "YoungsText"},
                       {"Y. Mod. Increment", "kN/m2/m depth", "YIncText"}};
    for (int i = 0; i < 5; ++i) {
        label(this, top[i].label, 120, 160 + i * 360, 1670);
        auto* b = new QLineEdit(this);
        b->setObjectName(top[i].name);
        SetTwipsGeometry(b, 1800, 120 + i * 360, i == 0 ? 2400 : 1000, 300);
        if (i > 0) b->setAlignment(Qt::AlignRight);
        if (i > 0) label(this, top[i].unit, 2880, 160 + i * 360, 1600);
        Boxes[static_cast<std::size_t>(i)] = b;
    }
    // Qt applies this limit to setText as well as to typing, so a longer description is cut to 15
    // characters when shown.
    Boxes[fbDescription]->setMaxLength(15);
    const char* sideNames[2][3] = {{"ActPhiText", "ActCText", "ActRatioText"}, {"PasPhiText", "PasCText", "PasRatioText"}};
    const char* sideLabels[3] = {"Phi (degrees)", "Cohesion", "Wall friction ratio"};
    for (int side = 0; side < 2; ++side) {
        auto* f = new QGroupBox(side == 0 ? "Active side" : "Passive side", this);
        SetTwipsGeometry(f, 120 + side * 2540, 1980, 2480, 2200);
        for (int i = 0; i < 3; ++i) {
            label(f, sideLabels[i], 100, 300 + i * 360, 1660);
            auto* b = new QLineEdit(f);
            b->setObjectName(sideNames[side][i]);
            b->setAlignment(Qt::AlignRight);
            SetTwipsGeometry(b, 1760, 260 + i * 360, 620, 300);
            // Each side takes three consecutive box numbers in the order phi, cohesion, wall
            // friction ratio. The passive cohesion, with side 1 and i 1, becomes fbActivePhi + 4.
            // Reordering the enum or the captions alone would put values under the wrong heading.
            Boxes[static_cast<std::size_t>(fbActivePhi + side * 3 + i)] = b;
        }
        // Pointers to the members, so that one loop body can create the labels of both sides and
        // still store them in KaLable and KacLable or in KpLable and KpcLable.
        QLabel** k1 = side == 0 ? &KaLable : &KpLable;
        QLabel** k2 = side == 0 ? &KacLable : &KpcLable;
        label(f, side == 0 ? "Ka" : "Kp", 100, 1400, 1200);
        label(f, side == 0 ? "Kac " : "Kpc", 100, 1700, 1200);
        *k1 = label(f, "", 1760, 1380, 620, 285);
        *k2 = label(f, "", 1760, 1680, 620, 285);
        for (QLabel* l : {*k1, *k2}) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    OKBtn = new QPushButton("Close", this);
    OKBtn->setObjectName("OKBtn");
    SetTwipsGeometry(OKBtn, 2030, 4280, 1200, 330);
    // Wider and taller than its design (4515 x 4560 twips) so that the
    // captions and the Kac and Kpc rows show whole in the desktop's font.
    setFixedSize(TwipsToPixels(5260), TwipsToPixels(4760));

    // Opening: the boxes from the fill soil, without marking the project.
    filling_ = true;
    // Has to run before FillBoxTexts and showCoefficients_, which read the soil it opens.
    OpenFillSoil();
    const FillTexts t = FillBoxTexts();
    for (int b = 0; b < kFillBoxCount; ++b) Boxes[static_cast<std::size_t>(b)]->setText(QString::fromStdString(t[b]));
    showCoefficients_();
    filling_ = false;

    // Tells the event filter which box an object is, as a box number, or -1 for an object that is
    // not one of the boxes.
    auto index = [this](const QObject* o) {
        for (int b = 0; b < kFillBoxCount; ++b)
            if (Boxes[static_cast<std::size_t>(b)] == o) return b;
        return -1;
    };
    auto* events = new BoxFocusEvents(this, index, [this](int b) { leaveBox_(b); });
    for (int b = 0; b < kFillBoxCount; ++b) {
        QLineEdit* box = Boxes[static_cast<std::size_t>(b)];
        box->installEventFilter(events);
        // Runs on each keystroke, so the coefficients follow the typing. Text written by the
        // dialog itself is skipped through filling_, or showing a value would be reported as an
        // edit.
        connect(box, &QLineEdit::textChanged, this, [this, b](const QString& text) {
            if (filling_) return;
            FillBoxChanged(b, text.toStdString());
            showCoefficients_();
        });
    }
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        FillTexts texts;
        for (int b = 0; b < kFillBoxCount; ++b) texts[b] = Boxes[static_cast<std::size_t>(b)]->text().toStdString();
        // CloseFillSoil gets the texts of all boxes and, when it refuses, leaves in the same array
        // the texts the boxes should show. That is why the loop below compares against texts after
        // the call.
        if (CloseFillSoil(texts)) {
            accept();
            return;
        }
        // Refused: the dialog stays open, the box showing the value it kept.
        for (int b = 0; b < kFillBoxCount; ++b) {
            QLineEdit* box = Boxes[static_cast<std::size_t>(b)];
            // Boxes that already agree are left alone. Focus moves to each box that is rewritten,
            // so with several of them the last one keeps it.
            if (box->text().toStdString() == texts[b]) continue;
            showText_(b, texts[b]);
            box->setFocus(Qt::OtherFocusReason);
        }
        showCoefficients_();
    });
}

// The flag silences the textChanged slot during setText. It ends as false whatever it was before,
// so a call from inside another stretch guarded by filling_ would end that guard early.
void FillFrm::showText_(int box, const std::string& text) {
    filling_ = true;
    Boxes[static_cast<std::size_t>(box)]->setText(QString::fromStdString(text));
    filling_ = false;
}

// FillBoxLeft receives the typed text and returns the one to show. The box is rewritten only if
// the two differ, since setText would move the cursor and drop the undo history for nothing. The
// coefficients are refreshed in both cases, as leaving a box may change its value.
void FillFrm::leaveBox_(int box) {
    QLineEdit* b = Boxes[static_cast<std::size_t>(box)];
    const std::string text = b->text().toStdString();
    const std::string now = FillBoxLeft(box, text);
    if (now != text) showText_(box, now);
    showCoefficients_();
}

// The four texts come as the active pair, Ka and Kac, followed by the passive pair, Kp and Kpc.
void FillFrm::showCoefficients_() {
    const auto k = FillCoefficientTexts();
    KaLable->setText(QString::fromStdString(k[0]));
    KacLable->setText(QString::fromStdString(k[1]));
    KpLable->setText(QString::fromStdString(k[2]));
    KpcLable->setText(QString::fromStdString(k[3]));
}

void ShowFillSoilDialog() {
    FillFrm form(mainWindow());
    modal::RunModal(form);
}

// ---------------------------------------------------------------- AFSoil

AFSoil::AFSoil(QWidget* parent) : QDialog(parent) {
    setObjectName("AFSoil");
    setWindowFlags(kFixedDialog);
    using tabwidgets::Column;
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;
    SoilsGrid = tabwidgets::NamedGrid(this, "SoilsGrid");
    SetTwipsGeometry(SoilsGrid, 120, 120, 6760, 2500);
    SoilsGrid->SetCols(8);
    tabwidgets::DoubleHeadingRow(SoilsGrid);
    // The last two columns get no heading here, because theirs depends on the side shown and is
    // written by LoadFactoredGrid on each change of view.
    tabwidgets::SetColumns(SoilsGrid, {{"Top", 650, R},
                                       {"Description", 2100, L},
                                       {"Cu or C' kN/m2", 650, R},
                                       {"dC inc. kN/m3", 650, R},
                                       {"Phi degrees", 650, R},
                                       {"Wall friction", 650, R},
                                       {nullptr, 650, R},
                                       {nullptr, 650, R}});
    // Makes the grid read-only for the user; the code still fills it through SetTextMatrix.
    SoilsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* factors = new QGroupBox("Currently defined soil strength factors", this);
    SetTwipsGeometry(factors, 120, 2700, 4000, 1200);
    const char* captions[] = {"Factor on Tan(Phi)", "Factor on drained cohesion", "Factor on undrained cohesion"};
    // Addresses of the members, so the loop can store each new label in its own field. The three
    // arrays must stay in the same order.
    QLabel** values[] = {&PhiFactorLable, &DrainedFactorLAble, &UndrainedFactorLable};
    const char* names[] = {"PhiFactorLable", "DrainedFactorLAble", "UndrainedFactorLable"};
    for (int i = 0; i < 3; ++i) {
        label(factors, captions[i], 120, 280 + i * 300, 2700);
        QLabel* v = label(factors, "", 2900, 260 + i * 300, 900, 270);
        v->setObjectName(names[i]);
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *values[i] = v;
    }
    auto* show = new QGroupBox("Show soil properties of", this);
    SetTwipsGeometry(show, 4240, 2700, 2640, 1200);
    const char* views[] = {"Active side only", "Passive side only", "Both sides"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(views[i], show);
        r->setObjectName(QString("ViewOpt%1").arg(i));
        SetTwipsGeometry(r, 120, 260 + i * 300, 2400, 285);
        ViewOpt[static_cast<std::size_t>(i)] = r;
        // Views are numbered from 1 and buttons from 0, so "Passive side only", button 1, loads
        // view 2.
        connect(r, &QRadioButton::clicked, this, [this, i] { LoadFactoredGrid(i + 1); });
    }
    CloseBtn = new QPushButton("Close", this);
    CloseBtn->setObjectName("CloseBtn");
    SetTwipsGeometry(CloseBtn, 2900, 4020, 1200, 330);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { accept(); });
    setFixedSize(TwipsToPixels(7005), TwipsToPixels(4530));

    // The factors are read once, when the dialog is built; changing the view does not touch them.
    PhiFactorLable->setText(QString::fromStdString(FactorText(AnalysisOptions.FactorTanPhi)));
    DrainedFactorLAble->setText(QString::fromStdString(FactorText(AnalysisOptions.FactorDrainedCohesion)));
    UndrainedFactorLable->setText(QString::fromStdString(FactorText(AnalysisOptions.FactorUndrainedCohesion)));
    OpenFactoredSoils();
    // "Both sides", and its click (called here, not left to the toolkit) fills the grid.
    ViewOpt[2]->setChecked(true);
    LoadFactoredGrid(3);
}

// Shows one view: 1 for the active side, 2 for the passive side, 3 for both. Caption, the headings
// of columns 6 and 7 and all soil rows are replaced together, so nothing of the previous view
// remains.
void AFSoil::LoadFactoredGrid(int view) {
    // The leading :: is needed to reach the free function, because the plain name would find this
    // member.
    const FactoredGrid g = ::LoadFactoredGrid(view);
    setWindowTitle(QString::fromStdString(g.Caption));
    SoilsGrid->SetTextMatrix(0, 6, g.Heading6);
    SoilsGrid->SetTextMatrix(0, 7, g.Heading7);
    // Rows counts the heading row, so a value of 4 means soils in rows 1 to 3. At least one row is
    // kept, which leaves the heading in place when there is nothing to show.
    SoilsGrid->SetRows(std::max(g.Rows, 1));
    for (int r = 1; r < g.Rows; ++r)
        for (int c = 0; c < 8; ++c)
            SoilsGrid->SetTextMatrix(r, c, g.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    SoilsGrid->Refresh();
}

// The view is built anew on each call, so it opens with the current factors and with both sides
// shown.
void ShowFactoredSoils() {
    AFSoil view(mainWindow());
    modal::RunModal(view);
}
