// Reading large levels: our reader plus the scene build, against the DOM
// parsers of pugixml and libxml2 on the same bytes. Two levels of different
// shape: many flat groups of walls and items, and long chains of nested
// groups under a long texture list.
//
//   bench_read [benchmark flags]        the benchmarks (interleave repetitions
//                                       with --benchmark_enable_random_interleaving)
//   bench_read --write-levels DIR       writes both levels to DIR, and a flat one
//                                       of 13.5 MB, for measurements of whole
//                                       programs (bench/level_tool_output)
//   bench_read --load-pugixml FILE      loads FILE with pugixml and exits
//   bench_read --load-coilrun FILE      reads and builds FILE with ours and exits
#include "CICubeMapNode.h"
#include "CSGAnimRotation.h"
#include "CSGGroup.h"
#include "CSGLight.h"
#include "CSGRotation.h"
#include "CSGTransformation.h"
#include "CSGTranslation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "RunBenchmarks.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

// Random placements for the generated levels.
struct Placer {
    explicit Placer(unsigned seed) : random(seed) {}

    std::mt19937 random;
    std::uniform_real_distribution<float> coordinate{-100.0f, 100.0f};
    std::uniform_real_distribution<float> size{0.5f, 12.0f};
    std::uniform_real_distribution<float> angle{-180.0f, 180.0f};

    // Walls using texture entries 1 + (firstTexture + i) % textures.
    void addWalls(CSGGroup& group, int count, int firstTexture, int textures)
    {
        for (int i = 0; i < count; ++i) {
            auto wall = std::make_unique<Wall>(coordinate(random), coordinate(random), size(random), size(random));
            wall->OrientationAngle = angle(random);
            wall->TextureID = 1 + (firstTexture + i) % textures;
            wall->TexTX = size(random);
            wall->TexRotationAngleDeg = angle(random);
            group.AddChild(std::move(wall));
        }
    }

    void addItems(CSGGroup& group, int count)
    {
        for (int i = 0; i < count; ++i)
            group.AddChild(std::make_unique<Item>(coordinate(random), 0.5f, coordinate(random), 16 + i % 6, true));
    }

    void addTranslation(CSGGroup& group)
    {
        auto translation = std::make_unique<CSGTranslation>();
        translation->VX = coordinate(random);
        translation->VZ = coordinate(random);
        group.AddChild(std::move(translation));
    }
};

std::unique_ptr<LevelGroupNode> levelGroupWithFloor()
{
    auto level = std::make_unique<LevelGroupNode>();
    auto floor = std::make_unique<LevelFloor>();
    floor->Width = 200;
    floor->Heigth = 200;
    level->AddChild(std::move(floor));
    return level;
}

// About 10 MB at 100 groups, each placed by a translation and a rotation and
// holding 270 walls, 150 items and a nested group with 10 more walls.
std::unique_ptr<CSGGroup> makeLevel(int groups = 100)
{
    Placer placer(12345);
    auto root = std::make_unique<CSGGroup>();
    root->AddChild(std::make_unique<GameSettingsNode>());
    root->AddChild(std::make_unique<TexturesNode>());
    auto level = levelGroupWithFloor();
    for (int g = 0; g < groups; ++g) {
        auto group = std::make_unique<CSGGroup>();
        placer.addTranslation(*group);
        auto rotation = std::make_unique<CSGRotation>();
        rotation->AxisY = 1;
        rotation->AngleDeg = placer.angle(placer.random);
        group->AddChild(std::move(rotation));
        placer.addWalls(*group, 270, 0, 8);
        placer.addItems(*group, 150);
        auto inner = std::make_unique<CSGGroup>();
        inner->saveLightState = false;
        placer.addWalls(*inner, 10, 0, 8);
        group->AddChild(std::move(inner));
        level->AddChild(std::move(group));
    }
    root->AddChild(std::move(level));
    return root;
}

// About 10 MB: a list of 4000 texture paths, then twelve chains of groups
// nested 200 deep, each group holding a translation, an animated rotation, a
// matrix transformation, ten walls, five items and, every tenth, a light.
std::unique_ptr<CSGGroup> makeDeepLevel()
{
    Placer placer(54321);
    auto root = std::make_unique<CSGGroup>();
    auto cubeMap = std::make_unique<CICubeMapNode>();
    cubeMap->TextureBaseName = "../data/CubeMaps/Sunset/sunset";
    root->AddChild(std::move(cubeMap));
    root->AddChild(std::make_unique<GameSettingsNode>());
    auto textures = std::make_unique<TexturesNode>();
    for (int i = 0; i < 4000; ++i)
        textures->textures.push_back("../data/Textures/Set_" + std::to_string(i % 97) + "/surface_" +
                                     std::to_string(i) + "_diffuse_tileable_512x512.png");
    root->AddChild(std::move(textures));
    auto level = levelGroupWithFloor();
    int lights = 0;
    for (int chain = 0; chain < 12; ++chain) {
        std::unique_ptr<CSGGroup> inner;
        for (int depth = 0; depth < 200; ++depth) {
            auto group = std::make_unique<CSGGroup>();
            placer.addTranslation(*group);
            auto spin = std::make_unique<CSGAnimRotation>();
            spin->AxisY = 1;
            spin->AngularSpeedDPS = placer.angle(placer.random);
            group->AddChild(std::move(spin));
            auto matrix = std::make_unique<CSGTransformation>();
            for (float& entry : matrix->matrix)
                entry = placer.size(placer.random);
            group->AddChild(std::move(matrix));
            if (depth % 10 == 0)
                group->AddChild(std::make_unique<CSGLight>(lights++));
            placer.addWalls(*group, 10, depth * 10, 4000);
            placer.addItems(*group, 5);
            if (inner)
                group->AddChild(std::move(inner));
            inner = std::move(group);
        }
        level->AddChild(std::move(inner));
    }
    root->AddChild(std::move(level));
    return root;
}

