/*
 * Builds the wall design page, shows the design records in it and passes the user's actions to
 * their handlers. The functions share one set of control pointers, g_controls, so
 * BuildWallDesignTab must run first; FillWallDesignLists then gives the lists their items, and
 * LoadWallDesignTab selects among them and shows the values. Loading prepares the design before it
 * draws the check grid and reads the box texts. What is typed in a numbered box is handed over
 * when the box loses focus, or by CommitDesignBoxEdit while it still has it.
 */
#include "design/ui/wall_design_tab.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/forces_export.h"
#include "design/design.h"
#include "design/designtab.h"
#include "design/ui/customfrm.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"
#include "platform/qt/wrapradio.h"

using namespace tabwidgets;

namespace {

// The design width of the panel right of the check grid.
constexpr double kPanelWidth = 12300;

// Keeps the panel within what its page shows, when the page is narrower
// than the panel's design width and the columns' least widths allow: in a
// window of the first size the page then needs no scroll bar across, which
// would take the foot of its columns (the note under the sheet pile list)
// out of sight. The page is the widget of a scroll area, which sizes it to
// its viewport.
class PanelWidth : public QObject {
public:
    // The panel is the parent, so this object goes when the panel does. It watches the page's
    // parent, the viewport, because that is what changes size with the window; a page without a
    // parent is simply never adjusted.
    PanelWidth(QWidget* panel, QWidget* page) : QObject(panel), panel_(panel), page_(page) {
        if (QWidget* port = page->parentWidget()) port->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize && panel_ && page_ && watched == page_->parentWidget()) {
            // The page keeps as much room right of the panel as left of the grid.
            const int room = static_cast<QWidget*>(watched)->width() - panel_->x() - TwipsToPixels(120);
            const int least = panel_->minimumSizeHint().width();
            // The least width wins over the room. With a design width of 800 pixels and a least
            // width of 600, a room of 900 gives 800, a room of 700 gives 700, and a room of 500
            // gives 600, when the page has to scroll across.
            const int width = std::max(least, std::min(TwipsToPixels(kPanelWidth), room));
            if (width != panel_->width()) panel_->resize(width, panel_->height());
        }
        // False lets the viewport go on to handle its own resize.
        return false;
    }

private:
    // These turn null when their widget is deleted, so a resize that arrives while the page is
    // being taken down is ignored.
    QPointer<QWidget> panel_;
    QPointer<QWidget> page_;
};


// The one set of controls in the program. The pointers own nothing: the widgets belong to their Qt
// parents.
WallDesignTabControls g_controls;

// Gives the number of the box an object is, or -1 for anything else. Places without a box are
// passed over, so a null pointer matches none of them.
int BoxIndex(const QObject* o) {
    for (int n = 0; n <= kDesignBoxLast; ++n)
        if (g_controls.InputDesignBox[std::size_t(n)] && g_controls.InputDesignBox[std::size_t(n)] == o) return n;
    return -1;
}

// Hands the text of a box to the design, together with a way to write a text back into the box.
void BoxLostFocus(int n) {
    QLineEdit* box = g_controls.InputDesignBox[std::size_t(n)];
    if (!box) return;
    // The handler may lead to the page being rebuilt, so the text is written back only if the box
    // still exists at that moment.
    QPointer<QLineEdit> guard(box);
    DesignBoxLostFocus(n, box->text().toStdString(), [guard](const std::string& text) {
        if (guard) guard->setText(QString::fromStdString(text));
    });
}

