#pragma once

#include <QString>

#include <string>

class QWidget;

// Asks the user for an image file with filter (Qt's form, "File di immagine
// (*.jpg *.tga)"), starting in directory. Returns the path a level should store
// for it (see StoredPathFor), or the empty text when the user cancels or the
// path cannot be stored (the message is then shown).
std::string ChooseImage(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
