/*
 * Turns tab-separated text into rows of strings and answers lookups on them. Load replaces the
 * table; the GetValue overloads all end in RowOrThrow, which turns a missing row into an error,
 * and Cell, which checks the column. Returned pointers and references point into the table, so a
 * new Load or a change to the public vector can invalidate them.
 */
#include "data/text/Spreadsheet.h"

#include <fmt/format.h>

namespace Rook::Inspector {

namespace {
// Keeps empty pieces, so n separators always give n + 1 parts. Content that ends in a line feed
// therefore gets a final row with one empty cell before padding.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(from));
            return parts;
        }
        parts.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}
}  // namespace

void Spreadsheet::Load(std::string_view content) {
    spreadsheet.clear();
    for (const auto& line : Split(content, '\n'))
        spreadsheet.push_back(Split(line, '\t'));
    // front() needs at least one row, which Split guarantees even for empty text.
    const std::size_t columns = spreadsheet.front().size();
    for (auto& row : spreadsheet) {
        // Rows longer than the header keep their extra cells, which only a column position can
        // reach.
        if (row.size() < columns)
            row.resize(columns);
    }
}

int Spreadsheet::GetNbColumns() const {
    return spreadsheet.empty() ? 0 : static_cast<int>(spreadsheet.front().size());
}

int Spreadsheet::GetIndexOf(std::string_view column) const {
    if (!spreadsheet.empty()) {
        const Row& header = spreadsheet.front();
        for (std::size_t i = 0; i < header.size(); ++i) {
            // The match is exact and the first of duplicate headers wins. A carriage return left
            // in the last header cell is part of what is compared.
            if (header[i] == column)
                return static_cast<int>(i);
        }
    }
    throw SpreadsheetError(fmt::format("Colum {0} was not found", column));
}

std::string Spreadsheet::GetVariableName(int column) const {
    if (spreadsheet.empty())
        throw SpreadsheetError(fmt::format("Column {0} is outside the table", column));
    const std::string& cell = Cell(spreadsheet.front(), column);
    // Without an underscore find returns npos and substr keeps the whole cell: "Speed_float" gives
    // "Speed", "Speed" stays as it is.
    return cell.substr(0, cell.find('_'));
}

const Spreadsheet::Row* Spreadsheet::GetRow(int row) const {
    if (row < 0 || row >= GetNbRows())
        return nullptr;
    return &spreadsheet[static_cast<std::size_t>(row)];
}

const Spreadsheet::Row* Spreadsheet::GetRow(std::string_view row) const {
    // The search includes row 0, so the header's own first cell can match.
    for (const auto& r : spreadsheet) {
        if (!r.empty() && r.front() == row)
            return &r;
    }
    return nullptr;
}

const Spreadsheet::Row& Spreadsheet::RowOrThrow(const Row* row, std::string_view name) const {
    if (row == nullptr)
        throw SpreadsheetError(fmt::format("Row {0} was not found", name));
    return *row;
}

const std::string& Spreadsheet::Cell(const Row& row, int column) const {
    // Checked against this row's own length, since rows need not be equally long.
    if (column < 0 || static_cast<std::size_t>(column) >= row.size())
        throw SpreadsheetError(fmt::format("Column {0} is outside the table", column));
    return row[static_cast<std::size_t>(column)];
}

const std::string& Spreadsheet::GetValue(int row, int column) const {
    return Cell(RowOrThrow(GetRow(row), std::to_string(row)), column);
}

const std::string& Spreadsheet::GetValue(int row, std::string_view column) const {
    // The column name is resolved first, so when row and column are both missing the error names
    // the column.
    return GetValue(row, GetIndexOf(column));
}

const std::string& Spreadsheet::GetValue(std::string_view row, int column) const {
    return Cell(RowOrThrow(GetRow(row), row), column);
}

const std::string& Spreadsheet::GetValue(std::string_view row, std::string_view column) const {
    return GetValue(row, GetIndexOf(column));
}

}  // namespace Rook::Inspector