QLabel* Caption(const char* text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// One row of a frame's form: caption, box, unit.
void BoxRow(QGridLayout* g, int row, int box, QWidget* parent, QObject* events) {
    const DesignBoxLabels cap = DesignBoxCaption(box);
    WallDesignTabControls& c = g_controls;
    QString label = cap.label;
    if (box == 14) label += "\n(filled with concrete)";
    c.InputDesignLable[std::size_t(box)] = new QLabel(label, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString("InputDesignBox%1").arg(box));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(TwipsToPixels(800));
    // The shared focus handler finds the number of a box through BoxIndex, which works only once
    // the box has been stored in InputDesignBox below.
    edit->installEventFilter(events);
    // Raised by the user's typing but not by setText, so loading the page does not count as an
    // edit.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [] { DesignBoxChange(); });
    c.InputDesignBox[std::size_t(box)] = edit;
    g->addWidget(c.InputDesignLable[std::size_t(box)], row, 0);
    g->addWidget(edit, row, 1);
    // A box with an empty unit gets no unit label and its pointer stays null, which
    // LoadWallDesignTab tests for.
    if (*cap.unit) {
        c.InputDesignUnit[std::size_t(box)] = new QLabel(cap.unit, parent);
        g->addWidget(c.InputDesignUnit[std::size_t(box)], row, 2);
    }
}

QGridLayout* Form(QGroupBox* frame) {
    auto* g = new QGridLayout(frame);
    g->setVerticalSpacing(1);
    g->setContentsMargins(6, 2, 6, 2);
    return g;
}

}  // namespace

// Redraws the grid and the message text from the results as they now stand. It does not work out
// the design, so that must be done before.
void ShowCheckGrid() {
    FlexGrid* g = g_controls.CheckGrid;
    const CheckGridContents data = LoadCheckGrid();
    g->ClearData();
    // Row 0 is the heading and is kept even when there are no checks. Check i goes to row i + 1,
    // so five checks fill rows 1 to 5 and RowCount has to allow for the heading.
    g->SetRows(std::max(data.RowCount, 1));
    for (int i = 0; i < static_cast<int>(data.Rows.size()); ++i) {
        const CheckGridRow& row = data.Rows[std::size_t(i)];
        for (int col = 0; col < 4; ++col) g->SetTextMatrix(i + 1, col, row.Cells[std::size_t(col)]);
        const CheckColour& k = row.DescriptionColour;
        g->SetCellBackColor(i + 1, 0, QColor(k.Red, k.Green, k.Blue));
    }
    // Row 0 is the heading, so a current row of 0 means there is no check to make current.
    if (data.CurrentRow > 0) {
        g->SetRow(data.CurrentRow);
        // The current row stays current without a highlight over its colour.
        g->clearSelection();
    }
    // The note on the section comes first, then each design message on a line of its own. A
    // carriage return inside a message also starts a new line.
    QString messages = QString::fromStdString(SectionPickNote());
    for (const std::string& m : DesignMessages) {
        if (!messages.isEmpty()) messages += '\n';
        messages += QString::fromStdString(m).replace('\r', '\n');
    }
    g_controls.DesignMessageLable->setText(messages);
}

WallDesignTabControls& WallDesignTab() { return g_controls; }

