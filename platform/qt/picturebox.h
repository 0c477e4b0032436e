// A drawing surface that keeps what was drawn on it: drawings go onto its
// canvas image (in pixels; see twips.h for the conversion) and the widget
// shows the canvas until it is cleared or resized.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The canvas, always the size of the widget (a resize clears it).
    QImage& Canvas();
    // Clears the canvas to the background colour.
    void Cls();
    void SetBackColor(const QColor& c);
    QColor BackColor() const { return back_; }

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage canvas_;
    QColor back_ = Qt::white;
};
