// An up-down control: two small arrow buttons, one above the other, that step
// a whole-number value between a minimum and a maximum.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    int Value() const { return value_; }
    void SetValue(int v);  // kept within Min..Max; emits Change when it moves
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);
    int Increment() const { return step_; }
    void SetIncrement(int step) { step_ = step > 0 ? step : 1; }

signals:
    void Change();
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QToolButton* up_;
    QToolButton* down_;
    int value_ = 0, min_ = 0, max_ = 10, step_ = 1;
};
