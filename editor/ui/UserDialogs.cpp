/*
 * Puts the editor's questions to the user as modal Qt dialogs and turns each outcome into a path,
 * an enum or a bool, with closing or cancelling mapped to the answer that changes nothing. Callers
 * get the object to ask from current(), which first runs the functions registered with
 * beforeEachQuestion and then returns the installed dialogs or the built-in ones. The installed
 * pointer and the list behind waiting() are shared by the whole process and have no lock, so they
 * belong to the user interface's thread.
 */
#include "UserDialogs.h"

#include "TextureBrowser.h"

#include <QPointer>
#include <vector>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Null means the built-in dialogs. The pointer is not owned, so what it names must live until
// setCurrent replaces it.
UserDialogs* installed = nullptr;

} // namespace

QString UserDialogs::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, nullptr,
                                        QFileDialog::ReadOnly | QFileDialog::DontResolveSymlinks);
}

QString UserDialogs::chooseImage(QWidget* parent, const QString& caption, const QString& folder,
                                 const QStringList& levelImages, const QString& filter)
{
    TextureBrowser browser(parent, caption, folder, levelImages, filter);
    // exec() blocks until the browser closes; the path is read before browser is destroyed at the
    // end of this function.
    return browser.exec() == QDialog::Accepted ? browser.chosen() : QString();
}

QString UserDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the name typed has no suffix: "cave" comes back as "cave.xml".
    dialog.setDefaultSuffix("xml");
    // The path comes back as the user chose it, with symbolic links not replaced by their targets.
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
    // Escape and closing the box arrive here too, so an unanswered prompt never discards changes.
    default:
        return SaveAnswer::Cancel;
    }
}

UserDialogs::RestoreChoice UserDialogs::askRestore(QWidget* parent, const QStringList& copies, int notListed)
{
    QDialog dialog(parent);
    dialog.setWindowTitle("Coilrun Editor");
    // The count covers listed and unlisted copies: 3 listed and 2 not give "5 copies", 1 and 0
    // give "1 copy".
    auto* text = new QLabel(QString("Editors ended without saving; they kept %1 cop%2 of their levels.\n"
                                    "Restore one now, discard those you no longer need, or keep them all for "
                                    "the next start.")
                                .arg(copies.size() + notListed)
                                .arg(copies.size() + notListed == 1 ? "y" : "ies"),
                            &dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("recoveryCopies");
    list->addItems(copies);
    // Several rows may be selected because Discard takes any number of copies.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* restore = buttons->addButton("Restore", QDialogButtonBox::AcceptRole);
    QPushButton* discard = buttons->addButton("Discard Selected", QDialogButtonBox::DestructiveRole);
    QPushButton* keep = buttons->addButton("Keep All for Later", QDialogButtonBox::RejectRole);
    restore->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(list);
    if (notListed > 0)
        layout->addWidget(new QLabel(QString("%1 older cop%2 not listed; they are offered once these are dealt with.")
                                         .arg(notListed)
                                         .arg(notListed == 1 ? "y is" : "ies are"),
                                     &dialog));
    layout->addWidget(buttons);
    // Restore takes a single copy, so its button is on only while exactly one row is selected.
    QObject::connect(list, &QListWidget::itemSelectionChanged, &dialog,
                     [&] { restore->setEnabled(list->selectedItems().size() == 1); });
    // Starts as Keep with copies empty. The handlers set answer directly, which does not run the
    // constructor's filling of copies with 0, so a discard names just the rows selected.
    RestoreChoice choice;
    // The lambdas capture locals by reference; that holds because exec() below returns before
    // those locals go out of scope.
    QObject::connect(restore, &QPushButton::clicked, &dialog, [&] {
        choice.answer = RestoreAnswer::Restore;
        choice.copy = list->currentRow();
        dialog.accept();
    });
    QObject::connect(discard, &QPushButton::clicked, &dialog, [&] {
        choice.answer = RestoreAnswer::Discard;
        // The rows are indexes into the copies passed in, since the list shows them in the same
        // order; the selection does not promise ascending order.
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            choice.copies.push_back(index.row());
        dialog.accept();
    });
    QObject::connect(keep, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(720, 360);
    // Ended otherwise (closed, or the editor ending on a signal): everything stays.
    if (dialog.exec() != QDialog::Accepted)
        return RestoreChoice{};
    return choice;
}

UserDialogs::OverwriteAnswer UserDialogs::askOverwriteChanged(QWidget* parent, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, "Coilrun Editor",
                    QString("%1 was changed on disk since it was opened.").arg(title), QMessageBox::NoButton,
                    parent);
    QPushButton* overwrite = box.addButton("Overwrite", QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton("Save As...", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Pressing Enter straight away cancels, so overwriting takes a deliberate click.
    box.setDefaultButton(cancel);
    box.exec();
    // Two of the buttons are not standard ones, so the answer is read from the button clicked and
    // not from exec()'s result.
    if (box.clickedButton() == overwrite)
        return OverwriteAnswer::Overwrite;
    return box.clickedButton() == saveAs ? OverwriteAnswer::SaveAs : OverwriteAnswer::Cancel;
}

bool UserDialogs::question(QWidget* parent, const QString& text)
{
    // Closing the box counts as No, so false also covers a question left unanswered.
    return QMessageBox::question(parent, "Coilrun Editor", text) == QMessageBox::Yes;
}

void UserDialogs::warning(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, "Coilrun Editor", text);
}

namespace {

// Functions to run before a question, in order of registration. A QPointer turns null when its
// QObject is destroyed, so owners need not unregister.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& waiting()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> list;
    return list;
}

} // namespace

UserDialogs& UserDialogs::current()
{
    auto& list = waiting();
    // Entries of dead owners are dropped here, before the rest run.
    std::erase_if(list, [](const auto& entry) { return entry.first.isNull(); });
    // A copy: what runs may add or end owners.
    for (const auto& [owner, fn] : std::vector(list))
        if (owner)
            fn();
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static UserDialogs real;
    return installed ? *installed : real;
}

void UserDialogs::beforeEachQuestion(QObject* owner, std::function<void()> fn)
{
    // Nothing is merged: an owner registered twice has both functions run.
    waiting().emplace_back(owner, std::move(fn));
}

void UserDialogs::setCurrent(UserDialogs* dialogs)
{
    installed = dialogs;
}
