#pragma once
// Spreadsheet: a tab-separated table for tools. Row 0 is the header; columns are found by their
// header cell.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exception.h"

namespace Rook::Inspector {

class SpreadsheetError : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

class Spreadsheet {
  public:
    using Row = std::vector<std::string>;

    std::vector<Row> spreadsheet;

    // Clears the table, splits `content` at line feeds into rows and each row at tabs into
    // cells, then pads every row with empty cells up to the header's cell count. Text always
    // gives at least one row (empty text: one row of one empty cell); a carriage return stays in
    // its cell.
    void Load(std::string_view content);

    int GetNbRows() const { return static_cast<int>(spreadsheet.size()); }
    // The header's cell count (0 before anything is loaded).
    int GetNbColumns() const;
    // The position of the header cell `column`; SpreadsheetError "Colum {0} was not found" when
    // the header lacks it.
    int GetIndexOf(std::string_view column) const;
    // The header cell's part before its first "_" (all of it without one).
    std::string GetVariableName(int column) const;
    // By position, or the first row whose first cell is `row`; none when there is no such row.
    const Row* GetRow(int row) const;
    const Row* GetRow(std::string_view row) const;
    // The cell of a row (by position or first cell) and a column (by position or header cell).
    // SpreadsheetError when the row or the column does not exist.
    const std::string& GetValue(int row, int column) const;
    const std::string& GetValue(int row, std::string_view column) const;
    const std::string& GetValue(std::string_view row, int column) const;
    const std::string& GetValue(std::string_view row, std::string_view column) const;

  private:
    const Row& RowOrThrow(const Row* row, std::string_view name) const;
    const std::string& Cell(const Row& row, int column) const;
};

}  // namespace Rook::Inspector
