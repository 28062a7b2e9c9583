/*
 * Reduces a spin box to its two arrows and passes each step request on as a signal; it holds no
 * value, so the connected owner does the arithmetic.
 */
#include "CSpinArrows.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

CSpinArrows::CSpinArrows(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(UpDownArrows);
    setFrame(false);
    lineEdit()->setReadOnly(true);
    lineEdit()->setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CSpinArrows::stepBy(int steps)
{
    // steps is signed, negative for down, and can be larger than one in size.
    emit stepped(steps);
}

QRect CSpinArrows::arrowRect(bool up) const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown,
                                   this);
}

QSize CSpinArrows::sizeHint() const
{
    // Just the arrows: as tall as a line edit, no room for text.
    return {20, QAbstractSpinBox::sizeHint().height()};
}
