// The small dialogs of the soils input: the top level prompt of a new
// stratum ("Soil Strata Top Level"), the fill soil ("Fill soil properties")
// and the read-only view of the factored soils.
#pragma once

#include <QDialog>
#include <array>
#include <string>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SoilLev : public QDialog {
    Q_OBJECT
public:
    explicit SoilLev(QWidget* parent = nullptr);
    QLineEdit* LevelBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void reject() override;  // Cancel, Escape or the title bar: -500
};

class FillFrm : public QDialog {
    Q_OBJECT
public:
    explicit FillFrm(QWidget* parent = nullptr);
    // In the order of the fill soil's boxes (input/fillsoil.h).
    std::array<QLineEdit*, 11> Boxes{};
    QLabel* KaLable = nullptr;
    QLabel* KacLable = nullptr;
    QLabel* KpLable = nullptr;
    QLabel* KpcLable = nullptr;
    QPushButton* OKBtn = nullptr;  // "Close"

private:
    void showCoefficients_();
    // A box's text written by the dialog, not typed.
    void showText_(int box, const std::string& text);
    // The box left (focus gone or Return): it shows what it now holds.
    void leaveBox_(int box);
    bool filling_ = false;
};

class AFSoil : public QDialog {
    Q_OBJECT
public:
    explicit AFSoil(QWidget* parent = nullptr);
    FlexGrid* SoilsGrid = nullptr;
    QLabel* PhiFactorLable = nullptr;
    QLabel* DrainedFactorLAble = nullptr;
    QLabel* UndrainedFactorLable = nullptr;
    std::array<QRadioButton*, 3> ViewOpt{};
    QPushButton* CloseBtn = nullptr;
    void LoadFactoredGrid(int view);
};

// Each shows its dialog modally.
void ShowSoilLevelPrompt();  // leaves the answer in NewSoilLevel (input/factoredsoils.h)
void ShowFillSoilDialog();
void ShowFactoredSoils();
