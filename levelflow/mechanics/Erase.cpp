/*
 * Lets a finger erase a picture in two ways. Delete moves the brush of an Eraser, whose drawing
 * camera renders into a screen-sized mask texture, and judges success by check boxes the erase
 * centre has touched, not by painted pixels; ClearFlagsImageEffect keeps earlier strokes by laying
 * each new picture over its last output. SmoothDelete instead configures a scratch card and
 * compares its measured progress with a target. In both, finger handlers write fields that a wait
 * in OnExecuting polls, so success takes effect only after the finger is lifted.
 */
#include "levelflow/mechanics/Erase.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/async/FrameWaits.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Touch.h"
#include "framework/audio/IAudioService.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/IVibrationService.h"

namespace VisualFlow {

namespace {

// Width and height are held to at least 1, so a screen that reports 0 still gives a texture with a
// valid size.
std::shared_ptr<engine::RenderTexture> ScreenTexture(int depth) {
    auto t = std::make_shared<engine::RenderTexture>(std::max(1, engine::Screen::width()),
                                                     std::max(1, engine::Screen::height()), depth);
    t->Create();
    return t;
}

// Steps from one point toward another by at most maxStep without overshooting. From (0, 0, 0) to
// (3, 4, 0) with maxStep 2 the length is 5, the factor 0.4 and the result (1.2, 1.6, 0). The
// negated comparison also sends a NaN length to the target, and the zero test keeps the division
// below from a zero length when maxStep is negative.
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    const engine::Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > maxStep) || length == 0.f)
        return to;
    return from + d * (maxStep / length);
}

std::vector<engine::Vec3> ChildPositions(const engine::Ref<engine::Transform>& root) {
    std::vector<engine::Vec3> out;
    if (root)
        for (int i = 0; i < root->childCount(); ++i)
            out.push_back(root->GetChild(i).position());
    return out;
}

}  // namespace

// ClearFlagsImageEffect ------------------------------------------------------------------------

const std::shared_ptr<engine::Material>& ClearFlagsImageEffect::material() {
    // Shared by every live instance; made again after the last one let it go.
    static std::weak_ptr<engine::Material> shared;
    if (!material_) {
        material_ = shared.lock();
        if (!material_) {
            material_ = std::make_shared<engine::Material>(engine::Shader::Find(kShader));
            shared = material_;
        }
    }
    return material_;
}

// std::clamp passes NaN through, and rounding NaN to a byte has no defined result, so NaN is
// turned into 0 first.
float ClearFlagsImageEffect::MaxTransparency() const {
    return std::isnan(_maxTransparency) ? 0.f : std::clamp(_maxTransparency, 0.f, 1.f);
}

void ClearFlagsImageEffect::Start() {
    _pastFrame = ScreenTexture(16);
}

// Forgets the accumulated strokes by replacing the history texture; the new one takes the screen
// size of this moment.
void ClearFlagsImageEffect::ResetTexture() {
    if (_pastFrame)
        _pastFrame->Release();
    _pastFrame = ScreenTexture(16);
}

