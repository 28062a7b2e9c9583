/*
 * Takes a file choice through two stages: the full chosen path is checked first, and only a path
 * that passes is converted to the form to be stored.
 */
#include "ChooseImage.h"

#include "UserDialogs.h"
#include "ChosenPath.h"

std::string ChooseImage(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    QString chosen = UserDialogs::current().openFileName(parent, caption, directory, filter);
    if (chosen.isEmpty())
        return {};
    std::string path = chosen.toStdString();
    std::string error = CheckStorablePath(path);
    if (!error.empty()) {
        UserDialogs::current().warning(parent, QString::fromStdString(error));
        return {};
    }
    return StoredPathFor(path);
}
