// libFuzzer target for the JSON reader: the SIMD reader and the library-only reader must agree on
// every input, giving equal values or the same error text. Any difference, crash, leak or undefined
// behaviour is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Outcome {
    std::optional<engine::JsonValue> value;
    std::string error;
};

template <class Parse>
Outcome Read(Parse parse, std::string_view text) {
    Outcome out;
    try {
        out.value = parse(text);
    } catch (const engine::JsonParseError& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::InputText(data, size);
    const Outcome fast = Read([](std::string_view t) { return engine::ParseJson(t); }, text);
    const Outcome library =
        Read([](std::string_view t) { return engine::detail::ParseJsonWithLibrary(t); }, text);
    if (fast.value.has_value() != library.value.has_value() || fast.error != library.error ||
        (fast.value && !(*fast.value == *library.value)))
        std::abort();
    // The DOM reader: the library's DOM of the same text, or the same error (it reads nesting
    // past the tree's limit).
    try {
        const nlohmann::json dom = engine::ParseJsonDom(text);
        if (fast.value ? !(engine::FromNlohmann(dom) == *fast.value)
                       : fast.error.find("nesting deeper") == std::string::npos)
            std::abort();
    } catch (const engine::JsonParseError& e) {
        if (fast.value || fast.error != e.what())
            std::abort();
    }
    if (fast.value) {
        // What the writer gives must read back to the same value.
        const Outcome again = Read([](std::string_view t) { return engine::ParseJson(t); },
                                   engine::ToJsonText(*fast.value));
        if (!again.value || !(*again.value == *fast.value))
            std::abort();
    }
    return 0;
}
