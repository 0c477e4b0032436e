// What a user waits for after an edit: the largest project open in the main
// window (offscreen), a value typed into a box of the tab in front and
// committed as a person commits it (leaving the box for the next one, or
// Enter in the stage table), then the event loop run until the tab's views
// and grids are repainted and nothing is left to draw. One benchmark per tab.
// The counters: "paints", the paint events of the window's grids and views
// after the commit (the analysis repaints each visible row of the results
// grid as it writes it); "repainted", how many of the "watched" grids and
// views were drawn again; "messages", the messages answered on the way.
//
// The window runs on the program's own Qt platform layer; only message boxes
// and file dialogs are answered here (OK and cancel), so that nothing waits
// for a person. Every iteration changes the project: the box takes two values
// in turn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "analysis/analysis.h"
#include "cofferdam/ui/cofferdam_tab.h"
#include "design/ui/wall_design_tab.h"
#include "input/stagegrid.h"
#include "input/ui/geometry_tab.h"
#include "input/ui/stagetable.h"
#include "mainwindow/ui/rynbase.h"
#include "model/appstate.h"
#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/qt_platform.h"
#include "slipcircle/ui/slip_tab.h"
#include "tiedwall/ui/tied_tab.h"
#include "../bench_project.h"

namespace {

// The program's Qt platform, with the questions a person would answer
// answered at once and the folders of a fresh home.
class BenchBackend : public platform::QtBackend {
public:
    platform::Answer MessageBox(const std::string& text, platform::Buttons, platform::Icon,
                                const std::string&) override {
        ++messages;
        last = text;
        return platform::Answer::OK;
    }
    bool FileDialog(const platform::FileDialogRequest&, std::string&) override { return false; }
    std::string AppDataLocation() override { return home + "/data"; }
    std::string DocumentsLocation() override { return home + "/docs"; }
    std::string ProgramLocation() override { return home + "/prog"; }
    std::string home;
    int messages = 0;
    std::string last;
};

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted.insert(watched);
        }
        return false;
    }
    long paints = 0;
    std::set<QObject*> painted;
};

// The window with the largest project, made once for every benchmark.
struct Session {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<BenchBackend> backend;
    std::unique_ptr<RYNBase> window;
    bool ok = false;
};

Session& TheSession() {
    static Session s;
    static bool made = false;
    if (made) return s;
    made = true;
    s.dir = std::make_unique<QTemporaryDir>();
    s.backend = std::make_unique<BenchBackend>();
    s.backend->home = s.dir->path().toStdString();
    namespace fs = std::filesystem;
    const std::string data = s.backend->home + "/data/TARQ/RYN/";
    fs::create_directories(data);
    fs::create_directories(s.backend->home + "/docs");
    fs::create_directories(s.backend->home + "/prog");
    std::error_code ec;
    fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", data + "STEEL449.LIB", ec);
    platform::Install(s.backend.get());

    // The largest project: 50 stages, 25 strata, 25 props, each prop a frame
    // of the large cofferdam; written as a file and opened as a user opens it.
    BuildLargeProject();
    AnalyseWall();
    SetLargeCofferdamFrames(25);
    const std::string path = s.backend->home + "/largest.ryn";
    ProjectPath = path;
    if (!WriteProjectFile()) return s;
    ResetProgramState(ResetKind::ProgramStart);
    s.window = std::make_unique<RYNBase>();
    s.backend->SetMainWindow(s.window.get());
    s.window->Load("\"" + path + "\"");
    s.window->resize(1280, 900);
    s.window->show();
    QApplication::setActiveWindow(s.window.get());
    QApplication::processEvents();
    s.ok = AnalysedStageCount == 50 && ProjectHeader.PropCount == 25 && ProjectHeader.SoilCount == 25;
    return s;
}

void Key(QWidget* w, int key, const QString& t = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &release);
}

void ClickCell(FlexGrid* grid, int row, int col) {
    const QRect r = grid->visualRect(grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols()));
    const QPointF at = r.center();
    const QPointF global = grid->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
}

// Runs the event loop until a pass paints nothing more.
void RunUntilRepainted(const PaintCounter& counter) {
    for (int pass = 0; pass < 100; ++pass) {
        const long before = counter.paints;
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
        if (counter.paints == before && pass > 0) break;
    }
}

// The tabs, and the box typed into on each.
enum TabIndex { kGeometry = 0, kWallAnalysis = 2, kWallDesign = 3, kSlipCircles = 4, kTiedWall = 5, kCofferdam = 6 };

