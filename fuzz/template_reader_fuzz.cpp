// libFuzzer target for the template reader: any bytes in, either one error or a template that
// can be instantiated and destroyed; never a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Sprite.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/BoundEvent.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

enum class Mode { Idle, Spin, Stop };
TB_ENUM(Mode, Idle, Spin, Stop);

// Used as the element of a list in Part, and holds a list itself, so the reader meets records and
// lists inside one another.
struct Step {
    std::string name;
    std::vector<float> times;
    Mode mode = Mode::Idle;
    TB_RECORD(Step, "Fuzz") {
        type.Field("name", &Step::name).Field("times", &Step::times).Field("mode", &Step::mode);
    }
};

// Carries plain values, engine value types, nested lists, references to objects and components, an
// asset reference and an event, so that one component type opens many of the reader's paths to the
// input.
class Part : public engine::Behaviour {
  public:
    bool flag = false;
    std::int8_t tiny = 0;
    std::uint32_t count = 0;
    std::int64_t big = 0;
    float speed = 0.f;
    double exact = 0.0;
    std::string label;
    Mode mode = Mode::Idle;
    engine::Vec2 v2;
    engine::Vec3 v3;
    engine::Color color;
    engine::Rect rect;
    std::vector<Step> steps;
    std::vector<std::vector<int>> grid;
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Transform> transform;
    // A reference to its own class, so a template can try to link parts to each other or to
    // themselves.
    engine::Ref<Part> other;
    engine::AssetRef<engine::Sprite> sprite;
    engine::BoundEvent<> onEvent;
    // Poke, Set and Say are registered below as methods taking nothing, an int and a string, which
    // gives calls with different argument types something to land on.
    void Poke() {}
    // Negative values become 0 before the cast; without that, -1 would turn into 4294967295.
    void Set(int v) { count = static_cast<std::uint32_t>(v < 0 ? 0 : v); }
    void Say(std::string s) { label = std::move(s); }

    TB_REFLECT(Part, "Fuzz", engine::Behaviour) {
        type.Field("flag", &Part::flag)
            .Field("tiny", &Part::tiny)
            .Field("count", &Part::count)
            .Field("big", &Part::big)
            .Field("speed", &Part::speed)
            .Field("exact", &Part::exact)
            .Field("label", &Part::label)
            .Field("mode", &Part::mode)
            .Field("v2", &Part::v2)
            .Field("v3", &Part::v3)
            .Field("color", &Part::color)
            .Field("rect", &Part::rect)
            .Field("steps", &Part::steps)
            .Field("grid", &Part::grid)
            .Field("object", &Part::object)
            .Field("transform", &Part::transform)
            .Field("other", &Part::other)
            .Field("sprite", &Part::sprite)
            .Field("onEvent", &Part::onEvent)
            .Method("Poke", &Part::Poke)
            .Method("Set", &Part::Set)
            .Method("Say", &Part::Say);
    }
};

// A component with no fields of its own, the opposite case to Part.
class Plain : public engine::Component {
    TB_REFLECT(Plain, "Fuzz", engine::Component) {}
};

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The engine is built on the first input and kept for the whole process. It is never deleted,
    // but the static pointer still reaches it, so a leak check does not count it. Console logging
    // goes off before the engine is constructed, so its start-up is quiet as well.
    static engine::Engine* engine = [] {
        engine::Log::SetConsole(false);
        return new engine::Engine();
    }();
    (void)engine;
    std::string error;
    const std::string_view text = fuzz::InputText(data, size);
    // Exactly one outcome is accepted: a template, or a null result with an error that is not
    // empty and has no line break.
    auto t = engine::content::ReadTemplateText(text, "fuzz.json", &error);
    if (t) {
        auto copy = engine::Instantiate(*t);
        // The input decides which components exist, so there may be no Part. When there is one,
        // its event is fired to run whatever the template bound to it.
        if (auto part = copy->GetComponent<fuzz::Part>())
            part->onEvent.Invoke();
        // Destroys the copy within the same input, so that its teardown is tested too and no
        // object is left for the next one.
        engine::Object::DestroyImmediate(copy.get());
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        __builtin_trap();  // a failure must be one line of error
    }
    return 0;
}
