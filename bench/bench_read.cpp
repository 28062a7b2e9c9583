// Reading a large level: our reader plus the scene build, against the DOM
// parsers of pugixml and libxml2 on the same bytes.
#include "CSGGroup.h"
#include "CSGRotation.h"
#include "CSGTranslation.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelLoader.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlDocument.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

// About 10 MB: 100 groups, each placed by a translation and a rotation and
// holding 270 walls, 150 items and a nested group with 10 more walls.
std::unique_ptr<CSGGroup> makeLevel()
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.5f, 12.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);

    auto root = std::make_unique<CSGGroup>();
    root->AddChild(std::make_unique<GameSettingsNode>());
    // Texture entries are named 1, 2, ...: not XML names, which the other
    // parsers would refuse, so the list stays empty here.
    root->AddChild(std::make_unique<TexturesNode>());
    auto level = std::make_unique<LevelGroupNode>();
    auto floor = std::make_unique<LevelFloor>();
    floor->Width = 200;
    floor->Heigth = 200;
    level->AddChild(std::move(floor));

    auto addWalls = [&](CSGGroup& group, int count) {
        for (int i = 0; i < count; ++i) {
            auto wall = std::make_unique<Wall>(coordinate(random), coordinate(random), size(random), size(random));
            wall->OrientationAngle = angle(random);
            wall->TextureID = 1 + i % 8;
            wall->TexTX = size(random);
            wall->TexRotationAngleDeg = angle(random);
            group.AddChild(std::move(wall));
        }
    };
    for (int g = 0; g < 100; ++g) {
        auto group = std::make_unique<CSGGroup>();
        auto translation = std::make_unique<CSGTranslation>();
        translation->VX = coordinate(random);
        translation->VZ = coordinate(random);
        group->AddChild(std::move(translation));
        auto rotation = std::make_unique<CSGRotation>();
        rotation->AxisY = 1;
        rotation->AngleDeg = angle(random);
        group->AddChild(std::move(rotation));
        addWalls(*group, 270);
        for (int i = 0; i < 150; ++i)
            group->AddChild(std::make_unique<Item>(coordinate(random), 0.5f, coordinate(random), 16 + i % 6, true));
        auto inner = std::make_unique<CSGGroup>();
        inner->saveLightState = false;
        addWalls(*inner, 10);
        group->AddChild(std::move(inner));
        level->AddChild(std::move(group));
    }
    root->AddChild(std::move(level));
    return root;
}

// The level as our writer writes it.
const std::string& levelBytes()
{
    static const std::string bytes = [] {
        std::unique_ptr<CSGGroup> root = makeLevel();
        std::FILE* file = std::tmpfile();
        root->Write(file);
        std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        std::size_t got = std::fread(text.data(), 1, text.size(), file);
        std::fclose(file);
        text.resize(got);
        return text;
    }();
    return bytes;
}

void BM_ReadCoilrun(benchmark::State& state)
{
    const std::string& bytes = levelBytes();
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
BENCHMARK(BM_ReadCoilrun)->Unit(benchmark::kMillisecond);

// The element tree alone, for profiling the reader apart from the scene build.
void BM_ParseCoilrun(benchmark::State& state)
{
    const std::string& bytes = levelBytes();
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
BENCHMARK(BM_ParseCoilrun)->Unit(benchmark::kMillisecond);

void BM_ReadPugixml(benchmark::State& state)
{
    const std::string& bytes = levelBytes();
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
BENCHMARK(BM_ReadPugixml)->Unit(benchmark::kMillisecond);

void BM_ReadLibxml2(benchmark::State& state)
{
    const std::string& bytes = levelBytes();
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
BENCHMARK(BM_ReadLibxml2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
