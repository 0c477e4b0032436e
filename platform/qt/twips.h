// Window geometry in twips (1/1440 inch), the unit every layout of the
// program is written in, converted at the screen's logical resolution.
#pragma once

class QWidget;

// Pixels per inch used for the conversion (the primary screen's logical DPI,
// 96 when no screen is known).
double ScreenDpi();
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);

// Position and size of a widget within its parent, in twips.
void SetTwipsGeometry(QWidget* w, double left, double top, double width, double height);
void SetTwipsPos(QWidget* w, double left, double top);
void SetTwipsTop(QWidget* w, double top);
void SetTwipsLeft(QWidget* w, double left);
void SetTwipsWidth(QWidget* w, double width);
void SetTwipsHeight(QWidget* w, double height);
double TwipsLeft(const QWidget* w);
double TwipsTop(const QWidget* w);
double TwipsWidth(const QWidget* w);
double TwipsHeight(const QWidget* w);
