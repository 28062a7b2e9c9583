#pragma once

#include "CLevelMapDoc.h"

#include <QApplication>
#include <QSettings>

#include <memory>

class CMainFrame;

// The editor application: its settings (the recent-file list), the one
// document and the main window.
class CEditorApp : public QApplication {
    Q_OBJECT
public:
    // Answers --help and --version on standard output, without a display.
    // Returns the exit code when the editor must end here, or -1 to go on.
    static int AnswerWithoutWindow(int argc, char** argv);

    // Takes Qt's own options (-platform, -style ...) out of argc and argv.
    CEditorApp(int& argc, char** argv);
    ~CEditorApp() override;

    // Shows the main window with a new level, then opens the level named on
    // the command line, if any (a failure shows the message and leaves the new
    // level). Returns the exit code when the command line cannot be taken
    // (an unknown option, more than one level; reported on standard error),
    // or -1 when the editor runs.
    int InitInstance();

private:
    QSettings settings_;
    CLevelMapDoc doc_;
    std::unique_ptr<CMainFrame> frame_;
};
