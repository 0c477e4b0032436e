#include "mainwindow/ui/sectionview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <exception>
#include <iterator>
#include <memory>

#include "mainwindow/drawing.h"
#include "mainwindow/ui/rynbase.h"
#include "platform/platform.h"
#include "model/viewstate.h"
#include "platform/qt/paintcanvas.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"

namespace {
std::unique_ptr<PaintCanvas> sectionCanvas;

// The window starts with every view in the list; the analysis refills it.
const char* const kViews[] = {"Outline",        "Gross Pressures", "Nett Pressures", "Stability Pressures",
                              "Bending Moment", "Shear Force",     "Deflection"};
}  // namespace

void ListSectionViews(RYNBase& w) {
    DrawListItems.assign(std::begin(kViews), std::end(kViews));
    if (DrawListIndex < 0 || DrawListIndex >= static_cast<int>(DrawListItems.size())) DrawListIndex = 0;
    w.ShowDrawList();
}

void InstallSectionView(RYNBase& w) {
    PictureBox* box = w.XSection;
    if (!box) return;
    sectionCanvas = std::make_unique<PaintCanvas>([box]() -> QImage& { return box->Canvas(); }, ScreenDpi());
    sectionCanvas->SetBackColour(box->BackColor());
    sectionCanvas->Shown = [box, &w] {
        box->update();
        // The list names the view drawn; the user's choice stays in
        // DrawListIndex for the next analysed stage.
        const int drawn = DrawnViewIndex();
        if (drawn < w.DrawList->count() && w.DrawList->currentIndex() != drawn) {
            QSignalBlocker block(w.DrawList);
            w.DrawList->setCurrentIndex(drawn);
        }
    };
    SectionCanvas = sectionCanvas.get();
    Ui().RedrawSection = [] { RedrawSection(); };

    ListSectionViews(w);

    QObject::connect(w.DrawList, &QComboBox::activated, box, [&w](int index) {
        DrawListIndex = index;
        DrawListClick();
        w.ScaleUpDown->setEnabled(ScaleUpDownEnabled);
    });
    QObject::connect(w.EnvelopeCheck, &QCheckBox::toggled, box, [](bool checked) {
        EnvelopeCheckValue = checked ? 1 : 0;
        EnvelopeCheckClick();
    });
    QObject::connect(w.ScaleUpDown, &UpDown::UpClick, box, [] { ScaleUpDownUpClick(); });
    QObject::connect(w.ScaleUpDown, &UpDown::DownClick, box, [] { ScaleUpDownDownClick(); });
    if (w.SectionDrawBtn) QObject::connect(w.SectionDrawBtn, &QPushButton::clicked, box, [] {
            // The section on a page of the drawing window, as the Cofferdam
            // tab draws it, for every wall.
            ShowDrawing(-1);
        });
    QObject::connect(box, &QObject::destroyed, [] { RemoveSectionView(); });
}

void RemoveSectionView() {
    if (SectionCanvas == sectionCanvas.get()) SectionCanvas = nullptr;
    sectionCanvas.reset();
    Ui().RedrawSection = nullptr;
}
