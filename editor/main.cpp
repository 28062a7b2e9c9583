/*
 * Starts the editor; either early step can end the program by returning zero or more, which
 * becomes the exit code.
 */
#include "CEditorApp.h"
#include "EditorSurfaceFormat.h"
#include "HeapTrimming.h"

int main(int argc, char** argv)
{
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
