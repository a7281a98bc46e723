#pragma once
// RectLayout::ContainsScreenPoint for many rectangles and one screen point, while the layout does
// not change (one pointer raycast over a screen): the point is carried into each ancestor's space
// once, so a screen of n rectangles costs n, not n times its depth. Drop the batch once anything
// in the hierarchy or its layout may have changed. Each transform notes its place in the batch it
// was last asked about, so finding its entry costs no lookup; storage is reused by later batches.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RectLayoutBatch {
  public:
    explicit RectLayoutBatch(Vec2 screen);
    ~RectLayoutBatch();
    RectLayoutBatch(const RectLayoutBatch&) = delete;
    RectLayoutBatch& operator=(const RectLayoutBatch&) = delete;

    // As RectLayout::ContainsScreenPoint(rect, the batch's point).
    bool ContainsScreenPoint(const Transform& rect);

    struct Entry;
    struct Entries;

  private:
    std::unique_ptr<Entries> entries_;
};

}  // namespace engine
