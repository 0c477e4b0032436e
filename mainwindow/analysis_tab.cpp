#include "mainwindow/analysis_tab.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/calctable.h"
#include "analysis/forces_export.h"
#include "mainwindow/options_tab.h"
#include "mainwindow/rynbase.h"
#include "mainwindow/tabhooks.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/platform.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/twips.h"

namespace {

constexpr double kTableFrameWidth = 8355;
constexpr double kTableFrameHeight = 4875;

WallAnalysisControls g_controls;
// The window the controls belong to; they go with it.
QPointer<RYNBase> g_window;

bool Built() { return g_window && g_window == MainForm() && g_controls.DetailOpt[0]; }

}  // namespace

WallAnalysisControls& WallAnalysisTab() { return g_controls; }

std::function<void()>& PrintBriefClick() {
    static std::function<void()> click;
    return click;
}

void BuildWallAnalysisTab(RYNBase& w) {
    g_controls = WallAnalysisControls{};
    g_window = &w;
    QWidget* page = w.TabPages[tabWallAnalysis];

    w.PlaceOnTab(w.AnalysisGrid, 120, 420, 6675, 4395);
    w.PlaceOnTab(w.TableFrame, 6780, 360, kTableFrameWidth, kTableFrameHeight);
    SetTwipsGeometry(w.CalcGrid, 60, 240, 8205, 4065);

    auto* normal = new QRadioButton("Normal detail (1m spacing)", w.TableFrame);
    normal->setObjectName("DetailOpt0");
    auto* increased = new QRadioButton("Increased detail", w.TableFrame);
    increased->setObjectName("DetailOpt1");
    normal->setChecked(true);
    SetTwipsGeometry(normal, 120, 4350, 2600, 300);
    SetTwipsGeometry(increased, 2760, 4350, 1800, 300);
    g_controls.DetailOpt = {normal, increased};
    auto* note = new QLabel(" To display a different stage click on the results display on the left of this tab.",
                            w.TableFrame);
    note->setObjectName("NoteLable");
    SetTwipsGeometry(note, 4560, 4330, 3700, 480);
    note->setWordWrap(true);
    g_controls.NoteLable = note;

    auto* brief = new QPushButton("Print brief data and results", page);
    brief->setObjectName("PrintBriefBtn");
    w.PlaceOnTab(brief, 120, 4875, 2400, 330);
    brief->setEnabled(static_cast<bool>(PrintBriefClick()));
    g_controls.PrintBriefBtn = brief;

    auto* exportBtn = new QPushButton("Export wall forces", w.TabPages[tabWallDesign]);
    exportBtn->setObjectName("ExportBtn");
    w.PlaceOnTab(exportBtn, 120, 4875, 1800, 330);
    g_controls.ExportBtn = exportBtn;

    QObject::connect(w.AnalysisGrid, &FlexGrid::Click, &w, [] { AnalysisGridClick(); });
    for (QRadioButton* b : g_controls.DetailOpt)
        QObject::connect(b, &QRadioButton::clicked, &w, [] { DetailOptClick(); });
    QObject::connect(brief, &QPushButton::clicked, &w, [] {
        if (PrintBriefClick()) PrintBriefClick()();
    });
    QObject::connect(exportBtn, &QPushButton::clicked, &w, [] { ExportBtnClick(); });
}

void LoadWallAnalysisTab() {
    RYNBase* w = MainForm();
    if (!w || !Built()) return;
    BringWallAnalysisUpToDate();
    // The analysis may have reloaded the window meanwhile; it may be gone.
    w = MainForm();
    if (!w || !Built()) return;
    if (AnalysedStageCount == 0) w->AnalysisGrid->SetRows(1);

    // Up to three props the grid and the table keep their design places;
    // with more, the table moves to the right edge and the grid takes the rest.
    if (ProjectHeader.PropCount <= 3) {
        SetTwipsWidth(w->AnalysisGrid, 6675);
        SetTwipsLeft(w->TableFrame, 6780);
    } else {
        const double tabs = TwipsWidth(w->MainTabs);
        SetTwipsLeft(w->TableFrame, tabs - kTableFrameWidth - 120);
        SetTwipsWidth(w->AnalysisGrid, std::max(600.0, tabs - kTableFrameWidth - 300));
    }
    g_controls.PrintBriefBtn->setEnabled(static_cast<bool>(PrintBriefClick()));
    LoadCalcGrid();
}

void LoadCalcGrid() {
    RYNBase* w = MainForm();
    if (!w || !Built()) return;
    FlexGrid* g = w->CalcGrid;
    w->TableFrame->setTitle(QString::fromStdString(CalcTableCaption()));

    const int cols = CalcTableColumnCount();
    g->SetCols(cols);
    const std::vector<std::string> heads = CalcTableHeadings();
    for (int c = 0; c < cols && c < static_cast<int>(heads.size()); ++c) g->SetTextMatrix(0, c, heads[c]);
    g->SetColWidth(cols - 1, 650);
    g->SetColAlignment(cols - 1, FlexGrid::Align::Right);

    const std::vector<int> levels = CalcTableLevels(g_controls.DetailOpt[1]->isChecked());
    g->SetRows(static_cast<int>(levels.size()) + 1);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const std::vector<std::string> cells = CalcTableRowTexts(levels[i]);
        for (int c = 0; c < cols && c < static_cast<int>(cells.size()); ++c) g->SetTextMatrix(i + 1, c, cells[c]);
    }
    g->Refresh();
    platform::YieldToEvents();
}

void AnalysisGridClick() {
    RYNBase* w = MainForm();
    if (!w || !Built()) return;
    if (ChooseTableStage(w->AnalysisGrid->Row(), w->AnalysisGrid->Rows())) LoadCalcGrid();
}

void DetailOptClick() { LoadCalcGrid(); }

void ExportBtnClick() { ExportWallForces(); }

void InstallAnalysisTabs() {
    static bool built = false;
    if (!built) {
        built = true;
        MainHooks().Build.push_back([](RYNBase& w) {
            BuildOptionsTab(w);
            BuildWallAnalysisTab(w);
        });
    }
    // A loader already installed (a test's, say) stays.
    auto& load = MainHooks().LoadTab;
    if (!load[tabAnalysisOptions]) load[tabAnalysisOptions] = [] { LoadOptionsTab(); };
    if (!load[tabWallAnalysis]) load[tabWallAnalysis] = [] { LoadWallAnalysisTab(); };
}
