/*
 * Detects edits by keeping the last filled text as a dynamic property on each line edit and
 * comparing it with the current text. Read validates only changed fields and remembers the latest
 * refused one for FocusRefused.
 */
#include "FieldApply.h"

#include "UserDialogs.h"

#include <QLineEdit>
#include <QVariant>

namespace {

const char* const filledProperty = "coilrunFilledText";

} // namespace

void FieldApply::Fill(QLineEdit* edit, const QString& text, bool showEnd)
{
    edit->setText(text);
    edit->setCursorPosition(showEnd ? int(text.size()) : 0);
    edit->setProperty(filledProperty, text);
}

bool FieldApply::Changed(const QLineEdit* edit)
{
    // Typing the filled text back counts as unchanged, and a disabled field never counts as
    // changed.
    return edit->isEnabled() && edit->text() != edit->property(filledProperty).toString();
}

std::optional<double> FieldApply::Read(QLineEdit* edit, const FieldRule& rule)
{
    if (!Changed(edit))
        return std::nullopt;
    std::optional<double> value = ValidateField(rule, edit->text().toStdString());
    if (!value) {
        UserDialogs::current().warning(form_, QString::fromStdString(rule.message));
        refused_ = edit;
    }
    return value;
}

void FieldApply::FocusRefused()
{
    if (!refused_)
        return;
    refused_->setFocus(Qt::OtherFocusReason);
    refused_->selectAll();
}
