#include "UserDialogs.h"

#include <QPointer>
#include <vector>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

UserDialogs* installed = nullptr;

} // namespace

QString UserDialogs::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, nullptr,
                                        QFileDialog::ReadOnly | QFileDialog::DontResolveSymlinks);
}

QString UserDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("xml");
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

UserDialogs::SaveAnswer UserDialogs::askSaveChanges(QWidget* parent, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, "Coilrun Editor", QString("Save changes to %1?").arg(title),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

UserDialogs::RestoreAnswer UserDialogs::askRestore(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, "Coilrun Editor", text, QMessageBox::NoButton, parent);
    QPushButton* restore = box.addButton("Restore", QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton("Keep for Later", QMessageBox::RejectRole);
    QPushButton* discard = box.addButton("Discard", QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(keep);
    box.exec();
    if (box.clickedButton() == restore)
        return RestoreAnswer::Restore;
    return box.clickedButton() == discard ? RestoreAnswer::Discard : RestoreAnswer::Keep;
}

UserDialogs::OverwriteAnswer UserDialogs::askOverwriteChanged(QWidget* parent, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, "Coilrun Editor",
                    QString("%1 was changed on disk since it was opened.").arg(title), QMessageBox::NoButton,
                    parent);
    QPushButton* overwrite = box.addButton("Overwrite", QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton("Save As...", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return OverwriteAnswer::Overwrite;
    return box.clickedButton() == saveAs ? OverwriteAnswer::SaveAs : OverwriteAnswer::Cancel;
}

bool UserDialogs::question(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, "Coilrun Editor", text) == QMessageBox::Yes;
}

void UserDialogs::warning(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, "Coilrun Editor", text);
}

namespace {

std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& waiting()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> list;
    return list;
}

} // namespace

UserDialogs& UserDialogs::current()
{
    auto& list = waiting();
    std::erase_if(list, [](const auto& entry) { return entry.first.isNull(); });
    // A copy: what runs may add or end owners.
    for (const auto& [owner, fn] : std::vector(list))
        if (owner)
            fn();
    static UserDialogs real;
    return installed ? *installed : real;
}

void UserDialogs::beforeEachQuestion(QObject* owner, std::function<void()> fn)
{
    waiting().emplace_back(owner, std::move(fn));
}

void UserDialogs::setCurrent(UserDialogs* dialogs)
{
    installed = dialogs;
}