// A level as our writer writes it.
std::string written(CSGGroup& level)
{
    std::FILE* file = std::tmpfile();
    level.Write(file);
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    std::size_t got = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(got);
    return text;
}

// Texture entries are attributes named 1, 2, ...: not XML names, which the
// other parsers refuse. Their copy of a level calls them t1, t2, ... (one
// byte more per entry, a few kilobytes in all).
std::string withXmlNames(const std::string& level)
{
    std::string result;
    result.reserve(level.size() + level.size() / 100);
    std::size_t start = 0;
    while (start < level.size()) {
        std::size_t end = level.find('\n', start);
        end = end == std::string::npos ? level.size() : end + 1;
        std::string_view line(level.data() + start, end - start);
        if (line.size() > 2 && line.substr(0, 2) == "  " && line[2] >= '0' && line[2] <= '9') {
            result += "  t";
            result += line.substr(2);
        } else {
            result += line;
        }
        start = end;
    }
    return result;
}

struct Level {
    std::string ours;   // as our writer writes it
    std::string others; // the same with XML names, for pugixml and libxml2
};

const Level& level(int which)
{
    static const Level levels[] = {
        [] {
            std::string text = written(*makeLevel());
            return Level{text, text};
        }(),
        [] {
            std::string text = written(*makeDeepLevel());
            return Level{text, withXmlNames(text)};
        }(),
    };
    return levels[which];
}

void BM_ReadCoilrun(benchmark::State& state)
{
    const std::string& bytes = level(static_cast<int>(state.range(0))).ours;
    for (auto _ : state) {
        XmlDocument doc;
        doc.skippedOutput = nullptr;
        doc.diagnostics = nullptr;
        if (!doc.parse(bytes)) {
            state.SkipWithError("the level does not parse");
            break;
        }
        LevelLoader loader;
        loader.diagnostics = nullptr;
        loader.root.Read(*doc.root, loader);
        benchmark::DoNotOptimize(loader.root.children.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadCoilrun)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The element tree alone, for profiling the reader apart from the scene build.
void BM_ParseCoilrun(benchmark::State& state)
{
    const std::string& bytes = level(static_cast<int>(state.range(0))).ours;
    for (auto _ : state) {
        XmlDocument doc;
        doc.skippedOutput = nullptr;
        doc.diagnostics = nullptr;
        if (!doc.parse(bytes)) {
            state.SkipWithError("the level does not parse");
            break;
        }
        benchmark::DoNotOptimize(doc.root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseCoilrun)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadPugixml(benchmark::State& state)
{
    const std::string& bytes = level(static_cast<int>(state.range(0))).others;
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
        if (!result) {
            state.SkipWithError(result.description());
            break;
        }
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadPugixml)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadLibxml2(benchmark::State& state)
{
    const std::string& bytes = level(static_cast<int>(state.range(0))).others;
    xmlInitParser();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "level.xml", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_HUGE);
        if (!doc) {
            state.SkipWithError("libxml2 refused the level");
            break;
        }
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLibxml2)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "bench_read: cannot write %s\n", path.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-levels") == 0) {
        std::string dir = argv[2];
        bool ok = writeFile(dir + "/flat-level.xml", level(0).ours) && writeFile(dir + "/deep-level.xml", level(1).ours) &&
                  writeFile(dir + "/deep-level-xml-names.xml", level(1).others) &&
                  writeFile(dir + "/large-flat-level.xml", written(*makeLevel(139))); // 13.5 MB
        return ok ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load-pugixml") == 0) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_file(argv[2]);
        std::printf("%s\n", result.description());
        return result ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load-coilrun") == 0) {
        XmlDocument doc;
        doc.skippedOutput = nullptr;
        LevelLoader loader;
        bool ok = loader.Load(argv[2], doc);
        std::printf("%s\n", ok ? "No error" : doc.errorMessage.c_str());
        return ok ? 0 : 1;
    }
    return runBenchmarks(argc, argv);
}
