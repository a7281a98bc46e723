#include "data/sheet/RSD.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/Text.h"
#include "engine/storage/Json.h"

namespace Rook::Sheet {

using engine::JsonValue;
using engine::reflect::FieldInfo;
using engine::reflect::Kind;
using engine::reflect::TypeDesc;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

bool SheetRows::Add(std::string id, std::shared_ptr<void> record) {
    if (index_.count(id) != 0)
        return false;
    index_.emplace(id, records_.size());
    ids_.push_back(std::move(id));
    records_.push_back(std::move(record));
    return true;
}

std::shared_ptr<void> SheetRows::Find(std::string_view id) const {
    auto it = index_.find(std::string(id));
    return it == index_.end() ? nullptr : records_[it->second];
}

bool SheetRows::Contains(std::string_view id) const {
    return index_.count(std::string(id)) != 0;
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
// null empty; arrays and objects as their compact JSON text.
std::string CellText(const JsonValue& v) {
    switch (v.type()) {
        case engine::JsonType::Null:
            return {};
        case engine::JsonType::Bool:
            return *v.AsBool() ? "True" : "False";
        case engine::JsonType::Integer:
            return fmt::format("{}", *v.AsInteger());
        case engine::JsonType::Decimal:
            return engine::reflect::ToText(Value(*v.AsDecimal()),
                                           engine::reflect::ValueTraits<double>::Desc());
        case engine::JsonType::String:
            return *v.AsString();
        default:
            return engine::ToJsonText(v);
    }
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
    const auto* sheets = root.AsObject();
    if (sheets == nullptr) {
        engine::Log::Error(fmt::format("[{}] Deserialize : expected an object of sheets, found {}",
                                       who, engine::Describe(root.type())));
        return data;
    }
    for (const auto& [sheetName, value] : *sheets) {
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
        const auto* rows = value.AsArray();
        if (rows == nullptr) {
            engine::Log::Error(fmt::format("[{}] Deserialize : sheet {} is {}, expected an array",
                                           who, sheetName, engine::Describe(value.type())));
            continue;
        }
        const FieldInfo* idField = engine::reflect::IdField(*type);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto* row = (*rows)[i].AsObject();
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
                for (const auto& field : type->fields()) {
                    const JsonValue* cell = row->Find(field.name());
                    if (cell == nullptr)
                        continue;
                    auto converted = converter.Convert(CellText(*cell), field.type());
                    if (!converted)
                        converted = ZeroValue(field.type());
                    const bool set = converted && field.Set(record.get(), *converted);
                    if (!set && converted && options.lit) {
                        engine::Log::Error(fmt::format(
                            "Cannot parse Id of data type {}: the value does not fit field {} "
                            "at RSDSerializerDefaultLit.Process",
                            type->fullName(), field.name()));
                        break;
                    }
                    if (&field == idField)
                        id = engine::reflect::ToText(field.Get(record.get()), field.type());
                }
            }
            if (id.empty())
                id = fmt::format("{}", i);
            if (!slot->second.Contains(id)) {
                slot->second.Add(id, std::move(record));
            } else {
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
