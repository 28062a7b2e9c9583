#pragma once

#include <QDialog>

// The editor's version.
inline constexpr const char* EditorVersion = "1.0";

// "About Coilrun Editor": the application icon, the name and version, one
// line about the editor, and OK.
class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);
};
