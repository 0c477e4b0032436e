/*
 * Builds the soil generator form and keeps it in step with a state held outside it, in
 * GeneratorChoice and the generated soil. A slot that changes a choice first calls the generator
 * function for it and only then redraws. A new group redraws everything through showLists_ and
 * showSoil_, while the other lists and the two check boxes refresh just the result labels. That
 * order matters, because both show methods read the outside state and not the widgets.
 */
#include "input/ui/soilgenerator_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/qt/modal.h"
#include "platform/qt/twips.h"

namespace {

QLabel* label(QWidget* parent, const char* text, double l, double t, double w, double h = 255) {
    auto* lab = new QLabel(text, parent);
    SetTwipsGeometry(lab, l, t, w, h);
    return lab;
}

// Makes an empty, sunken output box that showSoil_ fills later. Right alignment suits the numbers;
// left is passed as true only for the description.
QLabel* value(QWidget* parent, const char* name, double l, double t, double w, bool left = false) {
    QLabel* v = label(parent, "", l, t, w, 285);
    v->setObjectName(name);
    v->setFrameShape(QFrame::Panel);
    v->setFrameShadow(QFrame::Sunken);
    v->setAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return v;
}

}  // namespace

SoilGenFrm::SoilGenFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("SoilGenFrm");
    setWindowTitle("Soil generator");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The five lists side by side, each under its caption.
    struct ListPlace {
        const char* caption;
        const char* name;
        double left, width;
    };
    // The rows must follow the GeneratorList order, because i picks the row here, the slot in
    // Lists and the items that showLists_ asks for. A list added to kGeneratorLists needs a row as
    // well, or its caption and name would be null.
    const ListPlace lists[kGeneratorLists] = {{"Grouping", "GroupList", 120, 1400},
                                              {"Description / Strength", "StrengthList", 1620, 2100},
                                              {"Composite Type", "CompList", 3820, 1700},
                                              {"Grading", "GradeList", 5620, 1600},
                                              {"Nature", "NatureList", 7320, 2260}};
    for (int i = 0; i < kGeneratorLists; ++i) {
        label(this, lists[i].caption, lists[i].left, 120, lists[i].width);
        auto* l = new QListWidget(this);
        l->setObjectName(lists[i].name);
        SetTwipsGeometry(l, lists[i].left, 400, lists[i].width, 2200);
        Lists[static_cast<std::size_t>(i)] = l;
    }

    ShortLable = label(this, "Use of short term soil properties", 120, 2760, 3000);
    ShortLable->setObjectName("ShortLable");
    ActShortCheck = new QCheckBox("Active Side", this);
    ActShortCheck->setObjectName("ActShortCheck");
    SetTwipsGeometry(ActShortCheck, 3200, 2730, 1500, 300);
    PasShortCheck = new QCheckBox("Passive Side", this);
    PasShortCheck->setObjectName("PasShortCheck");
    SetTwipsGeometry(PasShortCheck, 4800, 2730, 1600, 300);

    auto* frame = new QGroupBox("Suggested parameters for selected soil (All units are kN and m)", this);
    SetTwipsGeometry(frame, 120, 3140, 9460, 2060);
    const char* rows[4] = {"Soil Description", "Bulk Density", "Saturated Den.", "Youngs Modulus"};
    const char* rowNames[4] = {"Descript", "Label11", "Label32", "Label35"};
    const GeneratedSoilLabel rowLabels[4] = {gsDescription, gsBulk, gsSaturated, gsYoungs};
    for (int i = 0; i < 4; ++i) {
        label(frame, rows[i], 120, 340 + i * 400, 1500);
        // Stored under the GeneratedSoilLabel index and not under the row number, so rows can be
        // moved in the frame without touching showSoil_.
        Values[rowLabels[i]] = value(frame, rowNames[i], 1660, 320 + i * 400, i == 0 ? 1900 : 1000, i == 0);
    }
    // The two sides: a row each, under the column captions.
    const char* columns[6] = {"C", "Phi", "Friction", "Ka Kp", "Kac Kpc", "Ciria Class"};
    for (int c = 0; c < 6; ++c) {
        // Two lines where a caption is wider than its column.
        QLabel* h = label(frame, columns[c], 4500 + c * 820, 160, 780, 460);
        h->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        h->setWordWrap(true);
    }
    label(frame, "Active", 3780, 740, 700);
    label(frame, "Passive", 3780, 1140, 700);
    const char* activeNames[6] = {"Label18", "Label20", "Label21", "Label22", "Label23", "Label19"};
    const GeneratedSoilLabel activeLabels[6] = {gsActiveC, gsActivePhi, gsActiveFriction, gsKa, gsKac, gsClass};
    const char* passiveNames[5] = {"Label25", "Label27", "Label28", "Label29", "Label30"};
    const GeneratedSoilLabel passiveLabels[5] = {gsPassiveC, gsPassivePhi, gsPassiveFriction, gsKp, gsKpc};
    // The class has a value on the active row only, hence six boxes here and five below. Column 5
    // starts at 4500 + 5 * 820 = 8600 and ends at 9380, inside the frame's width of 9460.
    for (int c = 0; c < 6; ++c) Values[activeLabels[c]] = value(frame, activeNames[c], 4500 + c * 820, 720, 780);
    for (int c = 0; c < 5; ++c) Values[passiveLabels[c]] = value(frame, passiveNames[c], 4500 + c * 820, 1120, 780);

    OKBtn = new QPushButton("Apply", this);
    OKBtn->setObjectName("OKBtn");
    SetTwipsGeometry(OKBtn, 6980, 5340, 1200, 360);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    SetTwipsGeometry(CancelBtn, 8380, 5340, 1200, 360);
    setFixedSize(TwipsToPixels(9700), TwipsToPixels(5850));

    // Load: the groups, "Gravels" selected, the other lists without a selection.
    {
        QSignalBlocker block(Lists[glGroup]);
        for (const std::string& g : GeneratorListItems(glGroup)) Lists[glGroup]->addItem(QString::fromStdString(g));
    }
    // Must come before the two show calls, which read the choice and the soil it opens. The slots
    // are connected only afterwards, so this first filling does not count as clicks.
    OpenSoilGenerator();
    showLists_();
    showSoil_();

    connect(Lists[glGroup], &QListWidget::currentRowChanged, this, [this](int row) {
        // Qt reports row -1 when a list has no current item, and then there is no group to switch
        // to.
        if (row < 0) return;
        GroupListClick(row);
        showLists_();
        showSoil_();
    });
    for (int i = glStrength; i < kGeneratorLists; ++i)
        connect(Lists[static_cast<std::size_t>(i)], &QListWidget::currentRowChanged, this, [this, i](int row) {
            // The index i is captured by value, so each connection keeps its own list. The lists
            // themselves stay as they are; only a new group rebuilds them.
            GeneratorListClick(i, row);
            showSoil_();
        });
    // The clicked signal comes from the user's action and not from setChecked, so showLists_ can
    // set both boxes without calling ShortTermClick again.
    connect(ActShortCheck, &QCheckBox::clicked, this, [this](bool on) {
        ShortTermClick(true, on);
        showSoil_();
    });
    connect(PasShortCheck, &QCheckBox::clicked, this, [this](bool on) {
        ShortTermClick(false, on);
        showSoil_();
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        GeneratorApply();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        GeneratorCancel();
        QDialog::reject();
    });
}

