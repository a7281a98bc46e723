#pragma once
// A keyword: a category/name pair chosen from lists in the editor, stored as "category/name".
// In content a keyword field is {"_key": "category/name"}; a text converts to a keyword with
// Keyword(text) and back through its text form.
#include <string>
#include <string_view>

#include "engine/reflect/Describe.h"

namespace Rook {

class Keyword {
  public:
    Keyword() = default;
    explicit Keyword(std::string key) : _key(std::move(key)) {}
    virtual ~Keyword() = default;

    // The part before the last "/", empty when there is none.
    std::string category() const {
        const auto slash = _key.rfind('/');
        return slash == std::string::npos ? std::string() : _key.substr(0, slash);
    }
    const std::string& fullPath() const { return _key; }
    // The part after the last "/" (the whole key when it has none).
    std::string ToString() const {
        const auto slash = _key.rfind('/');
        return slash == std::string::npos ? _key : _key.substr(slash + 1);
    }
    operator std::string() const { return ToString(); }  // NOLINT: converts like the design

    bool operator==(const Keyword& other) const { return _key == other._key; }

  private:
    std::string _key;

    TB_RECORD(Keyword, "Rook") { type.Field("_key", &Keyword::_key); }
};

}  // namespace Rook
