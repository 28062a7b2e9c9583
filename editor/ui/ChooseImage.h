#pragma once

#include <QString>

#include <string>
#include <vector>

class QWidget;

// Asks the user for an image file among the level's images and those under
// directory, or any file with filter (Qt's form, "File di immagine (*.jpg
// *.tga)"). Returns the path a level should store for it (see StoredPathFor),
// or the empty text when the user cancels or the path cannot be stored (the
// message is then shown).
std::string ChooseImage(QWidget* parent, const QString& caption, const QString& directory,
                        const std::vector<std::string>& levelImages, const QString& filter);
