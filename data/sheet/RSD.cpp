#include "data/sheet/RSD.h"

#include <cmath>
#include <exception>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/Text.h"
#include "engine/json/Json.h"

namespace Rook::Sheet {

using engine::JsonValue;
using engine::reflect::FieldInfo;
using engine::reflect::Kind;
using engine::reflect::TypeDesc;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

bool SheetRows::Add(std::string id, std::shared_ptr<void> record) {
    if (!index_.try_emplace(id, records_.size()).second)
        return false;
    ids_.push_back(std::move(id));
    records_.push_back(std::move(record));
    return true;
}

std::shared_ptr<void> SheetRows::Find(std::string_view id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : records_[it->second];
}

bool SheetRows::Contains(std::string_view id) const {
    return index_.find(id) != index_.end();
}

std::optional<Value> ZeroValue(const TypeDesc& type) {
    switch (type.kind) {
        case Kind::Bool:
            return Value(false);
        case Kind::Int:
            return Value(std::int64_t{0});
        case Kind::UInt:
            return Value(std::uint64_t{0});
        case Kind::Float:
            return Value(0.0);
        case Kind::String:
            return Value(std::string());
        case Kind::Enum:
            return Value(std::int64_t{0});
        case Kind::List:
            return Value(engine::reflect::ValueList{});
        default:
            return std::nullopt;
    }
}

namespace {

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c != ' ')
            out.push_back(c);
    }
    return out;
}

std::vector<std::string_view> SplitComma(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = s.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
}

template <typename Convert>
std::optional<Value> ConvertList(std::string_view value, const TypeDesc& type, Convert convert) {
    const std::string compact = WithoutBlanks(value);
    engine::reflect::ValueList list;
    for (auto piece : SplitComma(compact)) {
        auto e = convert(piece, *type.element);
        if (!e)
            return std::nullopt;
        list.push_back(std::move(*e));
    }
    return Value(std::move(list));
}

// A cell value as text: strings unchanged, numbers in their shortest form, booleans True/False,
// null empty; arrays and objects as their compact JSON text. A string cell is given as it
// stands; other texts are made in `scratch`.
std::string_view CellText(const JsonValue& v, std::string& scratch) {
    switch (v.type()) {
        case engine::JsonType::Null:
            return {};
        case engine::JsonType::Bool:
            return *v.AsBool() ? "True" : "False";
        case engine::JsonType::Integer:
            scratch = fmt::format("{}", *v.AsInteger());
            return scratch;
        case engine::JsonType::Decimal:
            scratch = engine::reflect::ToText(Value(*v.AsDecimal()),
                                              engine::reflect::ValueTraits<double>::Desc());
            return scratch;
        case engine::JsonType::String:
            return *v.AsString();
        default:
            scratch = engine::ToJsonText(v);
            return scratch;
    }
}

// Which member of a row holds the cell of each field of the record class. Sheets give every row
// the same columns in the same order, so the places found for one row are checked against the
// next row's keys and only looked up again when they differ.
class Columns {
  public:
    // Starts as the places of a row without members (every field absent), so that a first row
    // that is empty matches the state instead of reading places never found.
    explicit Columns(const TypeInfo& type)
        : fields_(type.fields()), places_(fields_.size(), kNone) {}

