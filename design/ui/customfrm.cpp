/*
 * Builds the editor window for custom sheet pile sections and turns its widget events into calls
 * on the working copy; the storing, the questions and the saving are done by the functions it
 * calls. fillList_ fills the list from that copy and then uses ListClick to put the chosen section
 * in the controls. Gaining focus records which section the controls edit, and losing focus hands
 * over the value, so the two must come in that order. List rows count from 0 but sections from 1.
 * OK, Cancel and the close box all end in done, which unloads the editor once.
 */
#include "design/ui/customfrm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "design/customsections.h"
#include "platform/platform.h"

namespace {

QLabel* Note(const char* text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// The widgets get the dialog as parent, so Qt deletes them with it. The working copy is loaded
// last, when the controls that fillList_ writes to exist.
CustomFrm::CustomFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("CustomFrm");
    setWindowTitle("Custom steel sheet pile definition");
    setModal(true);

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(Note("This list holds only your own custom sheet pile sections, stored locally in the data "
                         "folder of this computer. Click a section to see its properties.",
                         this));
    CustomSSPList = new QListWidget(this);
    CustomSSPList->setObjectName("CustomSSPList");
    left->addWidget(CustomSSPList, 1);
    connect(CustomSSPList, &QListWidget::itemClicked, this, [this] { ListClick(); });
    auto* listButtons = new QGridLayout;
    AddBtn = new QPushButton("Add section", this);
    DeleteBtn = new QPushButton("Delete section", this);
    MoveUpBtn = new QPushButton("Move up list", this);
    MoveDownBtn = new QPushButton("Move down list", this);
    AddBtn->setObjectName("AddBtn");
    DeleteBtn->setObjectName("DeleteBtn");
    MoveUpBtn->setObjectName("MoveUpBtn");
    MoveDownBtn->setObjectName("MoveDownBtn");
    listButtons->addWidget(AddBtn, 0, 0);
    listButtons->addWidget(DeleteBtn, 0, 1);
    listButtons->addWidget(MoveUpBtn, 1, 0);
    listButtons->addWidget(MoveDownBtn, 1, 1);
    left->addLayout(listButtons);
    left->addWidget(Note("A new section is made with \"Add section\" and then given its own values, its reference "
                         "included. The order of the list can be changed with the move buttons.",
                         this));
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(MoveUpBtn, &QPushButton::clicked, this, [this] { MoveUpClick(); });
    connect(MoveDownBtn, &QPushButton::clicked, this, [this] { MoveDownClick(); });
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* form = new QGridLayout;
    form->setVerticalSpacing(2);
    form->addWidget(new QLabel("Reference", this), 0, 0);
    SSPReferenceBox = new QLineEdit(this);
    SSPReferenceBox->setObjectName("SSPReferenceBox");
    // The reference, the two drop-down lists and the numbered boxes share this one filter;
    // eventFilter tells them apart by pointer.
    SSPReferenceBox->installEventFilter(this);
    form->addWidget(SSPReferenceBox, 0, 1, 1, 2);
    form->addWidget(new QLabel("Section shape type", this), 1, 0);
    SSPTypeList = new QComboBox(this);
    SSPTypeList->setObjectName("SSPTypeList");
    // The item order matters: its index is what TypeLostFocus hands over and what CustomShapeItem
    // must give back, U as 0 and Z as 1.
    SSPTypeList->addItems({"U", "Z"});
    SSPTypeList->installEventFilter(this);
    form->addWidget(SSPTypeList, 1, 1);
    form->addWidget(new QLabel("Rolling process", this), 2, 0);
    SSPRollList = new QComboBox(this);
    SSPRollList->setObjectName("SSPRollList");
    SSPRollList->addItems({"Hot", "Cold"});
    SSPRollList->installEventFilter(this);
    form->addWidget(SSPRollList, 2, 1);
    // Rows 0 to 2 are taken by the reference, shape and rolling, so box 2 stands in row 5.
    // CustomSSPBox has nine places, which kCustomBoxCount must not exceed.
    for (int b = 0; b < kCustomBoxCount; ++b) {
        const CustomBoxRules& r = CustomBoxInfo(b);
        form->addWidget(new QLabel(r.label, this), 3 + b, 0);
        auto* box = new QLineEdit(this);
        box->setObjectName(QString("CustomSSPBox%1").arg(b));
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
        CustomSSPBox[std::size_t(b)] = box;
        form->addWidget(box, 3 + b, 1);
        form->addWidget(new QLabel(r.unit, this), 3 + b, 2);
    }
    right->addLayout(form);
    right->addWidget(Note("When complete clicking the OK button will add the custom sections to the top of the "
                          "sheet pile lists in the software. Clicking cancel will discard any changes made to the "
                          "custom sections list.",
                          this));
    right->addWidget(Note("If the plastic modulus is unknown then it can be defined as zero which will result in "
                          "elastic stress calculations being carried out in the design checks using the defined "
                          "elastic modulus (this is always conservative). An alternative is to define a plastic "
                          "modulus that is 1.15x the elastic modulus which is a moderately conservative value based "
                          "on published tables of sheet pile properties. This will result in a  design closer to "
                          "that intended in european standards.",
                          this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton("OK", this);
    CancelBtn = new QPushButton("Cancel", this);
    OKBtn->setObjectName("OKBtn");
    CancelBtn->setObjectName("CancelBtn");
    // In a QDialog, Enter can press an auto-default button; with this off, Enter typed in a box
    // does not press OK or Cancel.
    OKBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    right->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelClick(); });
    top->addLayout(right, 1);

    // Load: the working copy, section 1 shown; centred on the screen. A
    // library the program could not take whole says what was left out.
    const std::string problems = CustomLibraryProblems();
    if (!problems.empty()) platform::MsgBox(problems, platform::Buttons::OK, platform::Icon::Exclamation);
    // The copy must be loaded before the next line counts its sections. An empty library gives -1,
    // which selects nothing.
    LoadCustomSectionEditor();
    fillList_(EditSectionCount() > 0 ? 0 : -1);
    resize(760, 520);
    if (QScreen* s = screen()) move((s->geometry().width() - width()) / 2, (s->geometry().height() - height()) / 2);
}

// Rebuilds the list and selects a row counted from 0. A row outside the list, such as -1, selects
// nothing and leaves the controls showing what they did.
void CustomFrm::fillList_(int select) {
    {
        // Signals stay off while the list is cleared and refilled, so no listener sees it half
        // filled. The block ends before ListClick runs.
        QSignalBlocker block(CustomSSPList);
        CustomSSPList->clear();
        for (int i = 1; i <= EditSectionCount(); ++i)
            CustomSSPList->addItem(QString::fromStdString(EditSections[std::size_t(i)].Reference.trimmed()).trimmed());
        if (select >= 0 && select < CustomSSPList->count()) CustomSSPList->setCurrentRow(select);
    }
    // Selecting from code shows the section as a click would.
    if (select >= 0 && select < CustomSSPList->count()) ListClick();
}

// Row 2 shows section 3. With no current row the list gives -1, so the entry is 0 and nothing
// changes. Setting the controls from code raises no focus event, so nothing is written back to the
// section.
void CustomFrm::ListClick() {
    const int entry = CustomSSPList->currentRow() + 1;
    if (entry < 1 || entry > EditSectionCount()) return;
    const SheetPileSection& s = EditSections[std::size_t(entry)];
    SSPReferenceBox->setText(QString::fromStdString(s.Reference.trimmed()).trimmed());
    SSPTypeList->setCurrentIndex(CustomShapeItem(s));
    SSPRollList->setCurrentIndex(CustomRollingItem(s));
    for (int b = 0; b < kCustomBoxCount; ++b)
        CustomSSPBox[std::size_t(b)]->setText(QString::fromStdString(CustomBoxText(entry, b)));
}

// Taken when a control gains focus, so that the value handed over later belongs to the section the
// edit began on, even if another row has been picked by then. It holds a list row from 0, as
// ReferenceLostFocus relies on.
void CustomFrm::PropertyGotFocus() { EditSectionIndex = static_cast<Integer>(CustomSSPList->currentRow()); }

void CustomFrm::BoxLostFocus(int box) {
    QLineEdit* e = CustomSSPBox[std::size_t(box)];
    // The text of box 2 goes along with that of the box being left, read from the control as it
    // stands. The text that comes back replaces what was typed.
    const std::string shown =
        CustomBoxLostFocus(box, e->text().toStdString(), CustomSSPBox[2]->text().toStdString());
    e->setText(QString::fromStdString(shown));
}

void CustomFrm::ReferenceLostFocus() {
    CustomReferenceLostFocus(SSPReferenceBox->text().toStdString());
    // The list shows the references, so it is rebuilt after one changes. The row recorded at focus
    // in is selected again, which also reloads the controls from the working copy.
    fillList_(EditSectionIndex);
}

void CustomFrm::TypeLostFocus() { CustomShapeLostFocus(SSPTypeList->currentIndex()); }
void CustomFrm::RollLostFocus() { CustomRollingLostFocus(SSPRollList->currentIndex()); }

void CustomFrm::AddClick() { fillList_(CustomAddSection()); }

void CustomFrm::DeleteClick() {
    const int before = EditSectionCount();
    const int select = CustomDeleteSection(CustomSSPList->currentRow());
    // The count tells whether a section really went: with three before and three after, the list
    // and the controls are left alone.
    if (EditSectionCount() != before) fillList_(select);
}

void CustomFrm::MoveUpClick() {
    const int s = CustomSSPList->currentRow();
    const int to = CustomMoveUp(s);
    // The move returns the row where the section now stands; the same row means nothing moved. A
    // section moved from row 2 to row 1 is selected again at row 1.
    if (to != s) fillList_(to);
}

void CustomFrm::MoveDownClick() {
    const int s = CustomSSPList->currentRow();
    const int to = CustomMoveDown(s);
    if (to != s) fillList_(to);
}

void CustomFrm::OKClick() {
    // When the save returns false the dialog stays open with the edits still in it.
    if (CustomSaveSections()) accept();
}

void CustomFrm::CancelClick() {
    if (CustomCancelConfirmed()) reject();
}

// The base class closes the dialog and sets its result before the editor is unloaded. The flag is
// set ahead of the unload, so a further call, from whichever way of closing, does not unload
// twice.
void CustomFrm::done(int result) {
    QDialog::done(result);
    if (unloaded_) return;
    unloaded_ = true;
    CustomEditorUnload();
}

bool CustomFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        PropertyGotFocus();
        // The mouse press that gives a box focus is handled after this event and would clear a
        // selection made now, so the selecting waits for the event loop. With the box as context,
        // the call is dropped if the box is gone by then.
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // A popup, such as a control's own drop-down list or context menu, takes focus only for a
        // while, so the condition above does not count it as leaving the control.
        if (watched == SSPReferenceBox) ReferenceLostFocus();
        else if (watched == SSPTypeList) TypeLostFocus();
        else if (watched == SSPRollList) RollLostFocus();
        else
            for (int b = 0; b < kCustomBoxCount; ++b)
                if (watched == CustomSSPBox[std::size_t(b)]) BoxLostFocus(b);
    }
    return QDialog::eventFilter(watched, event);
}

void CustomFrm::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape without a question; this sends the key through the same
    // confirmation as the Cancel button.
    if (event->key() == Qt::Key_Escape) {
        CancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The window's close box asks nothing.
void CustomFrm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Called directly rather than through CancelClick, so the result is Rejected and the editor is
    // still unloaded.
    done(QDialog::Rejected);
}
