#pragma once
// RectLayout's answers for many rectangles of a layout that does not change meanwhile (one
// pointer raycast over a screen): each ancestor's size and screen map is worked out once, so a
// screen of n rectangles costs n, not n times its depth squared. Drop the batch once anything in
// the hierarchy or its layout may have changed. Each transform notes its place in the batch it was
// last asked about, so finding its entry costs no lookup.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RectLayoutBatch {
  public:
    RectLayoutBatch();
    ~RectLayoutBatch();
    RectLayoutBatch(const RectLayoutBatch&) = delete;
    RectLayoutBatch& operator=(const RectLayoutBatch&) = delete;

    // As RectLayout::ContainsScreenPoint.
    bool ContainsScreenPoint(const Transform& rect, Vec2 screen);

    struct Entry;
    struct Entries;

  private:
    std::unique_ptr<Entries> entries_;
};

}  // namespace engine
