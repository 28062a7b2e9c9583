/*
 * Strips a spin box down to its arrows and passes each step on as a signal, keeping no value.
 */
#include "SpinArrows.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

SpinArrows::SpinArrows(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(UpDownArrows);
    setFrame(false);
    // The base class still has a line edit, so typing and focus are turned off for it.
    lineEdit()->setReadOnly(true);
    lineEdit()->setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SpinArrows::stepBy(int steps)
{
    emit stepped(steps);
}

QRect SpinArrows::arrowRect(bool up) const
{
    // The current style decides where the arrows lie, so it is asked.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown,
                                   this);
}

QSize SpinArrows::sizeHint() const
{
    // Just the arrows: as tall as a line edit, no room for text.
    return {20, QAbstractSpinBox::sizeHint().height()};
}
