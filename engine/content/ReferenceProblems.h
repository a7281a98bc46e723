#pragma once
// Collecting broken references instead of stopping at the first.
//
// A content reader normally refuses a file at its first broken reference. While a
// ReferenceProblemScope is open on this thread, object references (in fields) and asset
// references that do not resolve are recorded in it instead, the field keeps its default, and the
// read goes on, so one pass over the content names every broken reference with its file and
// JSON path. Meant for the content check only: a tree read this way is not fit to play.
// Everything else (a malformed value, an unknown field, a call target that does not resolve)
// still fails the read as usual.
#include <string>
#include <vector>

namespace engine::content {

struct ReferenceProblem {
    std::string file;     // the reader's label: the file's path
    std::string path;     // the JSON path: "$.root.children[0].components[1].fields.icon"
    std::string message;  // "expected ..., found ..."
    std::string target;   // the referenced class ("Sprite", "Transform", ...)
    bool asset = false;   // an asset reference (true) or an object reference
};

class ReferenceProblemScope {
  public:
    ReferenceProblemScope();
    ~ReferenceProblemScope();
    ReferenceProblemScope(const ReferenceProblemScope&) = delete;
    ReferenceProblemScope& operator=(const ReferenceProblemScope&) = delete;

    // The innermost open scope of this thread, or none.
    static ReferenceProblemScope* Current();
    void Add(ReferenceProblem problem);
    const std::vector<ReferenceProblem>& problems() const { return problems_; }

  private:
    ReferenceProblemScope* outer_;
    std::vector<ReferenceProblem> problems_;
};

}  // namespace engine::content
