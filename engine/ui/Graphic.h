#pragma once
// Graphic: the base of every UI element drawn on a canvas (images, labels). It has a colour,
// can be hit by pointers (raycastTarget) and lives on an object with a RectTransform.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Colored.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour, public IColored {
  public:
    Graphic() = default;
    ~Graphic() override;

    Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }
    // Whether pointers can hit it (true by default).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The object's rectangle, or none when the object has a plain Transform.
    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it, or none.
    Canvas* canvas() const;

    // Every graphic that has woken and is not destroyed, in no particular order (what pointer
    // raycasts look through instead of walking the scenes).
    static const std::vector<Graphic*>& Woken();

  protected:
    void BaseAwake() final;
    void BaseOnDestroy() final;

  private:
    void Leave();
    std::int32_t wokenSlot_ = -1;
    Color color_ = Color::white();
    bool raycastTarget_ = true;

    TB_REFLECT(Graphic, "engine", Behaviour) {
        type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
    }
};

}  // namespace engine
