#include <gtest/gtest.h>

#include "platform/qt/qt_platform.h"

TEST(QtPlatform, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(platform::QtFilterFromPairs("Project files (*.ryn)|*.ryn|All files (*.*)|*.*"),
              "Project files (*.ryn);;All files (*.*)");
}

TEST(QtPlatform, ProjectFilterWithBlanksAndATrailingBar) {
    EXPECT_EQ(platform::QtFilterFromPairs("RORIRED (*.ryn)|*.ryn| All files (*.*)|*.*|"),
              "RORIRED (*.ryn);;All files (*.*)");
}

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

// A message box shows its text as it is, lines split at the carriage
// returns, whatever characters the text holds; its title is the program's.
TEST(QtPlatform, MessageBoxTextIsPlainWithItsLines) {
    platform::QtBackend backend;
    QString shownText, shownTitle;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = true;
        shownText = box->text();
        shownTitle = box->windowTitle();
        format = box->textFormat();
        box->done(QMessageBox::No);
    });
    const platform::Answer a = backend.MessageBox("File /tmp/<b>walls</b>.csv already exists.\rDo you wish to overwrite this file?",
                                                  platform::Buttons::YesNo, platform::Icon::Question, "");
    ASSERT_TRUE(seen);
    EXPECT_EQ(a, platform::Answer::No);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shownText.toStdString(), "File /tmp/<b>walls</b>.csv already exists.\nDo you wish to overwrite this file?");
    EXPECT_EQ(shownTitle.toStdString(), "TARQ Velmora");
}

// A question whose OK destroys something has Cancel as its default button,
// so that Enter does not destroy.
TEST(QtPlatform, ADestructiveQuestionDefaultsToCancel) {
    platform::QtBackend backend;
    bool cancelDefault = false, seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = true;
        cancelDefault = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Cancel);
        box->defaultButton()->click();
    });
    const platform::Answer a =
        backend.MessageBox("Delete ?", platform::Buttons::OKCancelDefaultCancel, platform::Icon::Question, "");
    ASSERT_TRUE(seen);
    EXPECT_TRUE(cancelDefault);
    EXPECT_EQ(a, platform::Answer::Cancel);
    EXPECT_EQ(platform::ConsoleBackend().MessageBox("Delete ?", platform::Buttons::OKCancelDefaultCancel,
                                                    platform::Icon::Question, ""),
              platform::Answer::Cancel);
}

// A box waits for its answer in an event loop of its own, where a repaint
// may ask for the same box again: that box is not opened over itself (its
// caller gets the answer of a box closed unanswered), while another box is.
TEST(QtPlatform, ABoxIsNeverOpenedOverTheSameBox) {
    platform::QtBackend backend;
    std::vector<std::string> shown;
    platform::Answer again = platform::Answer::Yes, other = platform::Answer::Cancel;
    // Answer whichever box is on top, once each, noting its text; two of
    // them, since a timer is not run again while its own handler waits.
    QTimer answerer, inner;
    answerer.setInterval(0);
    inner.setInterval(0);
    auto answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        shown.push_back(box->text().toStdString());
        if (box->text() == "Save current data ?") {
            // Only the first box asks again (were a second one opened, it
            // is answered without asking further).
            if (shown.size() == 1) {
                again = backend.MessageBox("Save current data ?", platform::Buttons::YesNoCancel,
                                           platform::Icon::Question, "");
                other = backend.MessageBox("Analysis completed.", platform::Buttons::OK, platform::Icon::None, "");
            }
            box->done(QMessageBox::Yes);
        } else {
            box->done(QMessageBox::Ok);
        }
    };
    QObject::connect(&answerer, &QTimer::timeout, answer);
    QObject::connect(&inner, &QTimer::timeout, answer);
    answerer.start();
    inner.start();
    const platform::Answer first =
        backend.MessageBox("Save current data ?", platform::Buttons::YesNoCancel, platform::Icon::Question, "");
    answerer.stop();
    inner.stop();
    EXPECT_EQ(first, platform::Answer::Yes);
    EXPECT_EQ(again, platform::Answer::Cancel) << "the same question, not asked again, is a cancel";
    EXPECT_EQ(other, platform::Answer::OK);
    EXPECT_EQ(shown, (std::vector<std::string>{"Save current data ?", "Analysis completed."}));
    // Once it is closed, the same box opens again.
    answerer.start();
    EXPECT_EQ(backend.MessageBox("Analysis completed.", platform::Buttons::OK, platform::Icon::None, ""),
              platform::Answer::OK);
    answerer.stop();
    EXPECT_EQ(shown.size(), 3u);
}

#include "platform/qt/paintcanvas.h"

// Texts drawn on the pictures: the program's own UTF-8 texts (a tie bar of
// 1¼") and names from older files in single bytes both read as typed.
TEST(QtPlatform, PictureTextsReadAsTyped) {
    EXPECT_EQ(PictureText("Arcelor 45mm W2\xc2\xbc\""), QString::fromUtf8("Arcelor 45mm W2\u00bc\""));
    EXPECT_EQ(PictureText("Argile sableuse \xe9"), QString::fromUtf8("Argile sableuse \u00e9"));
    EXPECT_EQ(PictureText("Sand"), QStringLiteral("Sand"));
    EXPECT_EQ(PictureText(""), QString());
}
