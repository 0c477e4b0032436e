#include "mainwindow/ui/startup.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "mainwindow/ryntarq.h"
#include "model/appstate.h"
#include "platform/platform.h"

// ---------------------------------------------------------------- icon

namespace {

// A sheet pile wall standing in the ground, retaining soil on its left.
QPixmap drawIcon(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QRectF frame(0.5, 0.5, s - 1, s - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 84, 140));
    p.drawRoundedRect(frame, s * 0.16, s * 0.16);
    // Retained ground on the left, excavated ground lower on the right.
    p.setBrush(QColor(176, 132, 76));
    QPainterPath ground;
    ground.moveTo(s * 0.06, s * 0.36);
    ground.lineTo(s * 0.52, s * 0.36);
    ground.lineTo(s * 0.52, s * 0.66);
    ground.lineTo(s * 0.94, s * 0.66);
    ground.lineTo(s * 0.94, s * 0.90);
    ground.quadTo(s * 0.94, s * 0.94, s * 0.84, s * 0.94);
    ground.lineTo(s * 0.16, s * 0.94);
    ground.quadTo(s * 0.06, s * 0.94, s * 0.06, s * 0.84);
    ground.closeSubpath();
    p.drawPath(ground);
    // The wall: a steel-grey pile from above the ground to below the dig.
    p.setBrush(QColor(222, 226, 232));
    p.drawRect(QRectF(s * 0.50, s * 0.14, s * 0.09, s * 0.72));
    // A prop at the top of the wall.
    p.setBrush(QColor(250, 196, 40));
    p.drawRect(QRectF(s * 0.59, s * 0.22, s * 0.30, s * 0.07));
    // Pressure arrows against the wall from the retained side.
    QPen arrow(QColor(255, 255, 255), std::max(1.0, s / 24));
    p.setPen(arrow);
    for (double y : {0.48, 0.60, 0.72}) {
        double len = 0.10 + (y - 0.48) * 0.9;
        p.drawLine(QPointF(s * (0.48 - len), s * y), QPointF(s * 0.47, s * y));
    }
    return pm;
}

}  // namespace

const QIcon& ProgramIcon() {
    static QIcon icon = [] {
        QIcon i;
        for (int size : {16, 32, 48, 64}) i.addPixmap(drawIcon(size));
        return i;
    }();
    return icon;
}

void SetFormIcon(QWidget* window) {
    static bool applicationHasIcon = false;
    if (!applicationHasIcon && qApp) {
        QApplication::setWindowIcon(ProgramIcon());
        applicationHasIcon = true;
    }
    if (window) window->setWindowIcon(ProgramIcon());
}

// ---------------------------------------------------------------- start-up window

namespace {

// The start-up window: the program's name and version for a moment while the
// program gets ready. Setting A is the number of seconds it stays, setting B
// the point size of its title.
class StartupWindow : public QWidget {
public:
    StartupWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName("StartupWindow");
        SetFormIcon(this);
    }
    void SetTitle(const std::string& t) { title_ = QString::fromStdString(t); }
    void SetVersionText(const std::string& t) { version_ = QString::fromStdString(t); }
    void SetSettingA(int v) { seconds_ = v; }
    void SetSettingB(int v) { titlePoints_ = v; }
    void SetExtraText(const std::string& t) { extra_ = QString::fromStdString(t); }
    void Show() {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(28, 22, 28, 18);
        auto* top = new QHBoxLayout;
        auto* logo = new QLabel;
        logo->setPixmap(ProgramIcon().pixmap(64, 64));
        top->addWidget(logo);
        auto* words = new QVBoxLayout;
        auto* maker = new QLabel("TARQ");
        QFont mf = maker->font();
        mf.setBold(true);
        maker->setFont(mf);
        auto* title = new QLabel(title_);
        title->setObjectName("StartupTitle");
        QFont tf = title->font();
        tf.setPointSize(std::max(8, titlePoints_));
        tf.setBold(true);
        title->setFont(tf);
        words->addWidget(maker);
        words->addWidget(title);
        top->addSpacing(12);
        top->addLayout(words);
        top->addStretch();
        box->addLayout(top);
        auto* sub = new QLabel("Design of embedded retaining walls and cofferdams");
        box->addWidget(sub);
        auto* version = new QLabel(version_);
        version->setObjectName("StartupVersion");
        box->addWidget(version);
        if (!extra_.isEmpty()) box->addWidget(new QLabel(extra_));
        setStyleSheet("QWidget#StartupWindow { background: #f4f6f9; border: 1px solid #26548c; }");
        adjustSize();
        show();
        QTimer::singleShot(std::max(1, seconds_) * 1000, this, &QWidget::close);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }

private:
    QString title_, version_, extra_;
    int seconds_ = 2;
    int titlePoints_ = 16;
};

// The About box. Setting C is the size of the program's picture in steps of 16 pixels.
class AboutBox : public QDialog {
public:
    AboutBox() : QDialog(QApplication::activeWindow()) { setObjectName("AboutBox"); }
    void SetVersionText(const std::string& t) { version_ = QString::fromStdString(t); }
    void SetTitle(const std::string& t) { title_ = QString::fromStdString(t); }
    void SetExtraText(const std::string& t) { extra_ = QString::fromStdString(t); }
    void SetNoticeLine(const std::string& t) { notice_ = QString::fromStdString(t); }
    void SetSettingC(int v) { pictureSteps_ = v; }
    void Show() {
        setWindowTitle(title_);
        SetFormIcon(this);
        auto* box = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        auto* logo = new QLabel;
        int px = 16 * std::clamp(pictureSteps_, 1, 8);
        logo->setPixmap(ProgramIcon().pixmap(px, px));
        top->addWidget(logo, 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        auto* name = new QLabel("TARQ Velmora");
        QFont f = name->font();
        f.setPointSize(f.pointSize() + 5);
        f.setBold(true);
        name->setFont(f);
        words->addWidget(name);
        words->addWidget(new QLabel("Design of embedded retaining walls and cofferdams"));
        auto* version = new QLabel(version_);
        version->setObjectName("AboutVersion");
        words->addWidget(version);
        if (!extra_.isEmpty()) words->addWidget(new QLabel(extra_));
        auto* notice = new QLabel(notice_);
        notice->setObjectName("AboutNotice");
        words->addSpacing(8);
        words->addWidget(notice);
        top->addSpacing(12);
        top->addLayout(words);
        box->addLayout(top);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        box->addWidget(buttons);
        exec();
    }

private:
    QString version_, title_, extra_, notice_;
    int pictureSteps_ = 5;
};

}  // namespace

void ShowStartupWindow() {
    auto* w = new StartupWindow;  // deletes itself when it closes
    w->SetTitle("Velmora");
    w->SetExtraText("");
    w->SetVersionText(VersionText());
    w->SetSettingA(2);
    w->SetSettingB(16);
    w->Show();
}

void ShowAboutBox() {
    AboutBox box;
    box.SetExtraText("");
    box.SetTitle("About TARQ Velmora");
    box.SetNoticeLine("TARQ Velmora is made and supported by TARQ.");
    box.SetSettingC(5);
    box.SetVersionText(VersionText() + " - Build " + std::to_string(kVersionRevision));
    box.Show();
}

void HelpAboutClick() { ShowAboutBox(); }
