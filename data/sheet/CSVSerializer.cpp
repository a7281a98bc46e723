/*
 * Splits separated text into rows of cells and converts those cells into the fields of reflected
 * objects. ParseCSV produces the rows. From there one path maps header names to columns with
 * BuildHeader and lets Fill write one record per row, while the other has FillIdValue treat each
 * row as an id and a value for a single object. Both paths end in SetValue, which turns one cell
 * into the field's type. No state is kept between calls, so a header table must come from the same
 * rows it is used with.
 */
#include "data/sheet/CSVSerializer.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/Text.h"

namespace Rook::Sheet {

using engine::reflect::FieldInfo;
using engine::reflect::Kind;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

namespace {

// Letters and digits only, A-Z in lower case.
std::string NormalisedKey(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out.push_back(c);
    }
    return out;
}

void Refused(const FieldInfo& field, std::string_view cell) {
    engine::Log::Error(fmt::format("CSVSerializer: cell \"{}\" does not convert to field {} ({})",
                                   cell, field.name(), field.type().Name()));
}

}  // namespace

// Walks the text once, switching between an unquoted and a quoted mode. Separators and line breaks
// inside quotes are ordinary characters, so a quoted cell may span lines. Blank lines produce no
// row.
CSVSerializer::Rows CSVSerializer::ParseCSV(std::string_view text, char separator) {
    Rows rows;
    Row row;
    std::string cell;
    bool inQuotes = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (!inQuotes) {
            if (c == '\r' || c == '\n') {
                // An empty unquoted cell at the end of a line is dropped, so "a,b," gives two
                // cells while "a,,c" gives three. Rows can therefore be shorter than the header,
                // and readers must check the column index.
                if (!cell.empty())
                    row.push_back(std::move(cell));
                cell.clear();
                // With "\r\n" the '\r' ends the row and the '\n' then finds nothing to store, so
                // no empty row appears.
                if (!row.empty())
                    rows.push_back(std::move(row));
                row.clear();
            } else if (c == separator) {
                row.push_back(std::move(cell));
                cell.clear();
            } else if (c == '"') {
                inQuotes = true;
            } else {
                cell.push_back(c);
            }
            continue;
        }
        const char next = i + 1 < n ? text[i + 1] : '\0';
        // Escapes must be tested before the plain closing quote, otherwise the first half of a
        // doubled quote would end the cell. Both "" and \" yield one quote character; a backslash
        // before other characters, except n, is kept.
        if ((c == '\\' && next == '"') || (c == '"' && next == '"')) {
            cell.push_back('"');
            ++i;
        } else if (c == '\\' && next == 'n') {
            cell.push_back('\n');
            ++i;
        } else if (c == '"') {
            row.push_back(std::move(cell));
            cell.clear();
            inQuotes = false;
            // Skips the separator after the closing quote, since the cell is already stored.
            // Without this, "a",b would give a, an empty cell and b.
            if (next == separator && i + 1 < n)
                ++i;
        } else {
            cell.push_back(c);
        }
    }
    // Stores the last row when the text ends without a line break.
    if (!cell.empty())
        row.push_back(std::move(cell));
    if (!row.empty())
        rows.push_back(std::move(row));
    return rows;
}

// Registers each column under its exact text and its normalised key: "Item ID" in column 0 adds
// "Item ID" and "itemid", both mapping to 0. emplace keeps the first entry, so on a clash the
// leftmost column wins.
CSVSerializer::HeaderTable CSVSerializer::BuildHeader(const Row& header) {
    HeaderTable table;
    for (std::size_t i = 0; i < header.size(); ++i) {
        table.emplace(header[i], i);
        table.emplace(NormalisedKey(header[i]), i);
    }
    return table;
}