// Escape is "Cancel"; the title bar's close button leaves the proposal as it
// stands, without the cancel marker.
void SoilGenFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through the button so that GeneratorCancel runs; the base class would answer Escape
        // with a plain reject.
        CancelBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Brings the lists and check boxes in line with GeneratorChoice. Signals are blocked for each
// list, since clear and setCurrentRow would otherwise look like clicks, change the choice being
// shown and, from the group list, call this method again.
void SoilGenFrm::showLists_() {
    for (int i = 0; i < kGeneratorLists; ++i) {
        QListWidget* l = Lists[static_cast<std::size_t>(i)];
        QSignalBlocker block(l);
        // The group items are added once in the constructor. Leaving them alone also avoids
        // clearing that list while its own signal is still being handled.
        if (i != glGroup) {
            l->clear();
            for (const std::string& item : GeneratorListItems(i)) l->addItem(QString::fromStdString(item));
        }
        // An index of -1 leaves the list without a selection.
        l->setCurrentRow(GeneratorChoice.Index[static_cast<std::size_t>(i)]);
    }
    const bool clays = GeneratorShortTermEnabled();
    ShortLable->setEnabled(clays);
    ActShortCheck->setEnabled(clays);
    PasShortCheck->setEnabled(clays);
    ActShortCheck->setChecked(IsSet(GeneratorChoice.ActiveShortTerm));
    PasShortCheck->setChecked(IsSet(GeneratorChoice.PassiveShortTerm));
}

// Writes the texts by GeneratedSoilLabel, the index the constructor used to store the labels.
// Every entry of Values is dereferenced, so a label added to the enum needs its box in the
// constructor first.
void SoilGenFrm::showSoil_() {
    const GeneratedSoilTexts t = ShowGeneratedSoil();
    for (int i = 0; i < kGeneratedSoilLabels; ++i)
        Values[static_cast<std::size_t>(i)]->setText(QString::fromStdString(t[static_cast<std::size_t>(i)]));
}

void ShowSoilGenerator() {
    // The form is gone when this function returns, so the caller finds the outcome in the
    // generator's state. Without an active window the parent is null and the dialog has no owner.
    SoilGenFrm form(QApplication::activeWindow());
    modal::RunModal(form);
}
