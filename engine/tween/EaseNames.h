#pragma once
// Name table of the easing curves, so designer-set fields can hold one ("OutBack").
#include "engine/reflect/Describe.h"
#include "engine/tween/Ease.h"

namespace engine {

TB_ENUM(Ease, Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic,
        OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo,
        OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic,
        InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash,
        InOutFlash);

}  // namespace engine
