#pragma once
// Comma-separated text into records: the first row names the columns; every later row becomes
// one record whose fields are filled by column name and converted from text to the field's type.
// A second form reads a two-column id/value table into the fields of one object.
//
// Records are classes described with TB_RECORD / TB_REFLECT; their described fields are the
// fields filled. A cell that does not convert to its field's type is logged as an error naming
// the field and the cell, and the field keeps its value.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Describe.h"

namespace Rook::Sheet {

class CSVSerializer {
  public:
    using Row = std::vector<std::string>;
    using Rows = std::vector<Row>;
    // Column name (and normalised key) -> column position.
    using HeaderTable = std::map<std::string, std::size_t, std::less<>>;

    static Rows ParseCSV(std::string_view text, char separator);

    template <typename T>
    static std::vector<T> Deserialize(std::string_view text) {
        return Deserialize<T>(ParseCSV(text, ','));
    }
    template <typename T>
    static std::vector<T> Deserialize(const Rows& rows) {
        std::vector<T> out;
        if (rows.empty())
            return out;
        const HeaderTable table = BuildHeader(rows.front());
        const auto& type = engine::reflect::TypeOf<T>();
        out.reserve(rows.size() - 1);
        for (std::size_t k = 1; k < rows.size(); ++k) {
            T record{};
            Fill(&record, type, rows[k], table);
            out.push_back(std::move(record));
        }
        return out;
    }

    // Type-erased forms over the class's description (which must be creatable).
    static std::vector<std::shared_ptr<void>> CreateArray(const engine::reflect::TypeInfo& type,
                                                          const Rows& rows);
    static std::shared_ptr<void> Create(const Row& cols, const HeaderTable& table,
                                        const engine::reflect::TypeInfo& type);
    // Converts one cell into one field of one record; an empty cell leaves the field unchanged.
    // False when the cell does not convert (logged).
    static bool SetValue(void* v, const engine::reflect::FieldInfo& fieldinfo,
                         std::string_view value);

    template <typename T>
    static T DeserializeIdValue(std::string_view text, std::size_t id_col, std::size_t value_col) {
        return DeserializeIdValue<T>(ParseCSV(text, ','), id_col, value_col);
    }
    template <typename T>
    static T DeserializeIdValue(const Rows& rows, std::size_t id_col, std::size_t value_col) {
        T record{};
        FillIdValue(&record, engine::reflect::TypeOf<T>(), rows, id_col, value_col);
        return record;
    }
    static std::shared_ptr<void> CreateIdValue(const engine::reflect::TypeInfo& type,
                                               const Rows& rows, std::size_t id_col,
                                               std::size_t val_col);

    static HeaderTable BuildHeader(const Row& header);
    static void Fill(void* record, const engine::reflect::TypeInfo& type, const Row& cols,
                     const HeaderTable& table);
    static void FillIdValue(void* record, const engine::reflect::TypeInfo& type, const Rows& rows,
                            std::size_t id_col, std::size_t val_col);
};

}  // namespace Rook::Sheet
