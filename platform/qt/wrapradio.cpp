#include "platform/qt/wrapradio.h"

#include <QSizePolicy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

WrapRadio::WrapRadio(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum, QSizePolicy::RadioButton);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrapRadio::SetHintWidths(int preferred, int least) {
    preferred_ = preferred;
    least_ = least;
    updateGeometry();
}

int WrapRadio::heightForWidth(int width) const {
    const int textWidth = std::max(1, width - Indent());
    const QRect r =
        fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), Qt::AlignLeft | Qt::TextWordWrap, text());
    return std::max(QRadioButton::sizeHint().height(), r.height() + 2);
}

QSize WrapRadio::sizeHint() const {
    const int width = preferred_ > 0 ? preferred_ : QRadioButton::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize WrapRadio::minimumSizeHint() const {
    const QSize one = QRadioButton::sizeHint();
    if (preferred_ > 0) return QSize(least_, one.height());
    // The longest word keeps its line; the height is the layout's to ask for
    // at the width it gives.
    int word = 0;
    for (const QString& w : text().split(' ', Qt::SkipEmptyParts))
        word = std::max(word, fontMetrics().horizontalAdvance(w));
    return QSize(std::min(one.width(), Indent() + word + 2), one.height());
}

void WrapRadio::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_RadioButton, opt);
    const QRect textRect = rect().adjusted(Indent(), 0, 0, 0);
    style()->drawItemText(&p, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, palette(), isEnabled(),
                          text(), QPalette::WindowText);
}

int WrapRadio::Indent() const {
    return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}
