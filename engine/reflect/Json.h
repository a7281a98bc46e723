#pragma once
// Reading and writing described values as JSON: the one codec behind templates, scenes, data
// assets, save files and preferences.
//
// Formats: bool, numbers and strings as themselves; enums by name; Vec2 [x, y]; Vec3 [x, y, z]
// ([x, y] gives z = 0); Color [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA"; Rect
// [x, y, width, height]; lists as arrays; records as objects by field name (missing fields keep
// their initial values). Object references, asset references and bound events need a
// JsonContext that knows what they point at; without one they must be null.
//
// Every reading error is a JsonError (JsonReadError here) that names the JSON path and what was
// expected.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/reflect/Describe.h"

namespace engine::reflect {

// Paths and errors are the JSON module's: one notation ("$.root.children[2].name") and one
// error type for every reader.
using engine::JsonPath;
using JsonReadError = engine::JsonError;

// Throws a JsonReadError at `path`; `found` describes what was there (none: nothing).
[[noreturn]] void FailAt(const JsonPath& path, std::string expected,
                         const nlohmann::json* found = nullptr);
// `text` in double quotes with JSON escapes, for messages that must stay on one line.
std::string Quote(std::string_view text);
// A short description of a JSON value for error texts: "the text \"abc\"", "an object", ...
std::string DescribeJson(const nlohmann::json& j);
// Reads a member that must be there / may be there, failing with the path when it has the wrong
// JSON type.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view key, JsonPath& path);
const nlohmann::json* OptionalMember(const nlohmann::json& object, std::string_view key);
// Fails unless every member of `object` is one of `keys`.
void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> keys,
               JsonPath& path);

// How references are read and written; the content loader provides one for templates and scenes.
class JsonContext {
  public:
    virtual ~JsonContext() = default;
    // An object reference (not null) for a field of type `desc`.
    virtual Ref<Object> ReadObjectRef(const nlohmann::json& j, const TypeDesc& desc,
                                      JsonPath& path);
    // The target of a bound event's call (not null): an object or one of its components.
    virtual Ref<Object> ReadCallTarget(const nlohmann::json& j, JsonPath& path);
    // An asset reference by address (not empty).
    virtual AssetRefValue ReadAssetRef(const std::string& address, const TypeDesc& desc,
                                       JsonPath& path);
    virtual nlohmann::json WriteObjectRef(const Ref<Object>& ref);

    // Members that name no field are refused unless this is set (save files set it, so that
    // a field removed from a record does not break old files).
    bool ignoreUnknownFields = false;
};

// Nesting deeper than this is refused (records inside lists inside records ...).
constexpr std::size_t kMaxJsonDepth = 96;

Value ReadValue(const nlohmann::json& j, const TypeDesc& desc, JsonContext* context,
                JsonPath& path);
// Sets the fields named in `object` on `self` (an instance of `type`).
void ReadFields(void* self, const TypeInfo& type, const nlohmann::json& object,
                JsonContext* context, JsonPath& path);
nlohmann::json WriteValue(const Value& v, const TypeDesc& desc, JsonContext* context = nullptr);
// Every field of `self` by name.
nlohmann::json WriteFields(const void* self, const TypeInfo& type, JsonContext* context = nullptr);

// Records (save files): every field by name; reading ignores unknown names and leaves missing
// fields as they are. On failure the record is unchanged and `error` says where and why.
template <typename T>
nlohmann::json ToJson(const T& record) {
    return WriteFields(&record, TypeOf<T>());
}
template <typename T>
bool FromJson(const nlohmann::json& j, T& record, std::string* error = nullptr) {
    JsonContext context;
    context.ignoreUnknownFields = true;
    JsonPath path;
    T tmp = record;
    try {
        ReadFields(&tmp, TypeOf<T>(), j, &context, path);
    } catch (const JsonReadError& e) {
        if (error != nullptr)
            *error = e.what();
        return false;
    }
    record = std::move(tmp);
    return true;
}

}  // namespace engine::reflect
