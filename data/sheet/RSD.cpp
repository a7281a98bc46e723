#include "data/sheet/RSD.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/Text.h"
#include "engine/json/Json.h"

namespace Rook::Sheet {

using engine::JsonView;
using engine::reflect::FieldInfo;
using engine::reflect::Kind;
using engine::reflect::TypeDesc;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

std::size_t SheetRows::SlotOf(std::string_view id) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(id) & mask;
    while (slots_[slot] != 0 && ids_[slots_[slot] - 1] != id)
        slot = (slot + 1) & mask;
    return slot;
}

void SheetRows::Grow(std::size_t rows) {
    std::size_t size = 16;
    while (size < rows * 2)
        size *= 2;
    if (size <= slots_.size())
        return;
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < ids_.size(); ++i)
        slots_[SlotOf(ids_[i])] = static_cast<std::uint32_t>(i + 1);
}

bool SheetRows::Add(std::string id, std::shared_ptr<void> record) {
    if (ids_.size() + 1 > slots_.size() / 2)
        Grow(ids_.size() + 1);
    const std::size_t slot = SlotOf(id);
    if (slots_[slot] != 0)
        return false;
    ids_.push_back(std::move(id));
    records_.push_back(std::move(record));
    slots_[slot] = static_cast<std::uint32_t>(ids_.size());
    return true;
}

void SheetRows::Reserve(std::size_t count) {
    ids_.reserve(ids_.size() + count);
    records_.reserve(records_.size() + count);
    Grow(ids_.size() + count);
}

std::shared_ptr<void> SheetRows::Find(std::string_view id) const {
    if (slots_.empty())
        return nullptr;
    const std::uint32_t row = slots_[SlotOf(id)];
    return row == 0 ? nullptr : records_[row - 1];
}

bool SheetRows::Contains(std::string_view id) const {
    return !slots_.empty() && slots_[SlotOf(id)] != 0;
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
std::string_view CellText(const JsonView& v, std::string& scratch) {
    switch (v.type()) {
        case engine::JsonType::Null:
            return {};
        case engine::JsonType::Bool:
            return v.AsBool() ? "True" : "False";
        case engine::JsonType::Integer:
            scratch = fmt::format("{}", v.AsInteger());
            return scratch;
        case engine::JsonType::Decimal:
            scratch = engine::reflect::ToText(Value(v.AsDecimal()),
                                              engine::reflect::ValueTraits<double>::Desc());
            return scratch;
        case engine::JsonType::String:
            return v.AsString();
        default:
            scratch = engine::ToJsonText(v.ToValue());
            return scratch;
    }
}

using Member = std::pair<std::string_view, JsonView>;

// Where each key of `keys` first appears: first[i] == i for a key's first place, else the place
// of its first appearance. Linear in the keys (a hash for long lists).
std::vector<std::size_t> FirstPlaces(const std::vector<std::string_view>& keys) {
    std::vector<std::size_t> first(keys.size());
    constexpr std::size_t kHashFrom = 16;
    if (keys.size() < kHashFrom) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            first[i] = i;
            for (std::size_t j = 0; j < i; ++j) {
                if (keys[j] == keys[i]) {
                    first[i] = j;
                    break;
                }
            }
        }
        return first;
    }
    std::unordered_map<std::string_view, std::size_t> seen;
    seen.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        first[i] = seen.try_emplace(keys[i], i).first->second;
    return first;
}

// The members of an object as the value tree holds them: in the order their keys first appear,
// a repeated key with its last value.
std::vector<Member> UniqueMembers(const JsonView& object) {
    std::vector<Member> all;
    object.Members(all);
    std::vector<std::string_view> keys;
    for (const auto& member : all)
        keys.push_back(member.first);
    const std::vector<std::size_t> first = FirstPlaces(keys);
    std::vector<Member> out;
    std::vector<std::size_t> slot(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (first[i] == i) {
            slot[i] = out.size();
            out.push_back(all[i]);
        } else {
            out[slot[first[i]]].second = all[i].second;
        }
    }
    return out;
}

// Which member of a row holds the cell of each field of the record class. Sheets give every row
// the same columns in the same order, so the places found for one row are checked against the
// next row's keys, and only looked up again when they differ.
class Columns {
  public:
    // Starts as the places of a row without members (every field absent), so that a first row
    // that is empty matches the state instead of reading places never found.
    explicit Columns(const TypeInfo& type)
        : fields_(type.fields()), placeOf_(fields_.size(), kNone), cells_(fields_.size()) {}

    // Finds the cells of `row` (an object). True when the row's keys are not those of the row
    // before.
    bool Find(const JsonView& row) {
        row.Members(members_);
        bool same = members_.size() == keys_.size();
        for (std::size_t m = 0; same && m < members_.size(); ++m)
            same = members_[m].first == keys_[m];
        if (!same)
            Relearn();
        for (std::size_t k = 0; k < fields_.size(); ++k)
            cells_[k] = placeOf_[k] != kNone ? &members_[placeOf_[k]].second : nullptr;
        return !same;
    }

    // The cell of field k in the row last found, or none; valid until the next row.
    const JsonView* Cell(std::size_t k) const { return cells_[k]; }