// Creates the controls and connects them, but leaves the lists empty and the values unset. The
// grid, the messages and the export button stand on the left; the panel with its three columns
// takes the right.
void BuildWallDesignTab(TabHost& host, QWidget* page) {
    WallDesignTabControls& c = g_controls;
    // Clears the pointers of an earlier page. Not every place is filled again below, and one left
    // over would point to a deleted widget.
    c = WallDesignTabControls{};
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;
    auto* events = new BoxFocusEvents(page, BoxIndex, BoxLostFocus);
    QWidget* window = host.Client ? host.Client->window() : page->window();
    // A command can start while a box still has focus, when no loss of focus has handed its text
    // over; CommitDesignBoxEdit is given here for that case.
    StoreEditBeforeCommands(page, window, CommitDesignBoxEdit);

    c.CheckGrid = NamedGrid(page, "CheckGrid");
    host.PlaceOnTab(c.CheckGrid, 120, 420, 6500, 3000);
    c.CheckGrid->SetRows(2);
    DoubleHeadingRow(c.CheckGrid);
    c.CheckGrid->SetCols(4);
    SetColumns(c.CheckGrid, {{"Description of check", 3900, L},
                             {"Required or limit", 750, R},
                             {"Provided or actual", 750, R},
                             {"Units", 750, R}});
    c.DesignMessageLable = Caption("", page);
    c.DesignMessageLable->setObjectName("DesignMessageLable");
    c.DesignMessageLable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.DesignMessageLable->setStyleSheet("color: #a00000");
    host.PlaceOnTab(c.DesignMessageLable, 120, 3480, 6500, 1350);

    c.ExportBtn = new QPushButton("Export wall forces", page);
    c.ExportBtn->setObjectName("ExportBtn");
    host.PlaceOnTab(c.ExportBtn, 120, 4875, 1800, 330);
    QObject::connect(c.ExportBtn, &QPushButton::clicked, c.ExportBtn, [] { ExportBtnClick(); });

    // Everything right of the grid, in three columns.
    auto* panel = new QWidget(page);
    panel->setObjectName("WallDesignPanel");
    host.PlaceOnTab(panel, 6720, 360, kPanelWidth, 4950);
    new PanelWidth(panel, page);
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(6);

    // Column 1: the wall types and their details.
    auto* typeColumn = new QVBoxLayout;
    typeColumn->setSpacing(0);
    c.WallTabs = new QTabBar(panel);
    c.WallTabs->setObjectName("WallTabs");
    c.WallTabs->setExpanding(false);
    c.WallTabs->setDrawBase(true);
    for (const char* t : {"Sheet pile wall", "Bored pile wall", "Diaphragm wall", "Steel king pile wall"})
        c.WallTabs->addTab(t);
    // Only a click of the user's runs the handler; the loader's selection does not.
    QObject::connect(c.WallTabs, &QTabBar::tabBarClicked, c.WallTabs, [](int index) {
        // A click on the bar beside the tabs comes with index -1.
        if (index < 0) return;
        {
            // The tab is made current before the handler runs, so code reached from there finds
            // the new tab already selected.
            QSignalBlocker block(g_controls.WallTabs);
            g_controls.WallTabs->setCurrentIndex(index);
        }
        // The handler counts the wall types from 1, while the tabs and DesignInput.WallType count
        // from 0: a click on the diaphragm wall, tab 2, passes 3.
        WallTabsClick(index + 1);
    });
    typeColumn->addWidget(c.WallTabs);

    const char* frames[] = {"Sheet pile wall details", "Bored pile wall details", "Diaphragm wall details",
                            "Steel king pile wall"};
    // All four frames are built at once, frame f for tab f. LoadWallDesignTab then shows only the
    // one that belongs to the wall type.
    for (int f = 0; f < 4; ++f) {
        c.DetailFrame[std::size_t(f)] = new QGroupBox(frames[f], panel);
        c.DetailFrame[std::size_t(f)]->setObjectName(QString("DetailFrame%1").arg(f));
        typeColumn->addWidget(c.DetailFrame[std::size_t(f)], 1);
    }
    {
        QGroupBox* f = c.DetailFrame[0];
        auto* v = new QVBoxLayout(f);
        v->setContentsMargins(6, 2, 6, 2);
        v->setSpacing(2);
        // The caption explaining the list's mark stands above the list: under
        // it, a window of the first size put it below the part of the tab
        // that shows.
        c.SSPMarkLabel = Caption("Sections marked * cannot be used as they stand: point at one to see why.", f);
        c.SSPMarkLabel->setObjectName("SSPMarkLabel");
        v->addWidget(c.SSPMarkLabel);
        c.WallSSPList = new QListWidget(f);
        c.WallSSPList->setObjectName("WallSSPList");
        // Equal character widths keep spaced text in line from row to row. The style hint asks for
        // another typewriter font where this one is not installed.
        QFont fixed("Courier New");
        fixed.setStyleHint(QFont::TypeWriter);
        c.WallSSPList->setFont(fixed);
        v->addWidget(c.WallSSPList, 1);
        // The handler gets the row counted from 0, although the catalogue number stored in
        // SheetPileIndex counts from 1.
        QObject::connect(c.WallSSPList, &QListWidget::itemClicked, c.WallSSPList,
                         [](QListWidgetItem* item) { WallSSPListClick(g_controls.WallSSPList->row(item)); });
        c.CustomSSPBtn = new QPushButton("Custom sheet pile sections...", f);
        c.CustomSSPBtn->setObjectName("CustomSSPBtn");
        QObject::connect(c.CustomSSPBtn, &QPushButton::clicked, c.CustomSSPBtn, [] { CustomSSPBtnClick(); });
        v->addWidget(c.CustomSSPBtn, 0, Qt::AlignLeft);
        c.UPileLabel = Caption("For U section piles the risk of slipping at the clutch should be considered as "
                               "described in the UKNA to BSEN 1993-5 and where necessary the yield stress should be "
                               "factored down by the user.",
                               f);
        c.UPileLabel->setObjectName("UPileLabel");
        v->addWidget(c.UPileLabel);
    }
    {
        QGridLayout* g = Form(c.DetailFrame[1]);
        // The box numbers run on from frame to frame, and here they are the row numbers as well.
        // The stretch in the empty row below keeps the rows together at the top.
        for (int b = 0; b <= 6; ++b) BoxRow(g, b, b, c.DetailFrame[1], events);
        g->setRowStretch(7, 1);
    }
    {
        QGridLayout* g = Form(c.DetailFrame[2]);
        // Box 7 goes to row 0 and box 12 to row 5.
        for (int b = 7; b <= 12; ++b) BoxRow(g, b - 7, b, c.DetailFrame[2], events);
        g->setRowStretch(6, 1);
    }
    {
        QGroupBox* f = c.DetailFrame[3];
        QGridLayout* g = Form(f);
        g->addWidget(new QLabel("Section", f), 0, 0);
        c.UCList = new QComboBox(f);
        c.UCList->setObjectName("UCList");
        g->addWidget(c.UCList, 0, 1, 1, 2);
        // A combo box raises this signal for a choice by the user but not for setCurrentIndex, so
        // loading the page does not run the handler. The same holds for the lagging and timber
        // lists.
        QObject::connect(c.UCList, &QComboBox::activated, c.UCList, [](int i) { UCListClick(i); });
        // Row 0 holds the section list, so box 13 goes to row 1 and box 17 to row 5, with the
        // infill list under them in row 6.
        for (int b = 13; b <= 17; ++b) BoxRow(g, b - 12, b, f, events);
        g->addWidget(new QLabel("Infill material", f), 6, 0);
        c.LaggingList = new QComboBox(f);
        c.LaggingList->setObjectName("LaggingList");
        g->addWidget(c.LaggingList, 6, 1, 1, 2);
        QObject::connect(c.LaggingList, &QComboBox::activated, c.LaggingList, [](int i) { LaggingListClick(i); });
        g->setRowStretch(7, 1);
    }
    // The columns share the width as 46 to 25 to 16, so this one gets about 53 percent (46 of 87)
    // as far as the least widths allow.
    columns->addLayout(typeColumn, 46);

    // Column 2: materials and the factor; column 3: the code.
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    c.ConcreteFrame = new QGroupBox("Wall design material properties", panel);
    c.ConcreteFrame->setObjectName("ConcreteFrame");
    {
        QGridLayout* g = Form(c.ConcreteFrame);
        // Boxes 18 to 22 fill rows 0 to 4, and the timber grade follows in row 5.
        for (int b = 18; b <= 22; ++b) BoxRow(g, b - 18, b, c.ConcreteFrame, events);
        g->addWidget(new QLabel("Timber grade", c.ConcreteFrame), 5, 0);
        c.TimberGradeList = new QComboBox(c.ConcreteFrame);
        c.TimberGradeList->setObjectName("TimberGradeList");
        g->addWidget(c.TimberGradeList, 5, 1, 1, 2);
        QObject::connect(c.TimberGradeList, &QComboBox::activated, c.TimberGradeList,
                         [](int i) { TimberGradeListClick(i); });
    }
    middle->addWidget(c.ConcreteFrame);
    c.WallPartialFrame = new QGroupBox("Wall design partial factor on load effects", panel);
    c.WallPartialFrame->setObjectName("WallPartialFrame");
    {
        QGridLayout* g = Form(c.WallPartialFrame);
        c.PFLoadAutoCheck = new QCheckBox("Automatically set factor to suit analysis", c.WallPartialFrame);
        c.PFLoadAutoCheck->setObjectName("PFLoadAutoCheck");
        g->addWidget(c.PFLoadAutoCheck, 0, 0, 1, 3);
        // The clicked signal is not raised by setChecked, so showing the stored state does not act
        // as a tick by the user. The design code buttons below rely on the same.
        QObject::connect(c.PFLoadAutoCheck, &QCheckBox::clicked, c.PFLoadAutoCheck,
                         [](bool ticked) { PFLoadAutoCheckClick(ticked); });
        // Numbers 23 to 25 get no box on this page. Their pointers stay null, so a loop over the
        // box numbers has to test each one.
        BoxRow(g, 1, 26, c.WallPartialFrame, events);
        c.InputDesignLable[26]->setWordWrap(true);
    }
    middle->addWidget(c.WallPartialFrame);
    middle->addStretch();
    columns->addLayout(middle, 25);

    auto* right = new QVBoxLayout;
    c.DesignCodeFrame = new QGroupBox("Design reference", panel);
    c.DesignCodeFrame->setObjectName("DesignCodeFrame");
    {
        auto* v = new QVBoxLayout(c.DesignCodeFrame);
        v->setContentsMargins(6, 2, 6, 2);
        const char* codes[] = {"UK standards (some withdrawn)     (BS8110, BS449, BS5975)",
                               "European standards with UK NA      (EC2, EC3, EC7, BS 8002:2015)"};
        for (int i = 0; i < 2; ++i) {
            auto* b = new WrapRadio(codes[i], c.DesignCodeFrame);
            b->SetHintWidths(120, 80);
            b->setObjectName(QString("DesignCodeOpt%1").arg(i));
            c.DesignCodeOpt[std::size_t(i)] = b;
            v->addWidget(b);
            // The number is captured by value because the loop variable is gone when the button is
            // clicked: 0 is the UK standards, 1 the European ones.
            QObject::connect(b, &QRadioButton::clicked, b, [i] { DesignCodeOptClick(i); });
        }
    }
    right->addWidget(c.DesignCodeFrame);
    right->addStretch();
    columns->addLayout(right, 16);
}

