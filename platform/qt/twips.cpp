#include "platform/qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

double ScreenDpi() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        double dpi = s->logicalDotsPerInch();
        if (dpi > 10) return dpi;
    }
    return 96.0;
}

int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips * ScreenDpi() / 1440.0)); }

double PixelsToTwips(int pixels) { return pixels * 1440.0 / ScreenDpi(); }

namespace {
int px(double t) { return std::max(0, TwipsToPixels(t)); }
}  // namespace

void SetTwipsGeometry(QWidget* w, double left, double top, double width, double height) {
    if (!w) return;
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), px(width), px(height));
}
void SetTwipsPos(QWidget* w, double left, double top) {
    if (w) w->move(TwipsToPixels(left), TwipsToPixels(top));
}
void SetTwipsTop(QWidget* w, double top) {
    if (w) w->move(w->x(), TwipsToPixels(top));
}
void SetTwipsLeft(QWidget* w, double left) {
    if (w) w->move(TwipsToPixels(left), w->y());
}
void SetTwipsWidth(QWidget* w, double width) {
    if (w) w->resize(px(width), w->height());
}
void SetTwipsHeight(QWidget* w, double height) {
    if (w) w->resize(w->width(), px(height));
}
double TwipsLeft(const QWidget* w) { return w ? PixelsToTwips(w->x()) : 0; }
double TwipsTop(const QWidget* w) { return w ? PixelsToTwips(w->y()) : 0; }
double TwipsWidth(const QWidget* w) { return w ? PixelsToTwips(w->width()) : 0; }
double TwipsHeight(const QWidget* w) { return w ? PixelsToTwips(w->height()) : 0; }