void ClearFlagsImageEffect::OnRenderImage(engine::RenderTexture& source,
                                          engine::RenderTexture& destination) {
    // Covers a picture that arrives before Start has made the history texture.
    if (!_pastFrame)
        ResetTexture();
    auto& mat = *material();
    mat.SetTexture("_PrevFrame", _pastFrame);
    mat.SetFloat("_MaxTransparency", MaxTransparency());
    // The new picture over the previous output, up to _MaxTransparency of cover.
    const engine::Texture& src = source.pixels();
    engine::Texture& past = _pastFrame->pixels();
    engine::Texture& dst = destination.pixels();
    const float cap = MaxTransparency();
    const auto capByte = static_cast<std::uint8_t>(std::lround(cap * 255.f));
    // Only the area common to all three textures is written, so differing sizes cannot index past
    // an array; the helper below uses each texture's own width as its row length.
    const int w = std::min({src.width, dst.width, past.width});
    const int h = std::min({src.height, dst.height, past.height});
    auto at = [](const engine::Texture& t, int px, int py) {
        return (static_cast<std::size_t>(py) * static_cast<std::size_t>(t.width) +
                static_cast<std::size_t>(px)) * 4;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t si = at(src, x, y), pi = at(past, x, y), di = at(dst, x, y);
            const std::uint8_t* s8 = &src.rgba[si];
            const std::uint8_t* p8 = &past.rgba[pi];
            std::uint8_t* d8 = &dst.rgba[di];
            // Most of a mask is untouched or fully painted: those pixels need no blending.
            if (s8[3] == 0 || s8[3] == 255) {
                // Both cases match the blend below: source alpha 255 gives the source colour and
                // full cover, source alpha 0 gives the previous pixel. Taking alpha 0 here also
                // means that cover is above 0 further down, so the division by it is defined even
                // where the previous pixel is empty.
                const std::uint8_t* from = s8[3] == 0 ? p8 : s8;
                d8[0] = from[0];
                d8[1] = from[1];
                d8[2] = from[2];
                d8[3] = std::min(from[3], capByte);
                continue;
            }
            // Source-over blending with colours not multiplied by alpha: the weighted sum is
            // divided by the combined cover to get a plain colour back. With source alpha 51 (0.2)
            // over previous alpha 102 (0.4), cover is 0.2 + 0.4 * 0.8 = 0.52; a channel of 255
            // over 0 becomes 0.2 / 0.52 * 255, rounded to 98, and alpha becomes 133 unless the cap
            // is lower.
            const float sa = s8[3] / 255.f;
            const float pa = p8[3] / 255.f;
            const float cover = sa + pa * (1.f - sa);
            for (int c = 0; c < 3; ++c) {
                const float num = s8[c] / 255.f * sa + p8[c] / 255.f * pa * (1.f - sa);
                d8[c] = static_cast<std::uint8_t>(std::lround(num / cover * 255.f));
            }
            d8[3] = static_cast<std::uint8_t>(std::lround(std::min(cap, cover) * 255.f));
        }
    }
    destination.MarkChanged();
    // The finished output becomes the history for the next picture, so this must follow the loop.
    // The copy holds the capped alpha, which keeps repeated strokes from building up past the cap.
    past = dst;
    _pastFrame->MarkChanged();
}

void ClearFlagsImageEffect::OnDisable() {
    // Gives up this instance's share of the material; once no instance holds one, the static weak
    // pointer expires. A later call of material() takes or makes a share again.
    material_.reset();
    if (_pastFrame)
        _pastFrame->Release();
}

// Eraser ---------------------------------------------------------------------------------------

void Eraser::NewTarget() {
    // Camera, overlay and mask material must be given the same texture, or what the camera draws
    // would not be what the other two show.
    auto texture = ScreenTexture(24);
    drawingCamera->SetTargetTexture(texture);
    overlayImage->SetTexture(texture);
    maskRenderer->sharedMaterial()->SetMainTexture(texture);
}

// Must run before SetBrushPosition and SetBrushSize, which use brushTrans_ without testing it.
void Eraser::Init() {
    brushTrans_ = engine::Ref<engine::Transform>(&brushAreaRoot->transform());
    NewTarget();
}

// The history goes first, since the effect would otherwise lay the old strokes over the new target
// again. The camera is off while its texture is released and replaced, and is switched on only
// when the new target is in place.
void Eraser::Clear() {
    clearFlagsImageEffect->ResetTexture();
    drawingCamera->SetEnabled(false);
    if (auto old = drawingCamera->targetTexture())
        old->Release();
    NewTarget();
    drawingCamera->SetEnabled(true);
}

void Eraser::SetActiveBrush(bool active) {
    if (brushAreaRoot)
        brushAreaRoot->SetActive(active);
}

void Eraser::SetBrushPosition(engine::Vec3 pos) {
    brushTrans_->SetPosition(pos);
}

void Eraser::SetBrushSize(float size) {
    brushTrans_->SetLocalScale({size, size, size});
}

// Gives the drawing camera the same size, viewport and position as the given camera, so that a
// screen point maps to the same world x and y in both.
void Eraser::CopyCamera(const engine::Camera& camera) {
    drawingCamera->SetOrthographicSize(camera.orthographicSize());
    drawingCamera->SetRect(camera.rect());
    drawingCamera->transform().SetPosition(camera.transform().position());
}

void Eraser::ScaleMask() {
    // The orthographic size is half the visible height, so the quad covers exactly the camera's
    // view. Size 5 on a 1080 by 1920 screen gives height 10 and width 10 * 1080 / 1920 = 5.625.
    // The size is read from the drawing camera, so CopyCamera has to come first.
    const float s = drawingCamera->orthographicSize();
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    quadTrans->SetLocalScale({2.f * s * w / h, 2.f * s, 0.f});
}

// Delete ---------------------------------------------------------------------------------------