struct Edit {
    QLineEdit* box = nullptr;   // typed into and left for `next`
    QLineEdit* next = nullptr;
    double step = 0;            // the second value, from the first
};

Edit EditOf(int tab) {
    switch (tab) {
        case kGeometry:  // the water level
            return {GeometryTab().InputProjectBox[8], GeometryTab().InputProjectBox[10], -0.5};
        case kWallDesign:  // the diaphragm panel thickness
            return {WallDesignTab().InputDesignBox[7], WallDesignTab().InputDesignBox[8], 50};
        case kSlipCircles:  // the left edge of the grid of centres
            return {SlipCirclesTab().InputOtherBox[1], SlipCirclesTab().InputOtherBox[2], -1};
        case kTiedWall:  // the surcharge over the anchor
            return {TiedWallTab().InputTieBox[3], TiedWallTab().InputTieBox[4], 2};
        case kCofferdam:  // the accidental load on a strut
            return {CofferdamTab().InputOtherBox[13], CofferdamTab().InputOtherBox[14], 1};
        default:
            return {};
    }
}

void BM_EditToRepaint_Largest(benchmark::State& state) {
    const int tab = static_cast<int>(state.range(0));
    Session& s = TheSession();
    if (!s.ok) {
        state.SkipWithError("the largest project did not open");
        return;
    }
    RYNBase& w = *s.window;
    w.MainTabs->setCurrentIndex(tab);
    QApplication::processEvents();
    state.SetLabel(w.MainTabs->tabText(tab).toStdString());

    // Every view and grid of the window that shows.
    PaintCounter counter;
    std::vector<QWidget*> watched;
    for (FlexGrid* g : w.findChildren<FlexGrid*>())
        if (g->isVisible()) watched.push_back(g->viewport());
    for (PictureBox* p : w.findChildren<PictureBox*>())
        if (p->isVisible()) watched.push_back(p);
    for (QWidget* x : watched) x->installEventFilter(&counter);

    const int messagesBefore = s.backend->messages;
    const Edit edit = EditOf(tab);
    QString values[2];
    if (edit.box) {
        values[0] = edit.box->text();
        values[1] = QString::number(values[0].toDouble() + edit.step);
    } else {
        // The stage table: the surcharge of stage 1.
        values[0] = QString::fromStdString(w.StageGrid->TextMatrix(1, sgcLoad));
        values[1] = QString::number(values[0].toDouble() + 2);
    }
    long iterations = 0, paintedWidgets = 0;
    long paintsCommitted = 0;
    for (auto _ : state) {
        const QString& value = values[++iterations % 2];
        // Typed, not yet committed: not timed.
        if (edit.box) {
            edit.box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            edit.box->selectAll();
            edit.box->insert(value);
        } else {
            ClickCell(w.StageGrid, 1, sgcLoad);
            QApplication::processEvents();
            Key(w.StageGrid, 0, QString(value[0]));
            QLineEdit* text = StageTable().StageText;
            for (int i = 1; i < value.size(); ++i) Key(text, 0, QString(value[i]));
        }
        QApplication::processEvents();
        counter.painted.clear();
        const long paintsTyped = counter.paints;
        const auto t0 = std::chrono::steady_clock::now();
        if (edit.box)
            edit.next->setFocus(Qt::MouseFocusReason);
        else
            Key(StageTable().StageText, Qt::Key_Return, "\r");
        RunUntilRepainted(counter);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        paintedWidgets = static_cast<long>(counter.painted.size());
        paintsCommitted += counter.paints - paintsTyped;
    }
    for (QWidget* x : watched) x->removeEventFilter(&counter);
    state.counters["repainted"] = static_cast<double>(paintedWidgets);
    // Paints of the watched widgets after the commit.
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(paintsCommitted), benchmark::Counter::kAvgIterations);
    state.counters["watched"] = static_cast<double>(watched.size());
    // Messages the program shows on the way (answered at once) are part of
    // what the user meets; their count says so.
    state.counters["messages"] =
        benchmark::Counter(static_cast<double>(s.backend->messages - messagesBefore), benchmark::Counter::kAvgIterations);
    if (paintedWidgets == 0) state.SkipWithError("nothing was repainted");
}

}  // namespace

BENCHMARK(BM_EditToRepaint_Largest)
    ->Arg(kGeometry)
    ->Arg(kWallAnalysis)
    ->Arg(kWallDesign)
    ->Arg(kSlipCircles)
    ->Arg(kTiedWall)
    ->Arg(kCofferdam)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheSession().window.reset();
    return 0;
}
