#pragma once
// Value: one field's value in a form every reader and writer shares (templates, data assets,
// spreadsheet rows, analytics records, save files, clones). The field's TypeDesc says how to read
// it: integers of every width travel as std::int64_t (unsigned ones as std::uint64_t), floats as
// double, enums as their integer value, arrays and lists as ValueList, nested records as
// RecordValue (one value per field, in the record's field order).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::reflect {

class Value;
using ValueList = std::vector<Value>;

struct RecordValue {
    std::vector<Value> fields;
};

// An asset reference: the catalogue address and the loaded asset it names (shared, never
// copied). An empty address is none.
struct AssetRefValue {
    std::string address;
    std::shared_ptr<Object> asset;
};

// The constant argument of a designer-bound call: none, bool, int, float or text.
using CallArgument = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

// One designer-set entry of a bound event: call `method` on `target` with `argument`.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    CallArgument argument;
};

using EventValue = std::vector<PersistentCall>;

class Value {
  public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double,
                                 std::string, Vec2, Vec3, Color, Rect, ValueList, RecordValue,
                                 Ref<Object>, AssetRefValue, EventValue>;

    Value() = default;
    template <typename T, typename = std::enable_if_t<std::is_constructible_v<Storage, T&&> &&
                                                      !std::is_same_v<std::decay_t<T>, Value>>>
    Value(T&& v) : data_(std::forward<T>(v)) {}  // NOLINT: implicit by design

    bool IsNone() const { return std::holds_alternative<std::monostate>(data_); }
    template <typename T>
    bool Is() const {
        return std::holds_alternative<T>(data_);
    }
    // The alternative, or nullptr when the value holds another one.
    template <typename T>
    const T* As() const {
        return std::get_if<T>(&data_);
    }
    template <typename T>
    T* As() {
        return std::get_if<T>(&data_);
    }
    const Storage& storage() const { return data_; }
    Storage& storage() { return data_; }

  private:
    Storage data_;
};

}  // namespace engine::reflect
