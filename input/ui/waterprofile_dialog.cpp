/*
 * Shows the water pressure profiles in one dialog and edits single points in a second one opened
 * from it. WaterProfileFrm holds no profile data: tabs, buttons and double clicks call the water
 * profile routines, and LoadWaterGrids fetches the contents afresh. Those routines receive two
 * callbacks, one that runs PEditFrm and one that reloads the grids, so they decide when either
 * happens. PEditFrm likewise loads its texts from, and hands them back to, the point editor
 * routines, which must accept them before it closes.
 */
#include "input/ui/waterprofile_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "input/waterprofiles.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"

namespace {

constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QLabel* label(QWidget* parent, const char* text, double l, double t, double w, double h = 255) {
    auto* lab = new QLabel(text, parent);
    SetTwipsGeometry(lab, l, t, w, h);
    return lab;
}

QPushButton* button(QWidget* parent, const char* caption, const QString& name, double l, double t, double w) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    SetTwipsGeometry(b, l, t, w, 330);
    return b;
}

// May be null when no window of the application is active; the dialog then has no parent.
QWidget* mainWindow() { return QApplication::activeWindow(); }

void fillGrid(FlexGrid* g, const std::vector<std::array<std::string, 2>>& rows) {
    // Row 0 is the heading, so three points make four rows and no points leave one. Callers rely
    // on this when they test Rows() > 1 for a point to act on.
    g->SetRows(1 + static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c) g->SetTextMatrix(static_cast<int>(r) + 1, c, rows[r][static_cast<std::size_t>(c)]);
    g->Refresh();
}

}  // namespace

// ---------------------------------------------------------------- WaterProfileFrm

