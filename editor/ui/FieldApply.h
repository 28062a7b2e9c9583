#pragma once

#include "FieldValidation.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// The one rule of every form: a typed value applies when the user confirms
// it in its own field, by Enter or by leaving the field; Escape in a field
// puts back the value the form showed. Shown in the status bar while a field
// has the focus.
inline constexpr const char* fieldRuleHint =
    "Enter or leaving a field applies what you typed in it; Escape puts the value back.";
// Makes edit follow that rule: apply(edit) runs when the user confirms a
// change in it (never for another field's text), and Escape in it restores
// the text of the last Fill when it was changed.
void ConfirmEachField(QLineEdit* edit, std::function<void(QLineEdit*)> apply);

// One press of a form's Apply. A field counts only when the user changed its
// text since the form filled it (Fill): unchanged fields are neither checked
// nor stored, so a value shown rounded is never stored rounded. A changed
// field that its rule refuses gets its message at once; the last refused
// field gets the focus with all its text selected when the pass ends.
class FieldApply {
public:
    // only, when set, is the one field the pass may read: the others keep
    // what is typed in them, unread.
    explicit FieldApply(QWidget* form, QLineEdit* only = nullptr) : form_(form), only_(only) {}

    // Puts text into edit as the form's own value (not a change of the user's).
    // A path is shown from its end, where the file name is.
    static void Fill(QLineEdit* edit, const QString& text, bool showEnd = false);
    // Whether the user changed edit's text since the last Fill.
    static bool Changed(const QLineEdit* edit);

    // The value of edit when the user changed it and rule accepts it; nothing
    // when it is unchanged, not the pass's field, or refused (message shown).
    std::optional<double> Read(QLineEdit* edit, const FieldRule& rule);
    bool anyRefused() const { return !refused_.isNull(); }
    // Focus and selection on the last refused field; call after the form refilled.
    void FocusRefused();

private:
    QWidget* form_;
    QLineEdit* only_;
    QPointer<QLineEdit> refused_;
};
