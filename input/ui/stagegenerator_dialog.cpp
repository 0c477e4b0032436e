/*
 * Runs the modal form that collects the stage generator's settings and previews the resulting
 * levels. The constructor loads the stored settings into the boxes; leaving a box stores its value
 * and redraws the sketch through canvas_, which paints into the XSection picture. Apply stores all
 * boxes before generating the stages, since the boxes reach the generator only through the stored
 * settings. Every way of closing goes through done(), which stores the boxes too, so Cancel skips
 * the generation but keeps the settings.
 */
#include "input/ui/stagegenerator_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "input/stagegenerator.h"
#include "model/records.h"
#include "platform/qt/paintcanvas.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"

namespace {
const char* const kCaptions[5] = {"Max. excavation depth", "Depth to first frame", "Vertical spacing of frames",
                                  "Depth to soil level below frame level", "Max. cantilever depth"};
}

AutoFillForm::AutoFillForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AutoFillForm");
    setWindowTitle("Construction stage generator");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Settings on the left, the sketch on the right.
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(kCaptions[i], this);
        caption->setWordWrap(true);
        // Rows are 600 twips apart, and each box starts 60 twips below the top of its caption: for
        // i = 2 the caption is at 1440 and the box at 1500.
        SetTwipsGeometry(caption, 120, 240 + i * 600, 2400, 480);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString("AutoValues%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        SetTwipsGeometry(box, 2580, 300 + i * 600, 800, 300);
        // The form itself watches the boxes and the check box; eventFilter tells them apart by
        // their pointers.
        box->installEventFilter(this);
        auto* unit = new QLabel("m", this);
        SetTwipsGeometry(unit, 3440, 330 + i * 600, 200, 255);
        AutoValues[static_cast<std::size_t>(i)] = box;
    }
    FillCheck = new QCheckBox("Backfill excavation", this);
    FillCheck->setObjectName("FillCheck");
    SetTwipsGeometry(FillCheck, 120, 3300, 3200, 300);
    FillCheck->installEventFilter(this);

    XSection = new PictureBox(this);
    XSection->setObjectName("XSection");
    XSection->SetBackColor(Qt::white);
    SetTwipsGeometry(XSection, 3800, 120, 1725, 3300);
    // The canvas gets a function that fetches the picture's image, not a reference taken now, so
    // each call reaches the image the picture then holds.
    canvas_ = std::make_unique<PaintCanvas>([this]() -> QImage& { return XSection->Canvas(); }, ScreenDpi());
    canvas_->SetBackColour(Qt::white);
    // Drawing changes only the image; update() schedules the repaint that brings it to the screen.
    canvas_->Shown = [this] { XSection->update(); };

    FillBtn = new QPushButton("Apply", this);
    FillBtn->setObjectName("FillBtn");
    SetTwipsGeometry(FillBtn, 360, 3900, 1200, 360);
    CloseBtn = new QPushButton("Cancel", this);
    CloseBtn->setObjectName("CloseBtn");
    SetTwipsGeometry(CloseBtn, 1920, 3900, 1200, 360);
    setFixedSize(TwipsToPixels(5645), TwipsToPixels(4500));

    // Load: the settings as they stand, the plan from nothing.
    ClearFramePlan();
    for (int i = 0; i < 5; ++i)
        AutoValues[static_cast<std::size_t>(i)]->setText(QString::fromStdString(GeneratorBoxText(i)));
    FillCheck->setChecked(WallGeometry.GenBackfill != 0);

    // The order matters: settings first, then the stages made from them. accept() leads to done(),
    // which stores once more because stored_ is not yet set.
    connect(FillBtn, &QPushButton::clicked, this, [this] {
        // The boxes' values as they stand count, also the one being typed in.
        storeAll_();
        GenerateStages(FillCheck->isChecked());
        accept();
    });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Defined here because the header only declares PaintCanvas, and unique_ptr needs the complete
// type to delete it.
AutoFillForm::~AutoFillForm() = default;

// The leading :: picks the free function; without it the name would find this member, which takes
// no argument.
void AutoFillForm::PlanFrameLevels() { ::PlanFrameLevels(canvas_.get()); }

void AutoFillForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Activate: the first sketch, once the picture has its size.
    QTimer::singleShot(0, this, [this] { PlanFrameLevels(); });
}

// Focus events are watched, not consumed: each one goes on to the base class, so the widgets still
// handle them as usual.
bool AutoFillForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            QPointer<QLineEdit> p(box);
            // Selecting is put off until the current event is done, since the mouse press that
            // gave the focus would place the cursor and drop the selection. By then the box may
            // have lost focus again, hence the test.
            QTimer::singleShot(0, box, [p] {
                if (p && p->hasFocus()) p->selectAll();
            });
        }
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 5; ++i)
            if (watched == AutoValues[static_cast<std::size_t>(i)]) {
                QLineEdit* box = AutoValues[static_cast<std::size_t>(i)];
                // GeneratorBoxLeft takes the typed text and returns the text to show; an empty
                // result leaves the box as typed. The sketch is redrawn afterwards, so it uses the
                // new value.
                const std::string shown = GeneratorBoxLeft(i, box->text().toStdString());
                if (!shown.empty()) box->setText(QString::fromStdString(shown));
                PlanFrameLevels();
            }
        // The backfill setting is taken over when the focus leaves the check box, not on each
        // click.
        if (watched == FillCheck) {
            WallGeometry.GenBackfill = FillCheck->isChecked() ? 1 : 0;
            PlanFrameLevels();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Covers the control that still has the focus, for which no focus-out event has been handled yet.
void AutoFillForm::storeAll_() {
    // Each box as on leaving it, so that a spacing below 1 m is never kept.
    for (int i = 0; i < 5; ++i) {
        QLineEdit* box = AutoValues[static_cast<std::size_t>(i)];
        const std::string shown = GeneratorBoxLeft(i, box->text().toStdString());
        if (!shown.empty()) box->setText(QString::fromStdString(shown));
    }
    WallGeometry.GenBackfill = FillCheck->isChecked() ? 1 : 0;
}

void AutoFillForm::done(int result) {
    // Unload, however the dialog closes: the settings as the boxes stand.
    if (!stored_) {
        // Set before storing, so that a further call of done() on the same form does not store
        // again.
        stored_ = true;
        storeAll_();
    }
    QDialog::done(result);
}
