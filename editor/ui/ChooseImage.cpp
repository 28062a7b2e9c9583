/*
 * Puts the chosen path through CheckStorablePath before converting it to its stored form; a
 * cancelled choice and a refused path both come back as empty text, so a caller cannot tell them
 * apart.
 */
#include "ChooseImage.h"

#include "UserDialogs.h"
#include "ChosenPath.h"

#include <QStringList>

std::string ChooseImage(QWidget* parent, const QString& caption, const QString& directory,
                        const std::vector<std::string>& levelImages, const QString& filter)
{
    QStringList own;
    for (const std::string& image : levelImages)
        own << QString::fromStdString(image);
    QString chosen = UserDialogs::current().chooseImage(parent, caption, directory, own, filter);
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
