// An option button whose long caption wraps onto further lines when its frame
// is narrower than the caption, as the tabs' labels do, so that a page fits
// its tab without scrolling sideways.
#pragma once

#include <QRadioButton>
#include <QSize>
#include <QString>

class WrapRadio : public QRadioButton {
public:
    // As narrow as its caption's longest word and as tall as its lines need at
    // the width the layout gives.
    explicit WrapRadio(const QString& text, QWidget* parent = nullptr);

    // Asks for `preferred` pixels of width and gives way down to `least`,
    // whatever its caption, instead of the caption's own widths.
    void SetHintWidths(int preferred, int least);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    // The whole button, every line of its caption included, takes a click.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    int Indent() const;
    int preferred_ = 0;  // 0: the caption's own widths
    int least_ = 0;
};
