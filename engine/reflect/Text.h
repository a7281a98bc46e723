#pragma once
// Values as text: how spreadsheet cells are read into records and how analytics records are sent.
//
// bool "True" / "False" (read in any letter case); integers in decimal; floats in the shortest
// text that reads back to the same value ("1.5", "1.5E-05"); texts as they are; enums by name;
// Vec2/Vec3/Color/Rect and lists as their parts joined by ","; asset references by address.
// Records, object references and events have no text form.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Describe.h"

namespace engine::reflect {

std::string ToText(const Value& v, const TypeDesc& desc);
// None when the text does not convert. Enum names match exactly, or in any letter case when
// `ignoreCase`; surrounding blanks are ignored.
std::optional<Value> FromText(std::string_view text, const TypeDesc& desc, bool ignoreCase = false);

// Sets `field` of `self` from text; false (field unchanged) when the text does not convert.
[[nodiscard]] bool SetFromText(void* self, const FieldInfo& field, std::string_view text,
                 bool ignoreCase = false);

// Every field with its text, in declaration order.
std::vector<std::pair<std::string, std::string>> FieldTexts(const void* self, const TypeInfo& type);
template <typename T>
std::vector<std::pair<std::string, std::string>> FieldTexts(const T& record) {
    return FieldTexts(&record, TypeOf<T>());
}

// The field named "id" in any letter case (the key of a spreadsheet row), or none.
const FieldInfo* IdField(const TypeInfo& type);

}  // namespace engine::reflect