void Delete::CreateDetectBoxes(const engine::Transform& root,
                               std::vector<CheckBoundState>& boundStates, engine::Vec3 boxSize) {
    // Appends to the list without emptying it; OnInitializing clears both lists beforehand.
    for (int i = 0; i < root.childCount(); ++i)
        boundStates.emplace_back(engine::Bounds(root.GetChild(i).position(), boxSize));
}

bool Delete::CheckComplete() const {
    // An empty list counts as complete, so without check points the first update outside the wrong
    // boxes sets done_.
    return std::all_of(bounds_.begin(), bounds_.end(), [](const auto& b) { return b.Done; });
}

engine::Task<> Delete::OnInitializing() {
    co_await VisualAction::OnInitializing();
    // OnExecuting dereferences wrongPointRoot, so a missing one is replaced by a childless object,
    // which yields no wrong boxes.
    if (!wrongPointRoot) {
        auto none = engine::GameObject::Create("WrongPoints", &transform());
        wrongPointRoot = engine::Ref<engine::Transform>(&none->transform());
    }
    gameCamera_ = engine::Camera::main();
    bounds_.clear();
    bounds_.reserve(2);
    wrongBounds_.clear();
    wrongBounds_.reserve(2);
    path_ = ChildPositions(pointRoot);
    const engine::Vec3 w = wrongBoxSize;
    // A size whose length is below 0.00001 counts as not set, so (0, 0, 0) takes over
    // checkBoxSize. The squared length is compared, which saves the square root.
    if (w.x * w.x + w.y * w.y + w.z * w.z < 1e-10f)
        wrongBoxSize = checkBoxSize;
}

engine::Task<> Delete::OnExecuting(engine::CancellationToken token) {
    try {
        // The order matters: Init provides the brush transform that SetBrushSize scales, and
        // CopyCamera sets the size that ScaleMask reads. The handlers come last because they use
        // the eraser and the boxes.
        eraser->Init();
        eraser->SetBrushSize(brushRadius);
        eraser->CopyCamera(*gameCamera_);
        eraser->ScaleMask();
        CreateDetectBoxes(*pointRoot, bounds_, checkBoxSize);
        CreateDetectBoxes(*wrongPointRoot, wrongBounds_, wrongBoxSize);
        handlers_.OnFingers(this, &Delete::FingerDownHandler, &Delete::FingerUpdateHandler,
                            &Delete::FingerUpHandler);
        // Whatever ends this wait by an exception, a cancellation included, is logged below and
        // not passed on, so the action counts as completed and the clean-up after the handlers
        // still runs.
        co_await engine::WaitUntil([this] { return completeAfterFingerUp_; }, token);
    } catch (const std::exception& e) {
        // The engine keeps no stack traces: the place of the failure stands in for one.
        engine::Log::ErrorFormat("{}\n  at VisualFlow.Delete.OnExecuting ({})", e.what(),
                                 gameObjectOrNull() ? gameObjectOrNull()->name() : "");
    } catch (...) {
        engine::Log::Error("unknown failure\n  at VisualFlow.Delete.OnExecuting");
    }
    if (autoClearBrush && eraser)
        eraser->Clear();
    handlers_.Reset();
}

engine::Vec3 Delete::FingerWorld(const engine::Finger& finger) const {
    // The mask camera does the conversion so that the brush lands under the finger in the mask.
    // The depth is flattened to 0, which is also where the boxes are tested.
    const engine::Vec3 w = eraser->MaskCamera()->ScreenToWorldPoint(
        {finger.screenPosition().x, finger.screenPosition().y, 0.f});
    return {w.x, w.y, 0.f};
}

void Delete::FingerDownHandler(const engine::Finger& finger) {
    // Once solved, a new touch must not paint again while the wait has yet to notice the flag.
    if (completeAfterFingerUp_)
        return;
    fingerDown_ = true;
    // The brush jumps straight to the finger here; later updates move it at limited speed, so
    // without this it would glide in from where the last stroke ended.
    if (eraserBrush)
        eraserBrush->Transform().SetPosition(FingerWorld(finger));
    eraser->SetActiveBrush(true);
    if (eraserBrush)
        eraserBrush->SetActive(true);
}

