#pragma once
// Something drawn with a colour: UI graphics (images, labels) and, later, sprite renderers. The
// colour tweens and alpha helpers work through this interface.
#include "engine/core/Math.h"

namespace engine {

class IColored {
  public:
    virtual ~IColored() = default;
    virtual Color color() const = 0;
    virtual void SetColor(Color c) = 0;
};

// Sets the alpha, keeping red, green and blue.
inline void SetAlpha(IColored& target, float alpha) {
    Color c = target.color();
    c.a = alpha;
    target.SetColor(c);
}

}  // namespace engine
