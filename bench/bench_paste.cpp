// Hostile clipboard text in the main window with the Problems panel open: a
// fragment whose texture path is 50 MB, and a 100 MB fragment of a million
// walls. Reports the time of one paste and the growth of the peak resident
// size it caused. Needs an X display (run under xvfb-run).
#include "CLevelMapDoc.h"
#include "CMainFrame.h"
#include "EditorSurfaceFormat.h"
#include "ProblemsView.h"
#include "RunBenchmarks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

namespace {

long PeakKilobytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string LongPathFragment()
{
    return "<CSGGroup><TexturesNode NumTextures = \"1\" 1 = \"" + std::string(50u << 20, 'x') +
           "\"/><Wall Width = \"2\" Depth = \"2\" TextureID = \"1\"/></CSGGroup>";
}

std::string MillionWallsFragment()
{
    std::string text = "<CSGGroup>";
    const std::string wall = "<Wall CenterX = \"1\" CenterZ = \"1\" Width = \"2\" Depth = \"2\" TextureID = \"0\"/>\n";
    text.reserve(wall.size() * 1000000 + 32);
    for (int i = 0; i < 1000000; ++i)
        text += wall;
    return text + "</CSGGroup>";
}

// A main window at the default size on a new level, the Problems panel shown.
struct ShownEditor {
    QTemporaryDir dir;
    QSettings settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    CLevelMapDoc doc;
    std::unique_ptr<CMainFrame> frame;

    ShownEditor()
    {
        doc.NewLevel();
        frame = std::make_unique<CMainFrame>(doc, settings);
        frame->resize(1024, 768);
        frame->show();
        static_cast<void>(QTest::qWaitForWindowExposed(frame.get()));
        frame->problemsAction->trigger();
    }
};

void Paste(benchmark::State& state, const std::string& fragment)
{
    ShownEditor editor;
    CMainFrame& frame = *editor.frame;
    QGuiApplication::clipboard()->setText(QString::fromStdString(fragment));
    QApplication::processEvents();
    long before = PeakKilobytes();
    for (auto _ : state) {
        frame.pasteAction->trigger();
        frame.problemsView->Refresh();
        QApplication::processEvents();
    }
    state.counters["peak_growth_MB"] = double(PeakKilobytes() - before) / 1024.0;
    QGuiApplication::clipboard()->clear();
}

void BM_PasteFiftyMegabytePath(benchmark::State& state)
{
    Paste(state, LongPathFragment());
}
BENCHMARK(BM_PasteFiftyMegabytePath)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteHundredMegabyteFragment(benchmark::State& state)
{
    Paste(state, MillionWallsFragment());
}
BENCHMARK(BM_PasteHundredMegabyteFragment)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 50 MB path in a level file, opened with the Problems panel shown:
// the panel lists the missing texture with its path cut.
void BM_OpenLevelWithFiftyMegabytePath(benchmark::State& state)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    QString level = dir.filePath("long.xml");
    {
        CLevelMapDoc source;
        source.NewLevel();
        std::string error;
        source.SaveLevel(level.toStdString(), error);
        QFile file(level);
        file.open(QIODevice::ReadOnly);
        std::string text = file.readAll().toStdString();
        file.close();
        text.insert(text.find("<LevelFloor"),
                    "<Wall CenterX = \"1\" CenterZ = \"1\" Width = \"2\" Depth = \"2\" TextureID = \"1\"/>\n");
        text.replace(text.find("NumTextures = \"0\""), 17,
                     "NumTextures = \"1\" 1 = \"" + std::string(50u << 20, 'x') + "\"");
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), qint64(text.size()));
    }
    ShownEditor editor;
    CMainFrame& frame = *editor.frame;
    long before = PeakKilobytes();
    for (auto _ : state) {
        frame.OpenLevelFile(level);
        frame.problemsView->Refresh();
        QApplication::processEvents();
    }
    state.counters["peak_growth_MB"] = double(PeakKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_OpenLevelWithFiftyMegabytePath)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    SetEditorSurfaceFormat();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
