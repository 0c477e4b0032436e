// The stage generator's dialog "Construction stage generator": the five
// depths and the backfill option beside a preview sketch of the planned
// levels; Apply replaces the stage table by the generated sequence.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

class PaintCanvas;
class PictureBox;
class QCheckBox;
class QLineEdit;
class QPushButton;

class AutoFillForm : public QDialog {
    Q_OBJECT
public:
    explicit AutoFillForm(QWidget* parent = nullptr);
    ~AutoFillForm() override;

    std::array<QLineEdit*, 5> AutoValues{};
    QCheckBox* FillCheck = nullptr;
    PictureBox* XSection = nullptr;  // the preview sketch
    QPushButton* FillBtn = nullptr;   // "Apply"
    QPushButton* CloseBtn = nullptr;  // "Cancel"

    // Redraws the sketch from the settings.
    void PlanFrameLevels();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storeAll_();
    std::unique_ptr<PaintCanvas> canvas_;
    bool stored_ = false;
};
