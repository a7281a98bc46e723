#pragma once
// Source text naming the row ids of sheets, for use in code.
//
// SheetDataIdGenerator writes C++: TransformText() an enumeration of every id of every sheet
// (sheet k, id j valued 10000 * k + j), TransformTextStaticClass() a struct of text constants
// named like the ids. Names are the ids with every blank removed; an id that then is not a
// valid C++ identifier (empty, a keyword, a reserved name, other characters) or that repeats a
// name already written is refused with std::invalid_argument, so the output always compiles.
// Members are indented by nine blanks and every line ends with "\r\n".
#include <string>
#include <utility>
#include <vector>

namespace Rook::Sheet {

using SheetIds = std::vector<std::pair<std::string, std::vector<std::string>>>;

class SheetDataIdGenerator {
  public:
    SheetDataIdGenerator(std::string className, SheetIds sheetIds);

    std::string TransformText() const;
    std::string TransformTextStaticClass() const;

    // The id as a member name (blanks removed), or an invalid_argument naming the problem.
    static std::string MemberName(const std::string& id, const std::string& sheetName);
    static bool IsIdentifier(const std::string& name);

  private:
    std::string className;
    SheetIds sheetIds;
};

// A struct of text constants for one list of ids.
class SheetDataIdGeneratorCode {
  public:
    // An empty class name: invalid_argument naming "generatedClassName"; no list:
    // invalid_argument "ids cannot be null!".
    SheetDataIdGeneratorCode(const std::string& generatedClassName,
                             const std::vector<std::string>* ids);
    std::string TransformText() const;

  private:
    std::string _className;
    std::vector<std::string> _ids;
};

}  // namespace Rook::Sheet
