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

#include "platform/qt/paintcanvas.h"

// Texts drawn on the pictures: the program's own UTF-8 texts (a tie bar of
// 1¼") and names from older files in single bytes both read as typed.
TEST(QtPlatform, PictureTextsReadAsTyped) {
    EXPECT_EQ(PictureText("Arcelor 45mm W2\xc2\xbc\""), QString::fromUtf8("Arcelor 45mm W2\u00bc\""));
    EXPECT_EQ(PictureText("Argile sableuse \xe9"), QString::fromUtf8("Argile sableuse \u00e9"));
    EXPECT_EQ(PictureText("Sand"), QStringLiteral("Sand"));
    EXPECT_EQ(PictureText(""), QString());
}
