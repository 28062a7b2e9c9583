/*
 * Stands in for the user in tests, so that code which opens a dialog gets its answer at once. A
 * test queues answers, runs the action, then reads the recorded lists to see what was asked. Each
 * asking method records its arguments first and then takes the front of its queue through next(),
 * so an unexpected question is recorded too. The object must stay alive while the code under test
 * may ask something.
 */
#pragma once

#include "UserDialogs.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <deque>

// The editor's dialogs answered from queues the test fills, installed for the
// object's lifetime. A question with no answer queued fails the test and is
// answered as if the user cancelled. What the editor asked is recorded.
class ScriptedDialogs : public UserDialogs {
public:
    // Destruction leaves no current dialogs rather than restoring earlier ones, so two of these
    // objects should not overlap.
    ScriptedDialogs() { setCurrent(this); }
    ~ScriptedDialogs() override { setCurrent(nullptr); }

    // Shared by the file dialog and the image chooser, so the answers must be queued in the order
    // in which the two will open.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<SaveAnswer> promptAnswers;
    std::deque<bool> questionAnswers;
    std::deque<RestoreChoice> restoreAnswers;
    QList<QStringList> restoreLists;
    // Filled together with restoreLists: the same index in both belongs to the same offer.
    QList<int> restoreNotListed;
    std::deque<OverwriteAnswer> overwriteAnswers;

    // filters gathers those of the open, image and save dialogs in one list, in the order asked,
    // so its indexes need not match those of either directory list.
    QStringList openDirectories, saveDirectories, filters;
    QStringList promptTitles;
    QStringList questions;
    QStringList restoreOffers;
    QStringList overwriteTitles;
    QStringList warnings;
    // The level's images each image chooser offered.
    QList<QStringList> imageOffers;

    QString openFileName(QWidget*, const QString&, const QString& directory, const QString& filter) override
    {
        openDirectories << directory;
        filters << filter;
        return next(openAnswers, QString(), "open file");
    }
    // Answered from openAnswers, as the browser's own file dialog would be.
    QString chooseImage(QWidget*, const QString&, const QString& folder, const QStringList& levelImages,
                        const QString& filter) override
    {
        openDirectories << folder;
        filters << filter;
        imageOffers << levelImages;
        return next(openAnswers, QString(), "image");
    }
    QString saveFileName(QWidget*, const QString&, const QString& directory, const QString& filter) override
    {
        saveDirectories << directory;
        filters << filter;
        return next(saveAnswers, QString(), "save file");
    }
    SaveAnswer askSaveChanges(QWidget*, const QString& title) override
    {
        promptTitles << title;
        return next(promptAnswers, SaveAnswer::Cancel, "save prompt");
    }
    bool question(QWidget*, const QString& text) override
    {
        questions << text;
        return next(questionAnswers, false, "question");
    }
    RestoreChoice askRestore(QWidget*, const QStringList& copies, int notListed) override
    {
        restoreOffers << copies.join("\n");
        restoreLists << copies;
        restoreNotListed << notListed;
        return next(restoreAnswers, RestoreChoice{}, "restore offer");
    }
    OverwriteAnswer askOverwriteChanged(QWidget*, const QString& title) override
    {
        overwriteTitles << title;
        return next(overwriteAnswers, OverwriteAnswer::Cancel, "overwrite question");
    }
    // A warning needs no answer, so it cannot fail the test by itself; a test that cares checks
    // the list.
    void warning(QWidget*, const QString& text) override { warnings << text; }

private:
    // T is deduced from the queue and from the fallback, so both must have exactly the same type.
    template <typename T>
    static T next(std::deque<T>& queue, T cancelled, const char* what)
    {
        if (queue.empty()) {
            // ADD_FAILURE marks the test failed without returning, so the fallback can still be
            // handed back and the editor's code runs on.
            ADD_FAILURE() << "the editor asked for a " << what << " the test did not expect";
            return cancelled;
        }
        // Copied before the pop, which destroys the element that front() refers to.
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};
