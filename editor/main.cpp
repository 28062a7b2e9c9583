#include "CEditorApp.h"
#include "EditorSurfaceFormat.h"
#include "HeapTrimming.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A file-size limit fails a save (EFBIG, reported, the work kept) rather than ending the editor.
    std::signal(SIGXFSZ, SIG_IGN);
    KeepFreedHeapMemory();
    int answered = CEditorApp::AnswerWithoutWindow(argc, argv);
    if (answered >= 0)
        return answered;
    SetEditorSurfaceFormat();
    CEditorApp app(argc, argv);
    int refused = app.InitInstance();
    if (refused >= 0)
        return refused;
    return app.exec();
}