    // cells[k]: the cell of field k in `row`, or none.
    void Find(engine::JsonObject& row, std::vector<JsonValue*>& cells) {
        const auto& members = row.members();
        bool same = members.size() == keys_.size();
        for (std::size_t m = 0; same && m < members.size(); ++m)
            same = members[m].first == keys_[m];
        if (!same) {
            keys_.clear();
            for (const auto& member : members)
                keys_.push_back(member.first);
            places_.assign(fields_.size(), kNone);
            for (std::size_t k = 0; k < fields_.size(); ++k) {
                for (std::size_t m = 0; m < members.size(); ++m) {
                    if (members[m].first == fields_[k].name()) {
                        places_[k] = m;
                        break;
                    }
                }
            }
        }
        cells.assign(fields_.size(), nullptr);
        for (std::size_t k = 0; k < fields_.size(); ++k) {
            if (places_[k] != kNone)
                cells[k] = &row.ValueAt(places_[k]);
        }
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const std::vector<FieldInfo>& fields_;
    std::vector<std::string> keys_;
    std::vector<std::size_t> places_;
};

// Whether the built-in converters give every text field of `type` its cell's text unchanged
// (both do: an empty text is the zero value, the empty text) and no two fields share a name,
// so that each text cell can be moved into its record instead of copied.
std::vector<bool> TextFieldsTakenWhole(const TypeInfo& type, const IRSDConverter& converter) {
    const auto& fields = type.fields();
    std::vector<bool> whole(fields.size(), false);
    const bool builtIn = typeid(converter) == typeid(RSDConverterAOT) ||
                         typeid(converter) == typeid(RSDConverterDefault);
    if (!builtIn)
        return whole;
    for (std::size_t a = 0; a < fields.size(); ++a) {
        for (std::size_t b = a + 1; b < fields.size(); ++b) {
            if (fields[a].name() == fields[b].name())
                return whole;
        }
    }
    for (std::size_t k = 0; k < fields.size(); ++k)
        whole[k] = fields[k].type().kind == Kind::String;
    return whole;
}

struct ReadOptions {
    bool lit = false;
};

SheetData Read(std::vector<RSDSheetDesc>& descs, std::string_view text,
               const IRSDConverter& converter, ReadOptions options, const char* who) {
    SheetData data;
    JsonValue root;
    try {
        root = engine::ParseJson(text, "spreadsheet data");
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("[{}] Deserialize : {}", who, e.what()));
        return data;
    }
    auto* sheets = root.AsObject();
    if (sheets == nullptr) {
        engine::Log::Error(fmt::format("[{}] Deserialize : expected an object of sheets, found {}",
                                       who, engine::Describe(root.type())));
        return data;
    }
    std::vector<JsonValue*> cells;
    std::string scratch;
    for (std::size_t s = 0; s < sheets->size(); ++s) {
        const std::string& sheetName = sheets->members()[s].first;
        JsonValue& value = sheets->ValueAt(s);
        RSDSheetDesc* desc = nullptr;
        for (auto& d : descs) {
            if (d.SheetName == sheetName) {
                desc = &d;
                break;
            }
        }
        if (desc == nullptr)
            continue;
        const TypeInfo* type = engine::reflect::Registry::Find(desc->TargetClass);
        if (type == nullptr || !type->CanCreate())
            continue;  // logged when the asset built its type table
        auto [slot, _] = data.try_emplace(sheetName, type);
        auto* rows = value.AsArray();
        if (rows == nullptr) {
            engine::Log::Error(fmt::format("[{}] Deserialize : sheet {} is {}, expected an array",
                                           who, sheetName, engine::Describe(value.type())));
            continue;
        }
        const FieldInfo* idField = engine::reflect::IdField(*type);
        const auto& fields = type->fields();
        const std::vector<bool> takenWhole = TextFieldsTakenWhole(*type, converter);
        Columns columns(*type);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            auto* row = (*rows)[i].AsObject();
            if (options.lit) {
                if (row == nullptr || row->empty()) {
                    engine::Log::Error(fmt::format(
                        "Error parsing sheet {0} {1}. Field names missing\n{2} {3}", sheetName,
                        row == nullptr ? -1 : static_cast<long long>(row->size()) - 1,
                        "the row has no columns", "at RSDSerializerDefaultLit.Deserialize"));
                } else {
                    desc->FieldNames.clear();
                    bool first = true;
                    for (const auto& member : *row) {
                        if (!first)
                            desc->FieldNames.push_back(member.first);
                        first = false;
                    }
                }
            }
            auto record = type->Create();
            std::string id;
            if (row != nullptr) {
                columns.Find(*row, cells);
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    const FieldInfo& field = fields[k];
                    JsonValue* cell = cells[k];
                    if (cell == nullptr)
                        continue;
                    std::optional<Value> converted;
                    bool none = false;  // the converter gave none (an empty cell, say)
                    if (std::string* text = takenWhole[k] ? cell->AsString() : nullptr) {
                        converted = Value(std::move(*text));
                    } else {
                        converted = converter.Convert(CellText(*cell, scratch), field.type());
                        if (!converted) {
                            none = true;
                            converted = ZeroValue(field.type());
                        }
                    }
                    // A value that does not fit the member (a number that names no member of
                    // an enumeration, say) is a failed conversion: the member takes the zero
                    // value where it can hold it, else keeps its initial value, and the row
                    // goes on.
                    if (converted && !field.Set(record.get(), *converted)) {
                        none = true;
                        if (auto zero = ZeroValue(field.type()))
                            (void)field.Set(record.get(), *zero);
                    }
                    // An id cell that converts to none leaves the row to be keyed by its
                    // position, not by the text of a zero. A text id is the text it was set to.
                    if (&field == idField && !none) {
                        const std::string* text = nullptr;
                        if (field.type().kind == Kind::String && converted)
                            text = converted->As<std::string>();
                        id = text != nullptr ? *text
                                             : engine::reflect::ToText(field.Get(record.get()),
                                                                       field.type());
                    }
                }
            }
            if (id.empty())
                id = fmt::format("{}", i);
            if (!slot->second.Add(id, std::move(record))) {
                engine::Log::Error("Duplicated Id. Sheet " + sheetName +
                                   " has already contained id " + id);
            }
        }
    }
    return data;
}

}  // namespace

