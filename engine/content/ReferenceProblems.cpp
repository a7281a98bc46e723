#include "engine/content/ReferenceProblems.h"

namespace engine::content {

namespace {
thread_local ReferenceProblemScope* t_current = nullptr;
}  // namespace

ReferenceProblemScope::ReferenceProblemScope() : outer_(t_current) { t_current = this; }

ReferenceProblemScope::~ReferenceProblemScope() { t_current = outer_; }

ReferenceProblemScope* ReferenceProblemScope::Current() { return t_current; }

void ReferenceProblemScope::Add(ReferenceProblem problem) {
    for (const auto& p : problems_) {
        if (p.file == problem.file && p.path == problem.path && p.message == problem.message)
            return;  // a file read twice (a nested load that failed) reports once
    }
    problems_.push_back(std::move(problem));
}

}  // namespace engine::content
