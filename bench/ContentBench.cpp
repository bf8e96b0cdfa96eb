// Cost of the content paths that run during play: instantiating a template (a projectile or an enemy),
// cloning a live object, and a save record through JSON text and back.
#include "engine/Engine.h"
#include "engine/content/Content.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The names given in Visit are the keys that ContentFolder writes under "fields", so a rename has
// to be made in both places.
class BenchPart : public Behaviour {
public:
    COMPONENT_TYPE(BenchPart)
    float speed = 0;
    int damage = 0;
    Ref<Transform> anchor;
    Ref<BenchPart> next;
    std::vector<Vector3> points;
    void Visit(Archive& a) override {
        a("speed", speed);
        a("damage", damage);
        a("anchor", anchor);
        a("next", next);
        a("points", points);
    }
};
// Makes the type name known to the registry, so that "BenchPart" in the template's JSON can be
// turned into a component.
REGISTER_COMPONENT(BenchPart);

struct BenchEntry {
    int id = 0;
    std::int64_t amount = 0;
    std::string label;
    void Visit(Archive& a) {
        a("id", id);
        a("amount", amount);
        a("label", label);
    }
};

// Its Visit is a plain member, not an override: records need no component base class to pass
// through RecordToJson and RecordFromJson.
struct BenchSave {
    std::vector<BenchEntry> entries;
    std::map<int, float> scores;
    void Visit(Archive& a) {
        a("entries", entries);
        a("scores", scores);
    }
};

// A template of a root and `parts` children, each with a part pointing at its parent's part.
class ContentFolder {
public:
    // Object ids run from 1 and component ids from 1000, and references use these numbers. The
    // loop includes its upper bound, so parts = 10 writes eleven objects.
    explicit ContentFolder(int parts) {
        std::string pattern = (fs::temp_directory_path() / "contentbench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        for (int i = 0; i <= parts; ++i) {
            nlohmann::ordered_json fields = {{"speed", 1.5 * i},
                                             {"damage", i},
                                             {"anchor", {{"ref", 1}}},
                                             {"points", {{0, 1, 2}, {3, 4, 5}}}};
            // The link goes to the part before, although every child hangs directly under object
            // 1: part 3 has parent 1 and next 1002. The root has no part before it and leaves the
            // field out.
            if (i > 0) fields["next"] = {{"ref", 1000 + i - 1}};
            objects.push_back(
                {{"id", i + 1},
                 {"name", "Part" + std::to_string(i)},
                 {"parent", i == 0 ? 0 : 1},
                 {"components", {{{"type", "BenchPart"}, {"id", 1000 + i}, {"fields", fields}}}}});
        }
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before Catalog::Load reads them.
        std::ofstream(root / "Shot.json") << nlohmann::ordered_json{{"objects", objects}}.dump();
        std::ofstream(root / "catalog.json") << R"({"Shot": {"kind": "template", "path": "Shot.json"}})";
    }
    ~ContentFolder() {
        // The error_code overload reports a failed removal without throwing, which matters inside
        // a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

void BM_InstantiateTemplate(benchmark::State& state) {
    Engine::Reset();
    ContentFolder folder(static_cast<int>(state.range(0)));
    Catalog::Load(folder.root);
    DestroyImmediate(Instantiate("Shot")); // parsed and cached outside the loop
    for (auto _ : state) {
        GameObject* shot = Instantiate("Shot");
        benchmark::DoNotOptimize(shot);
        // Destroying each copy within the iteration keeps the number of live objects constant, so
        // later iterations do not run in a fuller scene; the destruction is part of the measured
        // time.
        DestroyImmediate(shot);
    }
    Engine::Reset();
}
// Argument 0 measures a lone root, argument 10 a root with ten linked children, so the difference
// shows the cost per child.
BENCHMARK(BM_InstantiateTemplate)->Arg(0)->Arg(10);

void BM_CloneLiveObject(benchmark::State& state) {
    Engine::Reset();
    ContentFolder folder(static_cast<int>(state.range(0)));
    Catalog::Load(folder.root);
    // Stays alive through the loop as the source of every copy, so the timing covers cloning and
    // not the template path.
    GameObject* original = Instantiate("Shot");
    for (auto _ : state) {
        GameObject* copy = Instantiate(original);
        benchmark::DoNotOptimize(copy);
        DestroyImmediate(copy);
    }
    Engine::Reset();
}
BENCHMARK(BM_CloneLiveObject)->Arg(0)->Arg(10);

void BM_SaveRecordThroughText(benchmark::State& state) {
    BenchSave save;
    for (int i = 0; i < 200; ++i) {
        // 2^40 does not fit in 32 bits, so the amounts need the full 64-bit path through the text
        // and back.
        save.entries.push_back({i, std::int64_t{1} << 40, "entry " + std::to_string(i)});
        save.scores[i] = 0.1f * static_cast<float>(i);
    }
    for (auto _ : state) {
        std::string text = RecordToJson(save).dump();
        // A fresh record for each iteration, so the cost of growing its containers is measured
        // every time.
        BenchSave read;
        bool ok = RecordFromJson(nlohmann::ordered_json::parse(text), read);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SaveRecordThroughText);

} // namespace
