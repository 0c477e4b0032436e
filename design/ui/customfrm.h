// "Custom steel sheet pile definition": the modal editor of the custom sheet
// pile sections. It edits a working copy (design/customsections.h); OK writes
// the library, Cancel discards; whenever it closes the sections are read
// back from the library and the section lists refilled.
#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CustomFrm : public QDialog {
    Q_OBJECT
public:
    explicit CustomFrm(QWidget* parent = nullptr);

    QListWidget* CustomSSPList = nullptr;
    QLineEdit* SSPReferenceBox = nullptr;
    QComboBox* SSPTypeList = nullptr;
    QComboBox* SSPRollList = nullptr;
    std::array<QLineEdit*, 9> CustomSSPBox{};
    QPushButton* AddBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* MoveUpBtn = nullptr;
    QPushButton* MoveDownBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The events, callable as the user's actions are.
    void ListClick();                 // shows the selected section
    void PropertyGotFocus();          // the section the controls edit
    void BoxLostFocus(int box);
    void ReferenceLostFocus();
    void TypeLostFocus();
    void RollLostFocus();
    void AddClick();
    void DeleteClick();
    void MoveUpClick();
    void MoveDownClick();
    void OKClick();
    void CancelClick();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillList_(int select);
    bool unloaded_ = false;
};
