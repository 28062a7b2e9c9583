#pragma once

#include "Version.h"

#include <QDialog>

// The editor's version: the one of all three programs.
inline constexpr const char* EditorVersion = coilrunVersion;

// "About Coilrun Editor": the application icon, the name and version, one
// line about the editor, and OK.
class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);
};
