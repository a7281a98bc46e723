#pragma once
// A described record as compact JSON text, written straight from its fields.
//
// The same content as reflect::ToJson(record).dump() (every field by name, lists as arrays,
// nested records as objects, enums by name, floats in their shortest form), but with the members
// in declaration order and without building a JSON tree first: a save of a few thousand level
// states costs a fraction of a millisecond. Kinds that a save file rarely holds (vectors,
// colours, rectangles, references) go through the reflection codec, so both always agree.
//
// Throws ArgumentException when a text field is not valid UTF-8.
#include <string>

#include "engine/reflect/Describe.h"

namespace engine::storage {

void AppendRecordText(const void* self, const reflect::TypeInfo& type, std::string& out);

template <reflect::Described T>
std::string RecordText(const T& record) {
    std::string out;
    AppendRecordText(&record, reflect::TypeOf<T>(), out);
    return out;
}

}  // namespace engine::storage
