#pragma once
// Spreadsheet data: sheet descriptions, the cell converters and the readers that turn the JSON
// text of the sheets into tables from row id to typed record.
//
// Record classes are described with TB_RECORD / TB_REFLECT and named by TargetClass (full name,
// or short name when only one class has it); their described fields are the members a column
// fills, in declaration order.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Describe.h"

namespace Rook::Sheet {

enum class Dimension { Rows = 0, Columns = 1 };
TB_ENUM(Dimension, Rows, Columns);

struct RSDSheetDesc {
    std::string SheetName;
    std::string TargetClass;
    Dimension MajorDimension = Dimension::Rows;
    std::vector<std::string> FieldNames;

    const std::vector<std::string>& GetFieldNames() const { return FieldNames; }

    TB_RECORD(RSDSheetDesc, "Rook.Sheet") {
        type.Field("SheetName", &RSDSheetDesc::SheetName)
            .Field("TargetClass", &RSDSheetDesc::TargetClass)
            .Field("MajorDimension", &RSDSheetDesc::MajorDimension)
            .Field("FieldNames", &RSDSheetDesc::FieldNames);
    }
};

// Marker for record classes.
class RSDObject {};

struct SheetSerializeDesc {
    SheetSerializeDesc(std::string sheetName_, const engine::reflect::TypeInfo* type_,
                       std::vector<std::string> fieldNames_)
        : sheetName(std::move(sheetName_)), type(type_), fieldNames(std::move(fieldNames_)) {}
    std::string sheetName;
    const engine::reflect::TypeInfo* type;
    std::vector<std::string> fieldNames;
};

// One sheet's records in row order, found by id.
class SheetRows {
  public:
    explicit SheetRows(const engine::reflect::TypeInfo* type = nullptr) : type_(type) {}
    const engine::reflect::TypeInfo* type() const { return type_; }
    // False when the id is already held (the first row stays).
    [[nodiscard]] bool Add(std::string id, std::shared_ptr<void> record);
    // Room for `count` more rows.
    void Reserve(std::size_t count);
    std::shared_ptr<void> Find(std::string_view id) const;
    bool Contains(std::string_view id) const;
    std::size_t size() const { return records_.size(); }
    const std::vector<std::shared_ptr<void>>& records() const { return records_; }
    const std::vector<std::string>& ids() const { return ids_; }

  private:
    // The slot of `id` in slots_: the one holding its row, or the empty one where it would go.
    std::size_t SlotOf(std::string_view id) const;
    // Room for `rows` rows in slots_ at most half full, the rows held placed again.
    void Grow(std::size_t rows);

    const engine::reflect::TypeInfo* type_;
    std::vector<std::string> ids_;
    std::vector<std::shared_ptr<void>> records_;
    // Open addressing over the rows' ids: a row's position + 1, or 0 for an empty slot; a power
    // of two in size (or none), never more than half full. No allocation per row.
    std::vector<std::uint32_t> slots_;
};

// Sheet name -> its rows.
using SheetData = std::map<std::string, SheetRows, std::less<>>;

class IRSDConverter {
  public:
    virtual ~IRSDConverter() = default;
    // A cell's text as a value of the member's type, or none.
    virtual std::optional<engine::reflect::Value> Convert(
        std::string_view value, const engine::reflect::TypeDesc& type) const = 0;
};

class IRSDSerializer {
  public:
    virtual ~IRSDSerializer() = default;
    virtual SheetData Deserialize(std::vector<RSDSheetDesc>& sheetDesc,
                                  std::string_view szData) = 0;
};

// The fixed-type converter: texts, enums (any letter case), booleans, 16- to 64-bit integers,
// decimals (unparsable text gives false or 0) and lists of these (blanks removed, split at ",").
class RSDConverterAOT : public IRSDConverter {
  public:
    std::optional<engine::reflect::Value> Convert(
        std::string_view value, const engine::reflect::TypeDesc& type) const override;
};

// The general converter: the type's zero value for an empty text, else the standard text
// conversion; a failed conversion gives the zero value.
class RSDConverterDefault : public IRSDConverter {
  public:
    std::optional<engine::reflect::Value> Convert(
        std::string_view value, const engine::reflect::TypeDesc& type) const override;
};

// The reader the game uses.
class RSDSerializerDefaultMini : public IRSDSerializer {
  public:
    explicit RSDSerializerDefaultMini(std::shared_ptr<IRSDConverter> converter = nullptr);
    SheetData Deserialize(std::vector<RSDSheetDesc>& sheetDesc, std::string_view szData) override;

  private:
    std::shared_ptr<IRSDConverter> converter_;
};

// Reads the same format; records each row's column names (less the first) into its description.
class RSDSerializerDefaultLit : public IRSDSerializer {
  public:
    explicit RSDSerializerDefaultLit(std::shared_ptr<IRSDConverter> converter = nullptr);
    SheetData Deserialize(std::vector<RSDSheetDesc>& sheetDesc, std::string_view szData) override;

  private:
    std::shared_ptr<IRSDConverter> converter_;
};

// The zero value of a field type (0, false, "", an empty list), or none for the other kinds.
std::optional<engine::reflect::Value> ZeroValue(const engine::reflect::TypeDesc& type);

struct IListExtensionRSD {
    template <typename List, typename Pred>
    static auto Find(const List& list, Pred predicate) -> const typename List::value_type* {
        for (const auto& e : list) {
            if (predicate(e))
                return &e;
        }
        return nullptr;
    }
};

}  // namespace Rook::Sheet
