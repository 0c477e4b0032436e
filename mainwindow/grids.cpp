// The layout of the main window's eight grids, made once at start-up before
// any project data is in them.
#include "mainwindow/rynbase.h"
#include "model/records.h"
#include "platform/qt/flexgrid.h"

namespace {

using Align = FlexGrid::Align;

struct Column {
    const char* heading;
    double width;
    Align align;
};

void doubleHeadingRow(FlexGrid* g) { g->SetRowHeight(0, 2 * g->RowHeight(1)); }

void setColumns(FlexGrid* g, std::initializer_list<Column> cols) {
    int c = 0;
    for (const Column& col : cols) {
        g->SetColWidth(c, col.width);
        g->SetColAlignment(c, col.align);
        if (col.heading) g->SetTextMatrix(0, c, col.heading);
        ++c;
    }
}

}  // namespace

void SetupGrids() {
    RYNBase* w = MainForm();
    if (!w) return;
    const Align R = Align::Right, L = Align::Left;

    FlexGrid* g = w->StageGrid;
    g->SetRows(51);
    g->SetCols(10);
    g->SetFixedRows(1);
    doubleHeadingRow(g);
    g->SetFixedCols(1);
    for (int c = 0; c <= 9; ++c) {
        g->SetColWidth(c, 650);
        g->SetColAlignment(c, R);
    }
    g->SetColWidth(1, 2000);
    g->SetColAlignment(1, L);
    const char* stageHeads[] = {"Stage\rnumber", "Stage type",    "Level\rm",  "Load\rvalue",
                                "Load\runits",   "Offset\rm",     "Width\rm",  "Length\rm",
                                "Height\rm",     "Angle\rdegrees"};
    for (int c = 0; c <= 9; ++c) g->SetTextMatrix(0, c, stageHeads[c]);
    g->SetRow(1);
    for (int r = 1; r <= 50; ++r) g->SetTextMatrix(r, 0, std::to_string(r));

    g = w->SoilsGrid;
    doubleHeadingRow(g);
    g->SetCols(13);
    setColumns(g, {{"Top", 650, R},
                   {"Description", 2100, L},
                   {"Bulk density", 650, R},
                   {"Sat. density", 650, R},
                   {"E kN/m2", 650, R},
                   {"dE inc. kN/m3", 650, R},
                   {"Cu or C' kN/m2", 650, R},
                   {"dC inc. kN/m3", 650, R},
                   {"Phi degrees", 650, R},
                   {"Wall friction", 650, R},
                   {nullptr, 650, R},
                   {nullptr, 650, R},
                   {"Ciria Class", 650, R}});
    if (AnalysisOptions.CiriaPressures == 0) g->SetCols(12);

    g = w->LibraryGrid;
    doubleHeadingRow(g);
    g->SetCols(14);
    setColumns(g, {{"Description", 2100, L},
                   {"Bulk density", 650, R},
                   {"Sat. density", 650, R},
                   {"E top kN/m2", 650, R},
                   {"dE inc. kN/m3", 650, R},
                   {"Active\rCu or C'", 650, R},
                   {"Active dC inc.", 650, R},
                   {"Active Phi", 650, R},
                   {"Active Friction", 650, R},
                   {"Passive\rCu or C'", 650, R},
                   {"Passive dC inc.", 650, R},
                   {"Passive Phi", 650, R},
                   {"Passive Friction", 650, R},
                   {"Ciria Class", 650, R}});

    g = w->AnalysisGrid;
    g->SetRows(2);
    g->SetCols(5);
    doubleHeadingRow(g);
    setColumns(g, {{"Stage ref.", 800, R},
                   {"Stability FOS", 800, R},
                   {"Required toe level", 800, R},
                   {"Maximum bending", 800, R},
                   {"Maximum shear", 800, R}});

    g = w->CalcGrid;
    g->SetRows(2);
    doubleHeadingRow(g);
    g->SetCols(12);
    setColumns(g, {{"Calc. level", 750, R},
                   {"Active vertical", 650, R},
                   {"Active earth", 650, R},
                   {"Active water", 650, R},
                   {"Passive vertical", 650, R},
                   {"Passive earth", 650, R},
                   {"Passive water", 650, R},
                   {"Nett total", 650, R},
                   {"Bend. moment", 650, R},
                   {"Shear force", 650, R},
                   {"Deflect (mm)", 650, R},
                   {"Stability FOS", 650, R}});

    g = w->CheckGrid;
    g->SetRows(2);
    doubleHeadingRow(g);
    g->SetCols(4);
    setColumns(g, {{"Description of check", 3900, L},
                   {"Required or limit", 750, R},
                   {"Provided or actual", 750, R},
                   {"Units", 750, R}});

    g = w->ResultGrid;
    g->SetCols(5);
    g->SetFixedCols(0);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetRows(1);
    setColumns(g, {{"X", 700, R}, {"Y", 700, R}, {"Radius", 700, R}, {"Weight", 700, R}, {"FOS", 700, R}});

    g = w->TiedCheckGrid;
    g->SetRows(2);
    doubleHeadingRow(g);
    g->SetCols(4);
    setColumns(g, {{"Description of check", 2800, L},
                   {"Required", 750, R},
                   {"Provided", 750, R},
                   {"Units", 750, R}});
}
