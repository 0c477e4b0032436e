#include "platform/qt/picturebox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PictureBox::Canvas() {
    QSize s = size().expandedTo(QSize(1, 1));
    if (canvas_.size() != s) {
        canvas_ = QImage(s, QImage::Format_ARGB32_Premultiplied);
        canvas_.fill(back_);
    }
    return canvas_;
}

void PictureBox::Cls() {
    Canvas().fill(back_);
    update();
}

void PictureBox::SetBackColor(const QColor& c) {
    back_ = c;
    Cls();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Canvas());
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Canvas();
    emit Resized();
}
