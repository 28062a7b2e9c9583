#pragma once

#include "FieldValidation.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

// One press of a form's Apply. A field counts only when the user changed its
// text since the form filled it (Fill): unchanged fields are neither checked
// nor stored, so a value shown rounded is never stored rounded. A changed
// field that its rule refuses gets its message at once; the last refused
// field gets the focus with all its text selected when the pass ends.
class FieldApply {
public:
    explicit FieldApply(QWidget* form) : form_(form) {}

    // Puts text into edit as the form's own value (not a change of the user's).
    // A path is shown from its end, where the file name is.
    static void Fill(QLineEdit* edit, const QString& text, bool showEnd = false);
    // Whether the user changed edit's text since the last Fill.
    static bool Changed(const QLineEdit* edit);

    // The value of edit when the user changed it and rule accepts it; nothing
    // when it is unchanged, or refused (message shown).
    std::optional<double> Read(QLineEdit* edit, const FieldRule& rule);
    bool anyRefused() const { return !refused_.isNull(); }
    // Focus and selection on the last refused field; call after the form refilled.
    void FocusRefused();

private:
    QWidget* form_;
    QPointer<QLineEdit> refused_;
};
