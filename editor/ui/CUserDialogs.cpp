/*
 * Puts the editor's file choosers, questions and warnings behind one replaceable object. Callers
 * get it from current(), which returns the installed object or else a built-in one. The ask
 * methods block until their box closes and translate the button into an enum, with dismissal
 * mapped to the answer that neither saves nor discards anything.
 */
#include "CUserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Not owned: an installed object must stay alive until another one, or null, replaces it.
CUserDialogs* installed = nullptr;

} // namespace

QString CUserDialogs::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
    // Returns an empty string on cancel. DontResolveSymlinks keeps a link's own path instead of
    // its target's.
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, nullptr,
                                        QFileDialog::ReadOnly | QFileDialog::DontResolveSymlinks);
}

QString CUserDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one, so "level1" comes back as "level1.xml".
    dialog.setDefaultSuffix("xml");
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

CUserDialogs::SaveAnswer CUserDialogs::askSaveChanges(QWidget* parent, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, "Coilrun Editor", QString("Save changes to %1?").arg(title),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // Also takes in Escape and closing the window, so dismissing the box never counts as Discard.
    default:
        return SaveAnswer::Cancel;
    }
}

CUserDialogs::RestoreAnswer CUserDialogs::askRestore(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, "Coilrun Editor", text, QMessageBox::NoButton, parent);
    QPushButton* restore = box.addButton("Restore", QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton("Keep for Later", QMessageBox::RejectRole);
    QPushButton* discard = box.addButton("Discard", QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    // Escape or closing the window then counts as this button and gives Keep.
    box.setEscapeButton(keep);
    box.exec();
    // The buttons are custom ones, so the clicked pointer is compared rather than the result of
    // exec().
    if (box.clickedButton() == restore)
        return RestoreAnswer::Restore;
    return box.clickedButton() == discard ? RestoreAnswer::Discard : RestoreAnswer::Keep;
}

CUserDialogs::OverwriteAnswer CUserDialogs::askOverwriteChanged(QWidget* parent, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, "Coilrun Editor",
                    QString("%1 was changed on disk since it was opened.").arg(title), QMessageBox::NoButton,
                    parent);
    QPushButton* overwrite = box.addButton("Overwrite", QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton("Save As...", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Return pressed without thought leaves the file on disk alone; overwriting takes a deliberate
    // click.
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return OverwriteAnswer::Overwrite;
    // Whatever is neither of the two custom buttons, dismissal included, counts as Cancel.
    return box.clickedButton() == saveAs ? OverwriteAnswer::SaveAs : OverwriteAnswer::Cancel;
}

bool CUserDialogs::question(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, "Coilrun Editor", text) == QMessageBox::Yes;
}

void CUserDialogs::warning(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, "Coilrun Editor", text);
}

CUserDialogs& CUserDialogs::current()
{
    static CUserDialogs real;
    return installed ? *installed : real;
}

// Passing null brings the built-in dialogs back.
void CUserDialogs::setCurrent(CUserDialogs* dialogs)
{
    installed = dialogs;
}
