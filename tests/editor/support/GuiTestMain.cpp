// main() of the editor's window tests: the editor's surface format, a real
// QApplication on the X server (Xvfb in the test run), then GoogleTest.
#include "EditorSurfaceFormat.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests without a display: no QApplication for that.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Recovery copies and settings of the user's own editor stay out of the tests.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", state.path().toUtf8());
    SetEditorSurfaceFormat();
    QApplication app(argc, argv);
    int failed = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // The leak check runs here, while Mesa's driver is still loaded: the
    // application's end unloads it, and what it keeps for the process's life
    // would then be reported under addresses that name no library, beyond
    // any suppression.
    __lsan_do_leak_check();
#endif
    return failed;
}
