// "Soil generator": five lists describe a soil (group, strength, composite
// type, grading, nature), two boxes ask for short-term properties of a clay,
// and the frame below shows the parameters the rule tables propose.
#pragma once

#include <QDialog>
#include <array>

#include "input/soilgenerator.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class SoilGenFrm : public QDialog {
    Q_OBJECT
public:
    explicit SoilGenFrm(QWidget* parent = nullptr);
    // By GeneratorList: GroupList, StrengthList, CompList, GradeList, NatureList.
    std::array<QListWidget*, kGeneratorLists> Lists{};
    QLabel* ShortLable = nullptr;
    QCheckBox* ActShortCheck = nullptr;
    QCheckBox* PasShortCheck = nullptr;
    // By GeneratedSoilLabel: Descript, Label11, Label32, ...
    std::array<QLabel*, kGeneratedSoilLabels> Values{};
    QPushButton* OKBtn = nullptr;      // "Apply"
    QPushButton* CancelBtn = nullptr;  // "Cancel", also Escape

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showLists_();
    void showSoil_();
};

// Shows the dialog modally; GeneratedSoil then holds the proposal, or the
// cancel marker.
void ShowSoilGenerator();
