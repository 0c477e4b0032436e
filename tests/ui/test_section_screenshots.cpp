// Pictures of every view of the fixture project, painted offscreen the way
// the main window paints them and kept under build/screenshots/ for people
// to look at. Each picture must show ink, and the wall line must stand where
// the fixture puts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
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

TEST(SectionScreenshots, EveryViewOfAMultiStageProject) {
    platform::testing::ScriptedBackend backend;
    fx::Build();
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;

    // The fixture's picture size: 12000 x 8900 twips at 15 twips a pixel.
    QImage image(800, 594, QImage::Format_ARGB32_Premultiplied);
    PaintCanvas canvas([&]() -> QImage& { return image; }, 96);
    SectionCanvas = &canvas;
    EnvelopeCheckValue = 0;

    auto shoot = [&](int stage, int view, const std::string& name) {
        StageGridRow = stage;
        DrawListIndex = view;
        AutoScale = kTrue;
        RedrawSection();
        EXPECT_GT(InkedPixels(image), 2000) << name;
        // The wall line at x = 6100 twips (pixel 406 or 407), from +2 to -14:
        // halfway down, at level -6, y = 500 + 8 x 500 = 4500 twips (pixel 300).
        bool wall = false;
        for (int x = 405; x <= 408; ++x)
            if (image.pixel(x, 300) != qRgb(255, 255, 255)) wall = true;
        EXPECT_TRUE(wall) << name;
        const QString file = ShotFolder() + "/section_" + QString::fromStdString(name) + ".png";
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    };

    for (int stage : {0, 1, 2, 4, 5, 8}) shoot(stage, 0, "outline_stage" + std::to_string(stage));
    const char* pressureNames[] = {"", "gross", "nett", "stability"};
    for (int view = 1; view <= 3; ++view)
        for (int stage : {4, 7}) shoot(stage, view, std::string(pressureNames[view]) + "_stage" + std::to_string(stage));
    const char* forceNames[] = {"", "", "", "", "moment", "shear", "deflection"};
    for (int view = 4; view <= 6; ++view) {
        if (view == 6 && static_cast<int>(DrawListItems.size()) < 7) continue;
        shoot(7, view, std::string(forceNames[view]) + "_stage7");
        EnvelopeCheckValue = 1;
        shoot(7, view, std::string(forceNames[view]) + "_envelope_stage7");
        EnvelopeCheckValue = 0;
    }
    // A picture a user makes by stepping the scale: the moments at half the
    // automatic scale run past the frame.
    StageGridRow = 7;
    DrawListIndex = 4;
    AutoScale = kTrue;
    RedrawSection();
    ScaleUpDownUpClick();
    image.save(ShotFolder() + "/section_moment_stage7_scaled.png");

    SectionCanvas = nullptr;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

namespace {

// A full scale of five or more figures painted on the screen: nothing of the
// right-hand label lies right of the frame, where the picture would cut it.
TEST(SectionScreenshots, LargeFullScaleLabelsStayInsideThePicture) {
    platform::testing::ScriptedBackend backend;
    fx::Build();
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    QImage image(800, 594, QImage::Format_ARGB32_Premultiplied);
    PaintCanvas canvas([&]() -> QImage& { return image; }, 96);
    SectionCanvas = &canvas;
    EnvelopeCheckValue = 0;
    for (Single scale : {5.0f, 20000.0f, 10002.93f}) {
        StageGridRow = 7;
        DrawListIndex = 4;
        AutoScale = kFalse;
        FullScale = scale;
        RedrawSection();
        ASSERT_FLOAT_EQ(FullScale, scale);
        // The label row: from 300 twips above the frame's top to the top.
        const int right = static_cast<int>(std::ceil(DrawingRight / 15.0)) + 1;
        const int top = static_cast<int>((DrawingTop - 300) / 15.0), bottom = static_cast<int>(DrawingTop / 15.0) - 1;
        int ink = 0;
        for (int y = std::max(0, top); y <= bottom; ++y)
            for (int x = right; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
        EXPECT_EQ(ink, 0) << "scale " << scale;
        image.save(ShotFolder() + QString("/section_label_scale_%1.png").arg(static_cast<double>(scale)));
    }
    SectionCanvas = nullptr;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