    // The keys of the row last found, each once, in the order they first appear.
    std::vector<std::string_view> UniqueKeys() const {
        std::vector<std::string_view> all(keys_.begin(), keys_.end());
        const std::vector<std::size_t> first = FirstPlaces(all);
        std::vector<std::string_view> keys;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (first[i] == i)
                keys.push_back(all[i]);
        }
        return keys;
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Takes the row's keys as the new state. A key written twice is read with its last value.
    void Relearn() {
        keys_.assign(members_.size(), std::string());
        for (std::size_t m = 0; m < members_.size(); ++m)
            keys_[m] = members_[m].first;
        placeOf_.assign(fields_.size(), kNone);
        for (std::size_t k = 0; k < fields_.size(); ++k) {
            for (std::size_t m = members_.size(); m-- > 0;) {
                if (members_[m].first == fields_[k].name()) {
                    placeOf_[k] = m;
                    break;
                }
            }
        }
    }

    const std::vector<FieldInfo>& fields_;
    std::vector<Member> members_;       // the row's, valid until the next row
    std::vector<std::string> keys_;     // the keys the places were found for
    std::vector<std::size_t> placeOf_;  // the member that holds a field's cell, or none
    std::vector<const JsonView*> cells_;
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
    // Read in place: cells go from the document straight into their records, with no tree
    // between; the document lives until every record is made.
    std::optional<engine::JsonDocument> document;
    try {
        document.emplace(text, "spreadsheet data");
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("[{}] Deserialize : {}", who, e.what()));
        return data;
    }
    const JsonView root = document->root();
    if (!root.IsObject()) {
        engine::Log::Error(fmt::format("[{}] Deserialize : expected an object of sheets, found {}",
                                       who, engine::Describe(root.type())));
        return data;
    }
    const std::vector<Member> sheets = UniqueMembers(root);
    std::string scratch;
    for (const auto& [sheetKey, value] : sheets) {
        RSDSheetDesc* desc = nullptr;
        for (auto& d : descs) {
            if (d.SheetName == sheetKey) {
                desc = &d;
                break;
            }
        }
        if (desc == nullptr)
            continue;
        const std::string& sheetName = desc->SheetName;
        const TypeInfo* type = engine::reflect::Registry::Find(desc->TargetClass);
        if (type == nullptr || !type->CanCreate())
            continue;  // logged when the asset built its type table
        auto [slot, _] = data.try_emplace(sheetName, type);
        if (!value.IsArray()) {
            engine::Log::Error(fmt::format("[{}] Deserialize : sheet {} is {}, expected an array",
                                           who, sheetName, engine::Describe(value.type())));
            continue;
        }
        slot->second.Reserve(value.size());
        const FieldInfo* idField = engine::reflect::IdField(*type);
        const auto& fields = type->fields();
        const std::vector<bool> takenWhole = TextFieldsTakenWhole(*type, converter);
        Columns columns(*type);
        std::vector<std::string_view> fieldNames;  // the literal reader's, as last recorded
        bool fieldNamesCurrent = false;
        std::size_t i = 0;
        for (const JsonView row : value.Items()) {
            const std::size_t position = i++;
            const bool object = row.IsObject();
            if (object && columns.Find(row))
                fieldNamesCurrent = false;
            if (options.lit) {
                if (!object || row.size() == 0) {
                    engine::Log::Error(fmt::format(
                        "Error parsing sheet {0} {1}. Field names missing\n{2} {3}", sheetName, -1,
                        "the row has no columns", "at RSDSerializerDefaultLit.Deserialize"));
                } else if (!fieldNamesCurrent) {
                    // Each row's column names less the first; rows of the same columns as the
                    // row before give the same names.
                    fieldNames = columns.UniqueKeys();
                    desc->FieldNames.assign(fieldNames.begin() + 1, fieldNames.end());
                    fieldNamesCurrent = true;
                }
            }
            auto record = type->Create();
            std::string id;
            if (object) {
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    const FieldInfo& field = fields[k];
                    const JsonView* cell = columns.Cell(k);
                    if (cell == nullptr)
                        continue;
                    std::optional<Value> converted;
                    bool none = false;  // the converter gave none (an empty cell, say)
                    if (takenWhole[k] && cell->IsString()) {
                        converted.emplace(std::string(cell->AsString()));
                    } else {
                        converted = converter.Convert(CellText(*cell, scratch), field.type());
                        if (!converted) {
                            none = true;
                            converted = ZeroValue(field.type());
                        }
                    }
                    // An id cell that converts to none leaves the row to be keyed by its
                    // position, not by the text of a zero. A text id is the text it was set to
                    // (kept before the text moves into the record).
                    const bool keyed = &field == idField;
                    std::string idText;
                    bool idIsText = false;
                    if (keyed && field.type().kind == Kind::String && converted) {
                        if (const std::string* text = converted->As<std::string>()) {
                            idText = *text;
                            idIsText = true;
                        }
                    }
                    // A value that does not fit the member (a number that names no member of
                    // an enumeration, say) is a failed conversion: the member takes the zero
                    // value where it can hold it, else keeps its initial value, and the row
                    // goes on.
                    if (converted && !field.Take(record.get(), *converted)) {
                        none = true;
                        if (auto zero = ZeroValue(field.type()))
                            (void)field.Set(record.get(), *zero);
                    }
                    if (keyed && !none) {
                        id = idIsText
                                 ? std::move(idText)
                                 : engine::reflect::ToText(field.Get(record.get()), field.type());
                    }
                }
            }
            if (id.empty())
                id = fmt::format("{}", position);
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
