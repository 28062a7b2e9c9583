/*
 * Tells the user's edits from the form's own text by keeping the last filled text in a dynamic
 * property of the line edit itself. Fill writes it, and confirming, Escape and Read all go through
 * Changed, which compares with it. Text set by other means than Fill therefore counts as typed.
 */
#include "FieldApply.h"

#include "UserDialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

namespace {

const char* const filledProperty = "coilrunFilledText";

// Escape in a changed field: the shown value comes back, and no window
// shortcut (a gesture's cancel) takes the key first.
class EscapeRestores : public QObject {
public:
    // The edit is the parent, so the filter is deleted along with it.
    explicit EscapeRestores(QLineEdit* edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !FieldApply::Changed(edit_))
            return false;
        // Accepting the override makes Qt send the key on as an ordinary KeyPress, which comes
        // back to this filter and does the restoring.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return false;
        }
        FieldApply::Fill(edit_, edit_->property(filledProperty).toString());
        edit_->selectAll();
        return true;
    }

private:
    QLineEdit* edit_;
};

} // namespace

void ConfirmEachField(QLineEdit* edit, std::function<void(QLineEdit*)> apply)
{
    new EscapeRestores(edit);
    edit->setStatusTip(fieldRuleHint);
    // editingFinished comes for Enter and for the focus leaving a changed field.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, apply = std::move(apply)] {
        if (FieldApply::Changed(edit))
            apply(edit);
    });
}

void FieldApply::Fill(QLineEdit* edit, const QString& text, bool showEnd)
{
    edit->setText(text);
    edit->setCursorPosition(showEnd ? int(text.size()) : 0);
    edit->setProperty(filledProperty, text);
}

bool FieldApply::Changed(const QLineEdit* edit)
{
    // Compares text, not numbers: "1.50" over a filled "1.5" is a change, while retyping "1.5" is
    // not. A disabled field never counts.
    return edit->isEnabled() && edit->text() != edit->property(filledProperty).toString();
}

std::optional<double> FieldApply::Read(QLineEdit* edit, const FieldRule& rule)
{
    if (!Changed(edit) || (only_ && edit != only_))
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