void Delete::FingerUpdateHandler(const engine::Finger& finger) {
    if (!fingerDown_)
        return;
    const engine::Vec3 p = FingerWorld(finger);
    // Two points come from one finger position. eraseCenter_ drives the mask brush and the box
    // tests without delay, while brushPos_ is only a goal that the visible brush approaches by at
    // most kBrushSpeed times the frame time. The picture of the brush may therefore lag behind the
    // place being erased.
    eraseCenter_ = {p.x + eraseAreaCenterOffset.x, p.y + eraseAreaCenterOffset.y, 0.f};
    brushPos_ = engine::Vec3{p.x, p.y, 0.f} + brushHeaderOffset;
    eraser->SetBrushPosition(eraseCenter_);
    if (eraserBrush) {
        auto& t = eraserBrush->Transform();
        t.SetPosition(MoveTowards(t.position(), brushPos_, kBrushSpeed * engine::Time::deltaTime()));
    }
    // After a wrong point the rest of the stroke still paints but marks nothing; the lift clears
    // this flag.
    if (overWrongPoint_)
        return;
    // Wrong boxes are tested before the right ones, so a point inside both counts as wrong.
    // Resetting done_ takes back a success reached earlier in the same stroke.
    for (const auto& wrong : wrongBounds_) {
        if (wrong.Bounds.Contains(eraseCenter_)) {
            done_ = false;
            overWrongPoint_ = true;
            return;
        }
    }
    for (auto& box : bounds_) {
        if (!box.Done)
            box.Done = box.Bounds.Contains(eraseCenter_);
    }
    if (!done_)
        done_ = CheckComplete();
}

void Delete::FingerUpHandler(const engine::Finger&) {
    if (completeAfterFingerUp_)
        return;
    fingerDown_ = false;
    eraser->SetActiveBrush(false);
    if (eraserBrush)
        eraserBrush->SetActive(false);
    overWrongPoint_ = false;
    // A solved stroke leaves the mask as painted; whether it is wiped then is up to autoClearBrush
    // in OnExecuting. An unsolved one is wiped here only if clearEraseOnFingerUp asks for it.
    if (done_)
        completeAfterFingerUp_ = true;
    else if (clearEraseOnFingerUp)
        eraser->Clear();
}

void Delete::Dispose() {
    VisualAction::Dispose();
    // Also needed here, since the component can be disposed while the wait in OnExecuting is still
    // pending.
    handlers_.Reset();
}

// SmoothDelete ---------------------------------------------------------------------------------

bool SmoothDelete::IsDeleteComplete() const {
    // eraseProgress takes precedence over the card's own figure; with neither, progress is 0. The
    // target has to be on the same scale as the source in use.
    const float progress = eraseProgress ? eraseProgress->GetProgress()
                                         : (scratchCard ? scratchCard->Progress() : 0.f);
    return progress >= targetDeletePercentage;
}

engine::Task<> SmoothDelete::OnInitializing() {
    co_await VisualAction::OnInitializing();
    const engine::Bounds b = maskSpriteRenderer->bounds();
    // The path is just two opposite corners of the mask's bounds, a diagonal across the area to be
    // erased.
    path_ = {b.min(), b.max()};
    scratchCard->mainCamera = engine::Camera::main();
    // Empty shader fields take the scratch shaders of their role first, so the materials below
    // are never made from an empty name.
    if (maskShader.empty())
        maskShader = kMaskShader;
    if (brushShader.empty())
        brushShader = kBrushShader;
    if (maskProgressShader.empty())
        maskProgressShader = kMaskProgressShader;
    if (maskProgressCutOffShader.empty())
        maskProgressCutOffShader = kMaskProgressCutOffShader;
    // Stays empty when the card already has a surface material. Only a material made here is put
    // on the sprite renderer further down, so a preset one leaves the renderer's material
    // untouched.
    std::shared_ptr<engine::Material> surfaceMade;
    if (!scratchCard->surfaceMaterial) {
        surfaceMade = std::make_shared<engine::Material>(engine::Shader::Find(maskShader));
        scratchCard->surfaceMaterial = surfaceMade;
    }
    if (!scratchCard->eraserMaterial) {
        eraserMaterial_ = std::make_shared<engine::Material>(engine::Shader::Find(brushShader));
        scratchCard->eraserMaterial = eraserMaterial_;
    }
    scratchCard->SetBrushTexture(brushMaskTexture ? brushMaskTexture->texture() : nullptr);
    scratchCard->brushScale = eraseTextureScale;
    scratchCard->mode = engine::ScratchMode::Erase;
    // A preset progress material wins over scratchSurfaceSpriteHasAlpha. That is why
    // countOpaqueOnly is then read from the shader the material really has and not from the flag;
    // the comparison relies on the shader names filled in above.
    if (!scratchCard->progressMaterial) {
        scratchCard->progressMaterial = std::make_shared<engine::Material>(engine::Shader::Find(
            scratchSurfaceSpriteHasAlpha ? maskProgressCutOffShader : maskProgressShader));
    }
    // The cut-off progress counts only the sprite's visible pixels.
    scratchCard->countOpaqueOnly =
        scratchCard->progressMaterial->shader()->name() == maskProgressCutOffShader;
    scratchCard->surface = engine::Ref<engine::Transform>(&maskSpriteRenderer->transform());
    std::shared_ptr<engine::Sprite> sprite = maskSpriteRenderer->sprite().asset();
    scratchCard->SetSurfaceSprite(sprite);
    if (surfaceMade)
        maskSpriteRenderer->SetSharedMaterial(surfaceMade);
    // A brush assigned beforehand is kept. Without a pool service or preBrush none is made, and
    // the handlers then skip the visible brush while progress and completion work as before.
    if (!eraserBrush) {
        auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>();
        if (pools && preBrush) {
            eraserBrush =
                pools->Spawn<EraserBrush>(engine::Ref<engine::GameObject>(&preBrush->root()));
            if (eraserBrush) {
                eraserBrush->Transform().SetParent(&transform(), true);
                eraserBrush->SetActive(false);
            }
        }
    }
}