WaterProfileFrm::WaterProfileFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("WaterProfileFrm");
    setWindowTitle("Water Pressure Profiles");
    setWindowFlags(kFixedDialog);

    WaterTabStrip = new QTabBar(this);
    WaterTabStrip->setObjectName("WaterTabStrip");
    WaterTabStrip->setExpanding(false);
    WaterTabStrip->setDrawBase(false);
    // Captions count from 1 but tab indexes from 0, so every exchange with the profile routines
    // adds or subtracts one.
    for (int p = 1; p <= 6; ++p) WaterTabStrip->addTab(QString("Profile %1").arg(p));
    SetTwipsGeometry(WaterTabStrip, 120, 120, 6780, 360);

    // The page under the tabs holds the two grids and their buttons.
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    SetTwipsGeometry(page, 120, 460, 6780, 4760);

    const double rowHeight = FlexGrid::DefaultRowHeight();
    // Two row heights for the double heading, ten for points, and 90 twips extra. A row height of
    // 240 would give 12 * 240 + 90 = 2970.
    const double gridHeight = 2 * rowHeight + 10 * rowHeight + 90;
    const auto R = FlexGrid::Align::Right;
    // Both grids differ only in name, caption and left edge. Each gets a double heading row and
    // two right-aligned columns of 1250 twips.
    auto makeGrid = [&](const char* name, const char* caption, double left) {
        label(page, caption, left, 160, 3000);
        FlexGrid* g = tabwidgets::NamedGrid(page, name);
        SetTwipsGeometry(g, left, 440, 2500 + 60, gridHeight);
        tabwidgets::DoubleHeadingRow(g);
        tabwidgets::SetColumns(g, {{"Point Level (m)", 1250, R}, {"Water Level (m)", 1250, R}});
        return g;
    };
    ActiveGrid = makeGrid("ActiveGrid", "Active side profile points", 240);
    PassiveGrid = makeGrid("PassiveGrid", "Passive side profile points", 3600);

    // Everything below the grids follows from their height, so it adapts to the row height. With a
    // grid height of 2970 the buttons start at 3530, the page is 4420 high and the bottom row is
    // at 5040.
    const double buttonsTop = 440 + gridHeight + 120;
    // The index in WaterBtn is the command number that buttonClick_ switches on, so the two must
    // be kept in step.
    WaterBtn[1] = button(page, "Add active side point", "WaterBtn1", 240, buttonsTop, 2800);
    WaterBtn[2] = button(page, "Delete active side point", "WaterBtn2", 240, buttonsTop + 400, 2800);
    WaterBtn[3] = button(page, "Add passive side point", "WaterBtn3", 3600, buttonsTop, 2800);
    WaterBtn[4] = button(page, "Delete passive side point", "WaterBtn4", 3600, buttonsTop + 400, 2800);
    const double pageHeight = buttonsTop + 400 + 330 + 160;
    // Replaces the provisional height given when the page was made, now that the space for grids
    // and buttons is known.
    SetTwipsHeight(page, pageHeight);

    const double bottom = 460 + pageHeight + 160;
    WaterBtn[0] = button(this, "Copy data from previous profile", "WaterBtn0", 240, bottom, 3300);
    OKBtn = button(this, "Close", "OKBtn", 5580, bottom, 1200);
    // In a dialog push buttons are auto-default, so Enter could press one of these; switching it
    // off keeps Enter from adding, deleting or copying points that way.
    for (QPushButton* b : WaterBtn) b->setAutoDefault(false);
    setFixedSize(TwipsToPixels(7020), TwipsToPixels(bottom + 330 + 160));

    // Opens on the profile the grids show, so that the tab, the grids and
    // every button work on one profile.
    {
        const bool blocked = WaterTabStrip->blockSignals(true);
        // OpenWaterProfiles gives a profile number from 1: profile 3 selects tab index 2. Signals
        // are blocked for this step and then set back to their earlier state, and the grids are
        // loaded once below.
        WaterTabStrip->setCurrentIndex(OpenWaterProfiles() - 1);
        WaterTabStrip->blockSignals(blocked);
    }
    LoadWaterGrids();

    connect(WaterTabStrip, &QTabBar::currentChanged, this, [this](int index) {
        // The profile must be selected first, because LoadWaterGrids shows whichever one is
        // selected.
        SelectWaterProfile(index + 1);
        LoadWaterGrids();
    });
    for (int i = 0; i < 5; ++i)
        connect(WaterBtn[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { buttonClick_(i); });
    connect(ActiveGrid, &FlexGrid::DblClick, this, [this] {
        // Row 0 stands for "no point" when the grid holds only its heading. The braces pass the
        // two callbacks: the first runs the point editor on top of this dialog, the second reloads
        // the grids.
        EditWaterPoint(wsActive, ActiveGrid->Rows() > 1 ? ActiveGrid->Row() : 0,
                       {[this] {
                            PEditFrm editor(this);
                            modal::RunModal(editor);
                        },
                        [this] { LoadWaterGrids(); }});
    });
    connect(PassiveGrid, &FlexGrid::DblClick, this, [this] {
        EditWaterPoint(wsPassive, PassiveGrid->Rows() > 1 ? PassiveGrid->Row() : 0,
                       {[this] {
                            PEditFrm editor(this);
                            modal::RunModal(editor);
                        },
                        [this] { LoadWaterGrids(); }});
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
}

void WaterProfileFrm::LoadWaterGrids() {
    // Taken once, so that both grids and the button states come from the same contents.
    const WaterGridContents g = WaterGridsShown();
    fillGrid(ActiveGrid, g.Rows[wsActive]);
    fillGrid(PassiveGrid, g.Rows[wsPassive]);
    // Copying and deleting depend on the profile, so they are set anew after each reload. Adding
    // is always enabled here.
    WaterBtn[0]->setEnabled(g.CopyEnabled);
    WaterBtn[1]->setEnabled(true);
    WaterBtn[2]->setEnabled(g.DeleteEnabled[wsActive]);
    WaterBtn[3]->setEnabled(true);
    WaterBtn[4]->setEnabled(g.DeleteEnabled[wsPassive]);
}

void WaterProfileFrm::buttonClick_(int index) {
    // The same pair of callbacks as for a double click. They capture this form, so they must not
    // be kept beyond its life.
    const WaterDialogHands hands{[this] {
                                     PEditFrm editor(this);
                                     modal::RunModal(editor);
                                 },
                                 [this] { LoadWaterGrids(); }};
    switch (index) {
        case 0: CopyPreviousWaterProfile(hands); break;
        case 1: AddWaterPoint(wsActive, hands); break;
        // As with the double click, row 0 is passed when there is no point to delete.
        case 2: DeleteWaterPoint(wsActive, ActiveGrid->Rows() > 1 ? ActiveGrid->Row() : 0, hands); break;
        case 3: AddWaterPoint(wsPassive, hands); break;
        case 4: DeleteWaterPoint(wsPassive, PassiveGrid->Rows() > 1 ? PassiveGrid->Row() : 0, hands); break;
        default: break;
    }
}

void ShowWaterProfiles() {
    // The form lives on the stack and is gone when the function returns, so each call opens a
    // freshly loaded dialog.
    WaterProfileFrm form(mainWindow());
    modal::RunModal(form);
}

// ---------------------------------------------------------------- PEditFrm

PEditFrm::PEditFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("PEditFrm");
    setWindowTitle("Profile data definition and editing");
    setWindowFlags(kFixedDialog);
    const char* captions[] = {"Actual level", "Water level"};
    for (int i = 0; i < 2; ++i) {
        label(this, captions[i], 240, 200 + i * 420, 1300);
        auto* b = new QLineEdit(this);
        b->setObjectName(QString("PointBox%1").arg(i));
        b->setAlignment(Qt::AlignRight);
        SetTwipsGeometry(b, 1560, 160 + i * 420, 1200, 300);
        label(this, "m", 2820, 200 + i * 420, 300);
        // The form watches both boxes for selecting on entry, for copying the level and for Enter.
        b->installEventFilter(this);
        PointBox[static_cast<std::size_t>(i)] = b;
    }
    OKBtn = button(this, "O.K.", "OKBtn", 3480, 160, 1200);
    CancelBtn = button(this, "Cancel", "CancelBtn", 3480, 580, 1200);
    auto* note = label(this,
                       "The water level for the first point in the profile is set automatically to be the same as "
                       "the level (i.e. Zero pressure at that level). All other points must have water levels equal "
                       "or above the actual level. (i.e. No negative water pressures are allowed).",
                       240, 1060, 4440, 1100);
    note->setObjectName("NoteLable");
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As tall as the note needs in the desktop's font.
    const int noteHeight = note->heightForWidth(note->width());
    note->resize(note->width(), noteHeight);
    setFixedSize(TwipsToPixels(4920), note->y() + noteHeight + TwipsToPixels(200));

    const std::array<std::string, 2> texts = PointEditorTexts();
    for (int i = 0; i < 2; ++i) PointBox[static_cast<std::size_t>(i)]->setText(QString::fromStdString(texts[static_cast<std::size_t>(i)]));
    // A disabled box cannot take the focus, so for the first point the water level is changed only
    // by the copy in eventFilter.
    if (IsSet(EditFirstPoint)) PointBox[1]->setEnabled(false);

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // If PointEditorOK returns false the dialog stays open with the typed texts, so they can
        // be corrected.
        if (PointEditorOK(PointBox[0]->text().toStdString(), PointBox[1]->text().toStdString())) accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    PointBox[0]->setFocus(Qt::OtherFocusReason);
}

bool PEditFrm::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        QPointer<QLineEdit> p(box);
        // Deferred until the focus event is finished, because a mouse press would otherwise undo
        // the selection. The box is selected only if it still has the focus then.
        QTimer::singleShot(0, box, [p] {
            if (p && p->hasFocus()) p->selectAll();
        });
    } else if (event->type() == QEvent::FocusOut) {
        // The first point's water level follows its level.
        if (IsSet(EditFirstPoint)) PointBox[1]->setText(PointBox[0]->text());
    } else if (event->type() == QEvent::KeyPress) {
        // Both the main Enter key and the one on the keypad count. From the level box the focus
        // goes to the water level, or straight to O.K. when that box is disabled.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on; it never presses O.K. from a box.
            if (box == PointBox[0] && PointBox[1]->isEnabled()) PointBox[1]->setFocus(Qt::TabFocusReason);
            else OKBtn->setFocus(Qt::TabFocusReason);
            // The key is consumed here; passed on, it would reach the dialog, which presses its
            // default button on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PEditFrm::reject() {
    // The Cancel button and Escape arrive with closing_ false and call PointEditorCancel. Closing
    // the window also ends up here, through QDialog::closeEvent, but with closing_ true, and skips
    // that call.
    if (!closing_) PointEditorCancel();
    QDialog::reject();
}

void PEditFrm::closeEvent(QCloseEvent* event) {
    // Set only around the base class call, because QDialog::closeEvent calls reject() from within.
    // Clearing it afterwards lets a later Cancel count as one again.
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}
