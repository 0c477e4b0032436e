// Pictures of every view of the fixture project, painted offscreen the way
// the main window paints them and kept under build/screenshots/ for people
// to look at. The checks here are only that the pictures were painted.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "mainwindow/drawing.h"
#include "platform/qt/paintcanvas.h"
#include "platform/testing/scripted.h"
#include "section_fixture.h"

namespace {

namespace fx = section_fixture;

QString ShotFolder() {
    const QString dir = QStringLiteral(TARQ_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir;
}

// Pixels of the image that are not the background.
int InkedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

// While the wall forces are not computed by the analysis (all zero), the
// moment, shear and deflection pictures are made from curves worked out here
// from the nett pressures as if the wall were a free cantilever: only to see
// how such curves are drawn.
bool FillForcesByHandWhenMissing() {
    bool any = false;
    for (int i = 1; i <= CalcLevelCount && !any; ++i)
        for (int k = 1; k <= AnalysedStageCount; ++k)
            if (WallMoments(i, k) != 0) any = true;
    if (any) return false;
    const int n = AnalysedStageCount;
    WallMoments.Create(CalcLevelCount, n + 2);
    WallShears.Create(CalcLevelCount, n + 2);
    WallDeflections.Create(CalcLevelCount, n + 2);
    for (int k = 1; k <= n; ++k) {
        double v = 0, m = 0;
        for (int i = 2; i <= CalcLevelCount; ++i) {
            const double h = CalcLevels[i - 1].Level - CalcLevels[i].Level;
            v += 0.5 * (LevelResults(i - 1, k).NetPressure + LevelResults(i, k).NetPressure) * h;
            m += v * h;
            WallShears(i, k) = static_cast<Single>(v);
            WallMoments(i, k) = static_cast<Single>(m);
            WallDeflections(i, k) = static_cast<Single>(m / 50.0);
        }
    }
    for (int i = 1; i <= CalcLevelCount; ++i) {
        for (auto* t : {&WallMoments, &WallShears, &WallDeflections}) {
            Single lo = 0, hi = 0;
            for (int k = 1; k <= n; ++k) {
                lo = std::min(lo, (*t)(i, k));
                hi = std::max(hi, (*t)(i, k));
            }
            (*t)(i, n + 1) = lo;
            (*t)(i, n + 2) = hi;
        }
    }
    return true;
}

TEST(SectionScreenshots, EveryViewOfAMultiStageProject) {
    platform::testing::ScriptedBackend backend;
    fx::Build();
    AnalyseWall();
    ASSERT_EQ(ResultsStale, kFalse) << AnalysisWarningLable;
    const bool handFilled = FillForcesByHandWhenMissing();

    QImage image(1000, 720, QImage::Format_ARGB32_Premultiplied);
    PaintCanvas canvas([&]() -> QImage& { return image; }, 96);
    SectionCanvas = &canvas;
    EnvelopeCheckValue = 0;

    auto shoot = [&](int stage, int view, const std::string& name) {
        StageGridRow = stage;
        DrawListIndex = view;
        AutoScale = kTrue;
        RedrawSection();
        EXPECT_GT(InkedPixels(image), 2000) << name;
        const QString file = ShotFolder() + "/section_" + QString::fromStdString(name) + ".png";
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    };

    for (int stage : {0, 1, 2, 4, 5, 8}) shoot(stage, 0, "outline_stage" + std::to_string(stage));
    const char* pressureNames[] = {"", "gross", "nett", "stability"};
    for (int view = 1; view <= 3; ++view)
        for (int stage : {4, 7}) shoot(stage, view, std::string(pressureNames[view]) + "_stage" + std::to_string(stage));
    const std::string suffix = handFilled ? "_handfilled" : "";
    const char* forceNames[] = {"", "", "", "", "moment", "shear", "deflection"};
    for (int view = 4; view <= 6; ++view) {
        if (view == 6 && static_cast<int>(DrawListItems.size()) < 7) continue;
        shoot(7, view, std::string(forceNames[view]) + "_stage7" + suffix);
        EnvelopeCheckValue = 1;
        shoot(7, view, std::string(forceNames[view]) + "_envelope_stage7" + suffix);
        EnvelopeCheckValue = 0;
    }
    // A picture a user makes by stepping the scale: the moments at half the
    // automatic scale run past the frame.
    StageGridRow = 7;
    DrawListIndex = 4;
    AutoScale = kTrue;
    RedrawSection();
    ScaleUpDownUpClick();
    image.save(ShotFolder() + "/section_moment_stage7_scaled" + QString::fromStdString(suffix) + ".png");

    SectionCanvas = nullptr;
    SetProjectDefaults();
}

}  // namespace