std::optional<Value> RSDConverterAOT::Convert(std::string_view value, const TypeDesc& type) const {
    if (value.empty())
        return std::nullopt;
    switch (type.kind) {
        case Kind::String:
            return Value(std::string(value));
        case Kind::Enum:
            if (auto v = type.enumInfo->ValueOf(value, true))
                return Value(*v);
            return std::nullopt;
        case Kind::Bool:
        case Kind::Float:
            if (auto v = engine::reflect::FromText(value, type))
                return v;
            return ZeroValue(type);
        case Kind::Int:
        case Kind::UInt:
            if (type.bits < 16)
                return std::nullopt;
            if (auto v = engine::reflect::FromText(value, type))
                return v;
            return ZeroValue(type);
        case Kind::List:
            return ConvertList(value, type,
                               [this](std::string_view piece, const TypeDesc& element) {
                                   return Convert(piece, element);
                               });
        default:
            return std::nullopt;
    }
}

std::optional<Value> RSDConverterDefault::Convert(std::string_view value,
                                                  const TypeDesc& type) const {
    if (value.empty())
        return ZeroValue(type);
    switch (type.kind) {
        case Kind::String:
            return Value(std::string(value));
        case Kind::List:
            return ConvertList(value, type,
                               [this](std::string_view piece, const TypeDesc& element) {
                                   return Convert(piece, element);
                               });
        case Kind::Record:
        case Kind::ObjectRef:
        case Kind::AssetRef:
        case Kind::Event:
            engine::Log::Warning(fmt::format(
                "[RSDConverter] ConvertValue : Failed to find converter for '{0}'", type.Name()));
            return ZeroValue(type);
        default:
            if (auto v = engine::reflect::FromText(value, type, true))
                return v;
            return ZeroValue(type);
    }
}

RSDSerializerDefaultMini::RSDSerializerDefaultMini(std::shared_ptr<IRSDConverter> converter)
    : converter_(std::move(converter)) {
    if (!converter_) {
        engine::Log::Info(
            "[RSDSerializerDefaultMini] Creating default converter 'RSDConverterDefault' ...");
        converter_ = std::make_shared<RSDConverterDefault>();
    }
}

SheetData RSDSerializerDefaultMini::Deserialize(std::vector<RSDSheetDesc>& sheetDesc,
                                                std::string_view szData) {
    return Read(sheetDesc, szData, *converter_, {false}, "RSDSerializerDefaultMini");
}

RSDSerializerDefaultLit::RSDSerializerDefaultLit(std::shared_ptr<IRSDConverter> converter)
    : converter_(converter ? std::move(converter) : std::make_shared<RSDConverterDefault>()) {}

SheetData RSDSerializerDefaultLit::Deserialize(std::vector<RSDSheetDesc>& sheetDesc,
                                               std::string_view szData) {
    return Read(sheetDesc, szData, *converter_, {true}, "RSDSerializerDefaultLit");
}

}  // namespace Rook::Sheet
