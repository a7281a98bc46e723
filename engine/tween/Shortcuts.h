#pragma once
// Tween shortcuts for transforms and UI widgets. Each tween targets the component it drives
// (so Tweens::KillByTarget(transform) or DOKill(transform) stops it) and dies quietly when that
// component is destroyed. All durations are seconds of scaled time; see engine/tween/Tween.h.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class IColored;
class Image;

// World and local position.
Tween DOMove(Transform& transform, Vec3 to, float duration);
Tween DOMoveX(Transform& transform, float to, float duration);
Tween DOMoveY(Transform& transform, float to, float duration);
Tween DOLocalMove(Transform& transform, Vec3 to, float duration);
Tween DOLocalMoveX(Transform& transform, float to, float duration);
Tween DOLocalMoveY(Transform& transform, float to, float duration);
// A RectTransform's anchoredPosition.
Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration);

// Local scale.
Tween DOScale(Transform& transform, Vec3 to, float duration);
Tween DOScale(Transform& transform, float uniform, float duration);

// Rotation by Euler angles in degrees. Fast turns each angle the short way round (a turn about
// z from 350 to 10 goes through 0); Beyond360 turns by the plain difference from the current
// angles (0 to 720 spins twice).
enum class RotateMode { Fast, Beyond360 };
Tween DORotate(Transform& transform, Vec3 eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vec3 eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);

// Paths through points in straight segments at constant speed, from where the position is when
// the tween starts.
Tween DOPath(Transform& transform, std::vector<Vec3> points, float duration);
Tween DOLocalPath(Transform& transform, std::vector<Vec3> points, float duration);

// Colour and alpha of anything coloured (images, labels, graphics, sprites), red, green and
// blue kept by DOFade; canvas group alpha; image fill.
Tween DOFade(IColored& target, float alpha, float duration);
Tween DOColor(IColored& target, Color to, float duration);
Tween DOFade(CanvasGroup& group, float alpha, float duration);
Tween DOFillAmount(Image& image, float to, float duration);

// Kills every tween whose target is `target` (see Tweens::KillByTarget); returns how many.
int DOKill(const Object& target, bool complete = false);

}  // namespace engine