engine::Task<> SmoothDelete::OnExecuting(engine::CancellationToken token) {
    handlers_.OnFingers(this, &SmoothDelete::FingerDownHandler, &SmoothDelete::FingerUpdateHandler,
                        &SmoothDelete::FingerUpHandler);
    try {
        // Both conditions are needed: enough erased and no finger down, so the mask does not
        // vanish in the middle of a stroke. The empty catch means that the sound, the vibration
        // and the hiding of the mask follow however the wait ended.
        co_await engine::WaitUntil([this] { return !isFingerDowned_ && IsDeleteComplete(); },
                                   token);
    } catch (...) {
    }
    if (auto audio = Rook::Services::ServiceLocator::GetService<AudioService::IAudioService>())
        audio->PlaySound("SFX_Found");
    if (auto vibration =
            Rook::Services::ServiceLocator::GetService<VibrationService::IVibrationService>())
        vibration->PlayLoopDefault();
    handlers_.Reset();
    if (maskSpriteRenderer)
        maskSpriteRenderer->SetEnabled(false);
}

engine::Vec3 SmoothDelete::FingerWorld(const engine::Finger& finger) const {
    // Falls back to the main camera when the card is gone or has no camera set.
    engine::Ref<engine::Camera> cam = scratchCard && scratchCard->mainCamera
                                          ? scratchCard->mainCamera
                                          : engine::Camera::main();
    const engine::Vec3 w =
        cam->ScreenToWorldPoint({finger.screenPosition().x, finger.screenPosition().y, 0.f});
    return {w.x, w.y, 0.f};
}

void SmoothDelete::FingerDownHandler(const engine::Finger& finger) {
    isFingerDowned_ = true;
    if (eraserBrush) {
        eraserBrush->Transform().SetPosition(FingerWorld(finger));
        eraserBrush->SetActive(true);
    }
}

// Moves only the visible brush; nothing here touches the scratch card. The finger's depth is 0, so
// brushHeaderOffset.z serves as the brush's depth itself.
void SmoothDelete::FingerUpdateHandler(const engine::Finger& finger) {
    if (!isFingerDowned_ || !eraserBrush)
        return;
    const engine::Vec3 p = FingerWorld(finger);
    const engine::Vec3 to{p.x + brushHeaderOffset.x, p.y + brushHeaderOffset.y, brushHeaderOffset.z};
    auto& t = eraserBrush->Transform();
    t.SetPosition(MoveTowards(t.position(), to, kBrushSpeed * engine::Time::deltaTime()));
}

void SmoothDelete::FingerUpHandler(const engine::Finger&) {
    // Cleared before anything else so that the wait can succeed at its next test.
    isFingerDowned_ = false;
    if (eraserBrush)
        eraserBrush->SetActive(false);
    // Each stroke has to reach the target by itself: with a target of 0.9, a lift at 0.6 restores
    // the surface, while a lift at 0.95 leaves it for the wait to accept.
    if (!IsDeleteComplete() && scratchCard)
        scratchCard->ResetScratchTexture();
}

void SmoothDelete::Dispose() {
    VisualAction::Dispose();
    handlers_.Reset();
}

// ClearEraseBrush ------------------------------------------------------------------------------

engine::Task<> ClearEraseBrush::OnExecuting(engine::CancellationToken) {
    // Completes at once and does nothing without an eraser. The co_return is what makes this
    // function a coroutine, since it awaits nothing.
    if (eraser)
        eraser->Clear();
    co_return;
}

}  // namespace VisualFlow