// Shows the current records in every control; before the page is built it does nothing. Steps that
// read the section numbers or the box texts must stay after PrepareWallDesignTab, which may change
// them.
void LoadWallDesignTab() {
    WallDesignTabControls& c = g_controls;
    if (!c.WallTabs) return;
    // A reference and not a copy, so the lines after PrepareWallDesignTab read the values it
    // leaves behind.
    const DesignInputRecord& d = DesignInput;
    // 1, 2: the tab of the wall type and its frame (selecting it raises no click).
    const int tab = std::clamp<int>(d.WallType, 0, 3);
    if (c.WallTabs->currentIndex() != tab) {
        QSignalBlocker block(c.WallTabs);
        c.WallTabs->setCurrentIndex(tab);
    }
    for (int f = 0; f < 4; ++f) c.DetailFrame[std::size_t(f)]->setVisible(f == tab);
    // 3 to 5: the design and its checks; the section numbers in range.
    PrepareWallDesignTab();
    ShowCheckGrid();
    {
        QSignalBlocker block(c.WallSSPList);
        // Section numbers count from 1 and rows from 0. A number of 0 gives row -1, which leaves
        // no section selected.
        c.WallSSPList->setCurrentRow(d.SheetPileIndex - 1);
    }
    {
        QSignalBlocker block(c.UCList);
        c.UCList->clear();
        // Place 0 of the catalogue is not listed. The loop stops at the count or at the end of the
        // array, whichever comes first.
        for (int i = 1; i <= UCSectionCount && std::size_t(i) < UCSections.size(); ++i)
            c.UCList->addItem(QString::fromStdString(UCSections[std::size_t(i)].Name.str()));
        c.UCList->setCurrentIndex(d.KingPileIndex - 1);
    }
    // 7 to 10.
    {
        QSignalBlocker b1(c.TimberGradeList), b2(c.LaggingList);
        // Grades count from 1, so C16, grade 1, is item 0. The lagging type below already counts
        // from 0 and is used as it is.
        c.TimberGradeList->setCurrentIndex(d.TimberGrade - 1);
        c.LaggingList->setCurrentIndex(d.LaggingType);
    }
    const bool uk = d.DesignCode == 0;
    c.DesignCodeOpt[0]->setChecked(uk);
    c.DesignCodeOpt[1]->setChecked(!uk);
    c.PFLoadAutoCheck->setChecked(IsSet(d.AutoWallForceFactor));
    for (int b = 0; b <= kDesignBoxLast; ++b) {
        QLineEdit* box = c.InputDesignBox[std::size_t(b)];
        if (!box) continue;
        // This replaces whatever stands in the box, so typing that should be kept must have been
        // handed over before the page is loaded.
        box->setText(QString::fromStdString(DesignBoxText(b)));
        box->setEnabled(DesignBoxEnabled(b));
        const bool shown = DesignBoxShown(b);
        box->setVisible(shown);
        // The caption and the unit follow their box, so that a hidden box leaves no label behind.
        if (c.InputDesignLable[std::size_t(b)]) c.InputDesignLable[std::size_t(b)]->setVisible(shown);
        if (c.InputDesignUnit[std::size_t(b)]) c.InputDesignUnit[std::size_t(b)]->setVisible(shown);
    }
    c.TimberGradeList->setEnabled(TimberGradeListEnabled());
}

