#include "platform/qt/scrollpage.h"

#include <QChildEvent>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace {

// Watches a page and its direct children: whenever a child moves, changes
// size or shows or hides, the page's minimum size follows the children.
class ExtentWatcher : public QObject {
public:
    explicit ExtentWatcher(QWidget* page) : QObject(page), page_(page) {
        page->installEventFilter(this);
        for (QObject* c : page->children())
            if (c->isWidgetType()) c->installEventFilter(this);
        update_();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == page_) {
            if (e->type() == QEvent::ChildAdded) {
                QObject* c = static_cast<QChildEvent*>(e)->child();
                if (c->isWidgetType()) c->installEventFilter(this);
                update_();
            } else if (e->type() == QEvent::ChildRemoved || e->type() == QEvent::LayoutRequest) {
                update_();
            }
            return false;
        }
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            update_();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void update_() {
        if (!page_ || busy_) return;
        busy_ = true;
        QSize extent;
        if (page_->layout()) {
            extent = page_->layout()->minimumSize();
        } else {
            QRect r;
            for (QObject* c : page_->children()) {
                auto* w = qobject_cast<QWidget*>(c);
                if (w && !w->isWindow() && !w->isHidden()) r = r.united(w->geometry());
            }
            // The page's own margin to the right and below its last control,
            // as much as it keeps to the left and above its first.
            extent = QSize(std::max(0, r.right() + 1 + std::max(0, r.left())),
                           std::max(0, r.bottom() + 1 + std::max(0, r.top())));
        }
        if (page_->minimumSize() != extent) page_->setMinimumSize(extent);
        busy_ = false;
    }

    QPointer<QWidget> page_;
    bool busy_ = false;
};

}  // namespace

QScrollArea* MakeScrollPage(QWidget* page) {
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + "Scroll");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    new ExtentWatcher(page);
    return area;
}
