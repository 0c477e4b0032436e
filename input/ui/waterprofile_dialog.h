// The "Water Pressure Profiles" dialog (six profiles on a tab strip, the
// active and passive points of the chosen one in two grids, and the buttons
// that copy, add and delete points) and its point editor "Profile data
// definition and editing".
#pragma once

#include <QDialog>
#include <array>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

class WaterProfileFrm : public QDialog {
    Q_OBJECT
public:
    explicit WaterProfileFrm(QWidget* parent = nullptr);
    QTabBar* WaterTabStrip = nullptr;  // "Profile 1" .. "Profile 6"
    FlexGrid* ActiveGrid = nullptr;
    FlexGrid* PassiveGrid = nullptr;
    // 0 copy from the previous profile, 1 add active, 2 delete active,
    // 3 add passive, 4 delete passive.
    std::array<QPushButton*, 5> WaterBtn{};
    QPushButton* OKBtn = nullptr;  // "Close"

    // Refills both grids from the profile shown and sets which buttons work.
    void LoadWaterGrids();

private:
    void buttonClick_(int index);
};

class PEditFrm : public QDialog {
    Q_OBJECT
public:
    explicit PEditFrm(QWidget* parent = nullptr);
    // 0 the point's level ("Actual level"), 1 its water level.
    std::array<QLineEdit*, 2> PointBox{};
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;                       // Cancel or Escape: the edit is cancelled
    void closeEvent(QCloseEvent* event) override;  // the close box leaves the edit's values

private:
    bool closing_ = false;
};

// "Water pressure profiles...": shows the dialog modally.
void ShowWaterProfiles();
