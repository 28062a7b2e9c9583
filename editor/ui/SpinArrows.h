#pragma once

#include <QAbstractSpinBox>

// An up-down control on its own: the arrows of a spin box, also reached with
// the arrow keys and the wheel, holding no value. Each step is reported as
// stepped(+1) for up and stepped(-1) for down; the owner decides what changes.
class SpinArrows : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinArrows(QWidget* parent = nullptr);

    void stepBy(int steps) override;
    // Where the up or the down arrow is drawn, in widget coordinates.
    QRect arrowRect(bool up) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void stepped(int steps);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};
