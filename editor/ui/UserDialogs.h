#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QObject;
class QWidget;

// Every question the editor puts to the user through a dialog: file choosers,
// the save prompt and messages. The editor asks through current(); window
// tests install their own answers with setCurrent.
class UserDialogs {
public:
    enum class SaveAnswer { Save, Discard, Cancel };
    enum class RestoreAnswer { Restore, Keep, Discard };
    enum class OverwriteAnswer { Overwrite, SaveAs, Cancel };

    virtual ~UserDialogs() = default;

    // An existing file to open, or the empty text when the user cancels.
    // filter is in Qt's form: "Level Map Files (*.xml)".
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter);
    // An image file chosen among thumbnails of levelImages and of the images
    // under folder, or any file through openFileName with filter; the empty
    // text when the user cancels.
    virtual QString chooseImage(QWidget* parent, const QString& caption, const QString& folder,
                                const QStringList& levelImages, const QString& filter);
    // A file to write (the user confirmed overwriting), or the empty text.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter);
    // Whether to save the modified level named title before it is closed or replaced.
    virtual SaveAnswer askSaveChanges(QWidget* parent, const QString& title);
    // What to do with the recovery copies offered: restore one (copy, an
    // index into the list), discard some (copies), or keep them all for a
    // later start. A Restore or Discard of one made from an answer alone
    // names the first copy.
    struct RestoreChoice {
        RestoreChoice(RestoreAnswer answer = RestoreAnswer::Keep) : answer(answer)
        {
            if (answer == RestoreAnswer::Discard)
                copies = {0};
        }
        RestoreAnswer answer;
        int copy = 0;
        std::vector<int> copies;
    };
    // The recovery copies left behind, one line each in one list, newest
    // first; notListed more exist beyond the list.
    virtual RestoreChoice askRestore(QWidget* parent, const QStringList& copies, int notListed);
    // Whether to overwrite the level's file (named title) that was changed on
    // disk since the editor read or wrote it, save elsewhere, or not save.
    virtual OverwriteAnswer askOverwriteChanged(QWidget* parent, const QString& title);
    // A yes-or-no question titled "Coilrun Editor"; true for yes.
    virtual bool question(QWidget* parent, const QString& text);
    // A message box titled "Coilrun Editor" with the warning icon.
    virtual void warning(QWidget* parent, const QString& text);

    // The dialogs in use: the real ones unless a test installed others. Every
    // question is asked through it, so it first runs what beforeEachQuestion named.
    static UserDialogs& current();
    // Runs fn just before each question (a mouse gesture under way ends
    // there, since the dialog takes the mouse), for as long as owner lives.
    static void beforeEachQuestion(QObject* owner, std::function<void()> fn);
    // Installs dialogs (null restores the real ones); the caller keeps ownership.
    static void setCurrent(UserDialogs* dialogs);
};