// Gives the lists their items from the text tables and the catalogue. Clearing a list loses its
// selection, so LoadWallDesignTab has to run afterwards to select the stored entries again.
void FillWallDesignLists() {
    WallDesignTabControls& c = g_controls;
    if (!c.WallSSPList) return;
    c.LaggingList->clear();
    AddAll(c.LaggingList, LaggingTexts());
    c.TimberGradeList->clear();
    AddAll(c.TimberGradeList, TimberGradeTexts());
    QSignalBlocker block(c.WallSSPList);
    c.WallSSPList->clear();
    // A section that cannot be used as it stands is marked, and says why.
    for (int i = 1; i <= SheetPileCount && i < static_cast<int>(SheetPiles.size()); ++i) {
        // Constructing the item with the list as parent also appends it and gives the list
        // ownership. Section i therefore stands in row i - 1.
        auto* item = new QListWidgetItem(QString::fromStdString(SheetPileListItemText(i)), c.WallSSPList);
        const std::string note = SheetPileListNote(i);
        if (!note.empty()) item->setToolTip(QString::fromStdString(note));
    }
}

void ExportBtnClick() { ExportWallForces(); }

void CustomSSPBtnClick() {
    // exec returns only when the editor has closed. Its result is not needed, because the dialog
    // saves on OK and unloads itself in done.
    CustomFrm dialog(g_controls.CustomSSPBtn ? g_controls.CustomSSPBtn->window() : nullptr);
    dialog.exec();
}

// Does for the box being edited what a loss of focus would do, while the focus stays where it is.
// Without an edit under way it returns at once, so an untouched box is not handed over again.
void CommitDesignBoxEdit() {
    if (!IsSet(BoxEdited)) return;
    for (int b = 0; b <= kDesignBoxLast; ++b) {
        QLineEdit* box = g_controls.InputDesignBox[std::size_t(b)];
        // Only one widget can have the focus, so at most one box is handed over.
        if (box && box->hasFocus()) BoxLostFocus(b);
    }
}