bool CSVSerializer::SetValue(void* v, const FieldInfo& fieldinfo, std::string_view value) {
    if (value.empty())
        return true;
    const auto& desc = fieldinfo.type();
    std::optional<Value> converted;
    switch (desc.kind) {
        // Splits the cell at commas, without trimming: "a, b" gives "a" and " b". One piece that
        // does not convert refuses the whole cell, so a list is never partly filled.
        case Kind::List: {
            engine::reflect::ValueList list;
            std::size_t start = 0;
            while (true) {
                const std::size_t comma = value.find(',', start);
                const std::string_view piece =
                    value.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                        : comma - start);
                if (desc.element->kind == Kind::String) {
                    list.emplace_back(std::string(piece));
                } else {
                    auto e = engine::reflect::FromText(piece, *desc.element);
                    if (!e) {
                        Refused(fieldinfo, value);
                        return false;
                    }
                    list.push_back(std::move(*e));
                }
                if (comma == std::string_view::npos)
                    break;
                start = comma + 1;
            }
            converted = Value(std::move(list));
            break;
        }
        case Kind::Enum:
            if (auto e = desc.enumInfo->ValueOf(value))
                converted = Value(*e);
            break;
        case Kind::Int:
        case Kind::UInt:
            // A decimal in an integer field of 16 bits or more is rounded; under the default
            // rounding mode ties go to even, so "2.5" becomes 2 and "3.5" becomes 4.
            if (desc.bits >= 16 && value.find('.') != std::string_view::npos) {
                const auto f =
                    engine::reflect::FromText(value, engine::reflect::ValueTraits<float>::Desc());
                const double* d = f ? f->As<double>() : nullptr;
                if (d != nullptr && std::isfinite(*d)) {
                    const double r = std::nearbyint(*d);
                    // The bound lies just inside the 64-bit signed range, because casting a larger
                    // double would be undefined.
                    if (r >= -9.2e18 && r <= 9.2e18)
                        converted = Value(static_cast<std::int64_t>(r));
                }
            } else {
                converted = engine::reflect::FromText(value, desc);
            }
            break;
        case Kind::String:
            converted = Value(std::string(value));
            break;
        default:
            converted = engine::reflect::FromText(value, desc, true);
            break;
    }
    // Catches both a failed conversion and a value the field itself rejects.
    if (!converted || !fieldinfo.Set(v, *converted)) {
        Refused(fieldinfo, value);
        return false;
    }
    return true;
}

// Driven by the fields, so columns without a matching field are ignored and fields without a
// column keep their value. A refused cell does not stop the remaining fields.
void CSVSerializer::Fill(void* record, const TypeInfo& type, const Row& cols,
                         const HeaderTable& table) {
    for (const auto& field : type.fields()) {
        // The table holds exact header texts and normalised keys; a key has only lower-case
        // letters and digits, so only such field names can meet one.
        const auto it = table.find(field.name());
        if (it == table.end())
            continue;
        if (it->second < cols.size())
            SetValue(record, field, cols[it->second]);
    }
}

// Row k becomes element k - 1. If the type cannot be created, the elements are null rather than
// left out.
std::vector<std::shared_ptr<void>> CSVSerializer::CreateArray(const TypeInfo& type,
                                                              const Rows& rows) {
    std::vector<std::shared_ptr<void>> out;
    if (rows.empty())
        return out;
    const HeaderTable table = BuildHeader(rows.front());
    for (std::size_t k = 1; k < rows.size(); ++k)
        out.push_back(Create(rows[k], table, type));
    return out;
}

std::shared_ptr<void> CSVSerializer::Create(const Row& cols, const HeaderTable& table,
                                            const TypeInfo& type) {
    auto record = type.Create();
    if (!record) {
        engine::Log::Error(fmt::format("CSVSerializer: {} cannot be created", type.fullName()));
        return nullptr;
    }
    Fill(record.get(), type, cols, table);
    return record;
}

// Skips row 0 as the header, then matches ids to field names exactly, with no normalised key. For
// a repeated id the first row wins.
void CSVSerializer::FillIdValue(void* record, const TypeInfo& type, const Rows& rows,
                                std::size_t id_col, std::size_t val_col) {
    std::map<std::string, std::size_t, std::less<>> ids;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        if (id_col >= rows[k].size() || rows[k][id_col].empty())
            continue;
        // Trailing whitespace is removed because the lookup is exact: "speed " must still find the
        // field speed. Leading spaces stay.
        std::string id = rows[k][id_col];
        while (!id.empty() &&
               (id.back() == ' ' || id.back() == '\t' || id.back() == '\r' || id.back() == '\n'))
            id.pop_back();
        ids.emplace(std::move(id), k);
    }
    for (const auto& field : type.fields()) {
        auto it = ids.find(field.name());
        if (it == ids.end()) {
            engine::Log::Info("Miss " + field.name());
            continue;
        }
        const Row& row = rows[it->second];
        if (val_col < row.size())
            SetValue(record, field, row[val_col]);
    }
}

std::shared_ptr<void> CSVSerializer::CreateIdValue(const TypeInfo& type, const Rows& rows,
                                                   std::size_t id_col, std::size_t val_col) {
    auto record = type.Create();
    if (!record) {
        engine::Log::Error(fmt::format("CSVSerializer: {} cannot be created", type.fullName()));
        return nullptr;
    }
    FillIdValue(record.get(), type, rows, id_col, val_col);
    return record;
}

}  // namespace Rook::Sheet
