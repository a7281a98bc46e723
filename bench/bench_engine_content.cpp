// Content costs: instantiating a 200-object template with 400 components (goal: at most 3x
// BM_PlainCopyOfTheSameTree, a hand-written copy of the same tree as plain C++ structs, in the
// same run), cloning the same tree from a live copy, reading the template from JSON, and loading
// a 1 MB data asset (file, JSON parse, fields).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/json/Json.h"

using namespace engine;
using nlohmann::json;

namespace bench {

// The content texts spell these values by name: TemplateText writes "Bouncy", and the rows of
// BigContent alternate between "Bouncy" and "Sticky". A renamed value has to be renamed in those
// texts too.
enum class Kind { Plain, Bouncy, Sticky };
TB_ENUM(Kind, Plain, Bouncy, Sticky);

// TemplateText gives a value for each field registered here, under the same key, so a field added
// or renamed here has to change there, and in PlainMover as well if the baseline is to stay
// comparable.
class Mover : public Behaviour {
  public:
    float speed = 0.f;
    Vec3 direction;
    std::string label;
    int count = 0;
    // Points up the tree: TemplateText gives the parent's path, or the root's own path for the
    // root.
    Ref<Transform> target;
    TB_REFLECT(Mover, "Bench", Behaviour) {
        type.Field("speed", &Mover::speed)
            .Field("direction", &Mover::direction)
            .Field("label", &Mover::label)
            .Field("count", &Mover::count)
            .Field("target", &Mover::target);
    }
};

class Trigger : public Behaviour {
  public:
    Kind kind = Kind::Plain;
    std::vector<int> steps;
    Ref<Mover> mover;
    // Holds one call in the bench template, aimed at the Hit method of the same object's Trigger.
    BoundEvent<> onHit;
    // Empty on purpose of the data alone: the template names it as the method of the onHit call,
    // so it must stay registered under "Hit".
    void Hit() {}
    TB_REFLECT(Trigger, "Bench", Behaviour) {
        type.Field("kind", &Trigger::kind)
            .Field("steps", &Trigger::steps)
            .Field("mover", &Trigger::mover)
            .Field("onHit", &Trigger::onHit)
            .Method("Hit", &Trigger::Hit);
    }
};

// One entry of the "rows" array that BigContent writes. The keys there are the names registered
// below, capital letters included.
struct Row {
    std::string Id;
    std::string TemplateAddress;
    int order = 0;
    float weight = 0.f;
    Kind kind = Kind::Plain;
    Vec2 position;
    std::vector<std::string> tags;
    TB_RECORD(Row, "Bench") {
        type.Field("Id", &Row::Id)
            .Field("TemplateAddress", &Row::TemplateAddress)
            .Field("order", &Row::order)
            .Field("weight", &Row::weight)
            .Field("kind", &Row::kind)
            .Field("position", &Row::position)
            .Field("tags", &Row::tags);
    }
};

class Table : public DataAsset {
  public:
    std::vector<Row> rows;
    TB_REFLECT(Table, "Bench", DataAsset) { type.Field("rows", &Table::rows); }
};

// 1 root, 19 groups of 10 leaves: 200 objects, 2 components each.
std::string TemplateText() {
    // `path` is the object's own place in the tree and `ref` the place its Mover aims at. For leaf
    // 3 of group 2 the name is "L3", the path "Root/G2/L3" and the ref "Root/G2".
    auto object = [](const std::string& name, const std::string& path, const std::string& ref) {
        // In these brace lists nlohmann builds an object when every element is a pair that starts
        // with a string, and an array otherwise. So "fields" becomes an object, while "direction"
        // becomes the array [1,0,0].
        json mover = {{"type", "Bench.Mover"},
                      {"fields",
                       {{"speed", 1.5},
                        {"direction", {1, 0, 0}},
                        {"label", name},
                        {"count", 3},
                        {"target", ref}}}};
        // "mover" and the onHit target both name the object's own path, so these references stay
        // within one object, unlike Mover's target. The extra braces around the onHit entry make
        // it an array holding one call.
        json trigger = {{"type", "Bench.Trigger"},
                        {"fields",
                         {{"kind", "Bouncy"},
                          {"steps", {1, 2, 3}},
                          {"mover", path},
                          {"onHit",
                           {{{"target", {{"object", path}, {"component", "Bench.Trigger"}}},
                             {"method", "Hit"}}}}}}};
        return json{{"name", name},
                    {"transform", {{"position", {0.5, 1, 0}}}},
                    {"components", {mover, trigger}},
                    {"children", json::array()}};
    };
    // The root has no parent, so its ref is itself; MakePlainTree follows the same rule.
    json root = object("Root", "Root", "Root");
    for (int g = 0; g < 19; ++g) {
        std::string gname = fmt::format("G{}", g);
        std::string gpath = "Root/" + gname;
        json group = object(gname, gpath, "Root");
        for (int l = 0; l < 10; ++l) {
            std::string lname = fmt::format("L{}", l);
            group["children"].push_back(object(lname, gpath + "/" + lname, gpath));
        }
        // push_back copies the group, so its leaves have to be in place by now; leaves added to
        // `group` later would not reach the root.
        root["children"].push_back(group);
    }
    return json{{"root", root}}.dump();
}

// Builds and reads the text once, before the timed loop of its callers. A text that does not read
// ends the whole run with the reader's message, since there would be nothing to measure.
std::shared_ptr<ObjectTemplate> MakeTemplate() {
    std::string error;
    auto t = content::ReadTemplateText(TemplateText(), "bench.json", &error);
    if (!t) {
        fmt::print(stderr, "{}\n", error);
        std::abort();
    }
    return t;
}

void BM_InstantiateTemplate400Components(benchmark::State& state) {
    Log::SetConsole(false);
    // Declared before the template and the copies, so it is destroyed after them.
    Engine engine;
    auto t = MakeTemplate();
    for (auto _ : state) {
        auto copy = Instantiate(*t);
        benchmark::DoNotOptimize(copy.get());
        // The clock stands still while the tree is destroyed, so the cost of DestroyImmediate
        // stays out of the result.
        state.PauseTiming();
        Object::DestroyImmediate(copy.get());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_InstantiateTemplate400Components)->Unit(benchmark::kMicrosecond);

// Same loop as the template benchmark, but the source is an instantiated object that stays alive
// for the whole run, so the two times differ by where the copy is taken from.
void BM_CloneLiveTree400Components(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    auto t = MakeTemplate();
    auto live = Instantiate(*t);
    for (auto _ : state) {
        auto copy = Instantiate(*live);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        Object::DestroyImmediate(copy.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneLiveTree400Components)->Unit(benchmark::kMicrosecond);

// The baseline of the instantiation: the same tree as plain C++ structs (an object with its
// transform values, name, tag and two components with the same fields, children owned by their
// parent) copied by hand: every object and component allocated, every value copied, and the
// references inside the tree re-pointed at the copy through a map from original to copy.
struct PlainObject;
struct PlainMover {
    float speed = 0.f;
    Vec3 direction;
    std::string label;
    int count = 0;
    const PlainObject* target = nullptr;
};
// The target is untyped, so one call can point at any kind of part; Repoint looks it up by address
// like the typed pointers.
struct PlainCall {
    const void* target = nullptr;
    std::string method;
};
struct PlainTrigger {
    Kind kind = Kind::Plain;
    std::vector<int> steps;
    const PlainMover* mover = nullptr;
    std::vector<PlainCall> onHit;
};
// Ownership runs downwards only: an object owns its two components and its children, while
// `parent` and the pointers inside the components are plain observers. Each part has its own
// allocation, so its address holds even when a `children` vector grows or a unique_ptr is moved.
struct PlainObject {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quaternion rotation;
    Vec3 scale{1.f, 1.f, 1.f};
    const PlainObject* parent = nullptr;
    std::unique_ptr<PlainMover> mover;
    std::unique_ptr<PlainTrigger> trigger;
    std::vector<std::unique_ptr<PlainObject>> children;
};

using PlainMap = std::unordered_map<const void*, void*>;

// First of two passes: copies `src` and everything below it, parents before children, and records
// each original address with its copy in `map`. Both components must be present, as they are
// dereferenced without a check. The result still refers to the original tree until RepointPlain
// has run; only `parent` is already right.
std::unique_ptr<PlainObject> CopyPlain(const PlainObject& src, const PlainObject* parent,
                                       PlainMap& map) {
    auto o = std::make_unique<PlainObject>();
    o->name = src.name;
    o->tag = src.tag;
    o->layer = src.layer;
    o->active = src.active;
    o->position = src.position;
    o->rotation = src.rotation;
    o->scale = src.scale;
    o->parent = parent;
    // Copies the struct member by member, so `target` still holds the address of an original
    // object here.
    o->mover = std::make_unique<PlainMover>(*src.mover);
    o->trigger = std::make_unique<PlainTrigger>(*src.trigger);
    // Object, mover and trigger are allocated separately, so their addresses are distinct keys in
    // the one map.
    map.emplace(&src, o.get());
    map.emplace(src.mover.get(), o->mover.get());
    map.emplace(src.trigger.get(), o->trigger.get());
    o->children.reserve(src.children.size());
    for (const auto& c : src.children)
        o->children.push_back(CopyPlain(*c, o.get(), map));
    return o;
}

// A pointer the map does not know, such as null or one to something outside the copied tree, is
// left as it is. The cast back from void* is valid because a key of type T was stored with a copy
// of that same type.
template <typename T>
void Repoint(const T*& p, const PlainMap& map) {
    if (auto it = map.find(p); it != map.end())
        p = static_cast<const T*>(it->second);
}

// Second pass, to be run only when the map covers the whole tree, so that a reference may lead to
// any part whatever the copying order. In the copy of "L0" below "G0", `target` goes from the
// original G0 to the copied G0, and `mover` to the mover of the copied L0.
void RepointPlain(PlainObject& o, const PlainMap& map) {
    Repoint(o.mover->target, map);
    Repoint(o.trigger->mover, map);
    for (auto& call : o.trigger->onHit)
        Repoint(call.target, map);
    for (auto& c : o.children)
        RepointPlain(*c, map);
}

// The map serves a single copy and is built anew each time, so its allocations and lookups count
// in the baseline's time.
std::unique_ptr<PlainObject> CopyPlainTree(const PlainObject& root) {
    PlainMap map;
    auto copy = CopyPlain(root, nullptr, map);
    RepointPlain(*copy, map);
    return copy;
}

// The same shape and values as TemplateText.
std::unique_ptr<PlainObject> MakePlainTree() {
    // Sets the values TemplateText writes, so a change in one has to be made in the other for the
    // comparison to hold. The transform's remaining values come from PlainObject's defaults.
    auto object = [](const std::string& name, const PlainObject* parent) {
        auto o = std::make_unique<PlainObject>();
        o->name = name;
        o->position = {0.5f, 1.f, 0.f};
        o->parent = parent;
        o->mover = std::make_unique<PlainMover>();
        o->mover->speed = 1.5f;
        o->mover->direction = {1.f, 0.f, 0.f};
        o->mover->label = name;
        o->mover->count = 3;
        // A root aims at itself, like the ref "Root" in the template text.
        o->mover->target = parent != nullptr ? parent : o.get();
        o->trigger = std::make_unique<PlainTrigger>();
        o->trigger->kind = Kind::Bouncy;
        o->trigger->steps = {1, 2, 3};
        o->trigger->mover = o->mover.get();
        o->trigger->onHit.push_back({o->trigger.get(), "Hit"});
        return o;
    };
    auto root = object("Root", nullptr);
    for (int g = 0; g < 19; ++g) {
        auto group = object(fmt::format("G{}", g), root.get());
        for (int l = 0; l < 10; ++l)
            group->children.push_back(object(fmt::format("L{}", l), group.get()));
        // Moving the pointer hands over ownership without moving the group itself, so the `parent`
        // and `target` pointers its leaves took from group.get() stay valid.
        root->children.push_back(std::move(group));
    }
    return root;
}

void BM_PlainCopyOfTheSameTree(benchmark::State& state) {
    auto original = MakePlainTree();
    for (auto _ : state) {
        auto copy = CopyPlainTree(*original);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        // Freed while the clock stands still, matching the untimed destruction in the
        // instantiation benchmark.
        copy.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_PlainCopyOfTheSameTree)->Unit(benchmark::kMicrosecond);

// The text is made outside the loop, so a round covers reading it into a template and releasing
// that template again.
void BM_ReadTemplate400Components(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    std::string text = TemplateText();
    for (auto _ : state) {
        std::string error;
        auto t = content::ReadTemplateText(text, "bench.json", &error);
        benchmark::DoNotOptimize(t.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadTemplate400Components)->Unit(benchmark::kMicrosecond);

// The JSON reading alone of the 400-component template's text, by each reader: the library's
// DOM, the value tree by the engine's reader (the SIMD parser) and by the library's parser
// alone.
void BM_ParseTemplateJson_LibraryDom(benchmark::State& state) {
    const std::string text = TemplateText();
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse(text));
    // The parser benchmarks on this text all report its size as bytes per round, so their bytes
    // per second can be compared directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTemplateJson_LibraryDom)->Unit(benchmark::kMicrosecond);

// The same DOM as the engine's content readers get it: the SIMD parser's tree copied into it.
void BM_ParseTemplateJson_Dom(benchmark::State& state) {
    const std::string text = TemplateText();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ParseJsonDom(text, "bench.json"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTemplateJson_Dom)->Unit(benchmark::kMicrosecond);

// The SIMD parser's reading alone, looked at in place (what a reader on JsonView starts from):
// the floor under both trees above.
void BM_ParseTemplateJson_InPlace(benchmark::State& state) {
    const std::string text = TemplateText();
    for (auto _ : state) {
        const engine::JsonDocument document(text, "bench.json");
        // Asking the root for its size uses the parsed document without building a tree from it.
        benchmark::DoNotOptimize(document.root().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTemplateJson_InPlace)->Unit(benchmark::kMicrosecond);

void BM_ParseTemplateJson_ValueTree(benchmark::State& state) {
    const std::string text = TemplateText();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ParseJson(text, "bench.json"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTemplateJson_ValueTree)->Unit(benchmark::kMicrosecond);

void BM_ParseTemplateJson_ValueTreeByLibrary(benchmark::State& state) {
    const std::string text = TemplateText();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::detail::ParseJsonWithLibrary(text, "bench.json"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTemplateJson_ValueTreeByLibrary)->Unit(benchmark::kMicrosecond);

// A data asset of about 1 MB in a temporary content folder.
struct BigContent {
    std::filesystem::path dir;
    std::size_t bytes = 0;
    BigContent() {
        dir = std::filesystem::temp_directory_path() /
              fmt::format("trickbox-bench-{}", static_cast<long>(::getpid()));
        std::filesystem::create_directories(dir);
        json rows = json::array();
        std::string text;
        // The size is measured only on every 256th row, because dumping all rows after each one
        // would take quadratic time. The loop can therefore end only right after such a row, which
        // makes the row count a multiple of 256 plus one, and the text at least 1,000,000 bytes.
        for (int i = 0; text.size() < 1'000'000; ++i) {
            // Row 5, for example, gets the Id "L5", weight 1.25, kind "Sticky", position [2.5,
            // -1.25] and the tags "world" and "w0".
            rows.push_back({{"Id", fmt::format("L{}", i)},
                            {"TemplateAddress", fmt::format("Levels/Level{}", i)},
                            {"order", i},
                            {"weight", 0.25 * i},
                            {"kind", i % 2 == 0 ? "Bouncy" : "Sticky"},
                            {"position", {i * 0.5, -i * 0.25}},
                            {"tags", {"world", fmt::format("w{}", i / 10)}}});
            if (i % 256 == 0)
                text = json{{"type", "Bench.Table"}, {"fields", {{"rows", rows}}}}.dump();
        }
        text = json{{"type", "Bench.Table"}, {"fields", {{"rows", rows}}}}.dump();
        bytes = text.size();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(dir / "big.json") << text;
        std::ofstream(dir / "catalog.json")
            << R"({"assets": [{"address": "Big", "type": "data", "file": "big.json"}]})";
    }
    ~BigContent() { std::filesystem::remove_all(dir); }
};

void BM_LoadDataAsset1MB(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    BigContent big;
    // The folder has to exist and hold its catalog before it is mounted, hence `big` comes first.
    if (!content::Mount(big.dir.string()))
        std::abort();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto asset = content::AssetDatabase::LoadAddress("Big");  // freed each round: read anew
        // The cast is unchecked and relies on big.json naming "Bench.Table" as its type.
        rows = static_cast<Table&>(*asset).rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(big.bytes));
    // Runs while `big` still exists, so the content is reset before its folder is deleted.
    content::Reset();
}
BENCHMARK(BM_LoadDataAsset1MB)->Unit(benchmark::kMillisecond);

// Reads the file once before the loop and needs neither engine nor mounted content: only the
// library's parse of the text is timed, without the file access and field filling of
// BM_LoadDataAsset1MB.
void BM_ParseJsonOnly1MB(benchmark::State& state) {
    BigContent big;
    std::string text = content::ReadFileText((big.dir / "big.json").string());
    for (auto _ : state) {
        auto doc = json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseJsonOnly1MB)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
