#pragma once

#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

#include "ShownText.h"

#include <string>

// Small makers shared by the forms; object names let window tests find controls.

// The image chooser's filter for every texture and sky face: the formats the game loads.
inline constexpr const char* imageFileFilter = "File di immagine (*.jpg *.jpeg *.png *.tga)";

inline QString FormText(const std::string& text)
{
    return QString::fromStdString(text);
}

// A level's text (a path) as a read-only field shows it: cut to a sane length.
inline QString FormShownText(const std::string& text)
{
    return QString::fromStdString(ShownText(text));
}

// A field; a read-only one shows a path and cannot be typed into.
inline QLineEdit* FormField(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    return edit;
}

// A button that Return in a field never presses; "..." as narrow as its text.
inline QPushButton* FormButton(const QString& label, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(label, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (label == "...")
        button->setMaximumWidth(button->fontMetrics().horizontalAdvance(label) + 24);
    return button;
}

// A form as a pane holds it: at its natural size, scrolling only in a pane
// smaller than the form, rather than squeezing groups out of sight.
inline QScrollArea* ScrolledForm(QWidget* form)
{
    auto* area = new QScrollArea;
    area->setWidget(form);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// A form's layout packed close: the bottom panes are a fifth of a small
// screen high, and every field must show there without scrolling.
inline void Compact(QLayout* layout)
{
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(3);
}
