#pragma once
// Erase mechanics: rub a mask away (Delete, drawn by a second camera into a texture that keeps
// what the brush touched), scratch a sprite away on a scratch-off surface (SmoothDelete), and
// wipe an eraser's mask (ClearEraseBrush). Both mechanics show a brush graphic that trails the
// finger and drop their finger handlers when they end and in Dispose.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Sprite.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scratch/ScratchCard.h"
#include "engine/ui/RawImage.h"
#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"
#include "levelflow/mechanics/FingerHandlers.h"

namespace VisualFlow {

// The brush graphic that trails the finger.
class EraserBrush : public engine::Behaviour {
  public:
    engine::Transform& Transform() { return transform(); }
    void SetActive(bool active) { gameObject().SetActive(active); }

    TB_REFLECT(EraserBrush, "VisualFlow", engine::Behaviour) {}
};

// On the drawing camera: blends each new picture of the camera over the previous output, so
// what the brush painted stays in the mask until ResetTexture. The renderer calls OnRenderImage
// after the camera has drawn into `source`.
class ClearFlagsImageEffect : public engine::Behaviour, public engine::IImageEffect {
  public:
    static constexpr const char* kShader = "Hidden/ClearFlagsImageEffect";
    float _maxTransparency = 1.f;

    // One material for every instance, made on first use.
    const std::shared_ptr<engine::Material>& material();
    const std::shared_ptr<engine::RenderTexture>& pastFrame() const { return _pastFrame; }
    // _maxTransparency clamped to 0..1, as the material is given it.
    float MaxTransparency() const;

    void ResetTexture();
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

    void Start() override;
    void OnDisable() override;

  private:
    std::shared_ptr<engine::Material> material_;
    std::shared_ptr<engine::RenderTexture> _pastFrame;

    TB_REFLECT(ClearFlagsImageEffect, "VisualFlow", engine::Behaviour) {
        type.Field("_maxTransparency", &ClearFlagsImageEffect::_maxTransparency);
    }
};

// The mask Delete draws into: a second camera that sees the brush area and renders into a
// screen-sized texture shown by an overlay image and a mask quad.
class Eraser : public engine::Behaviour {
  public:
    engine::Ref<ClearFlagsImageEffect> clearFlagsImageEffect;
    engine::Ref<engine::RawImage> overlayImage;
    engine::Ref<engine::Camera> drawingCamera;
    engine::Ref<engine::GameObject> brushAreaRoot;
    engine::Ref<engine::MeshRenderer> maskRenderer;
    engine::Ref<engine::Transform> quadTrans;

    const engine::Ref<engine::Camera>& MaskCamera() const { return drawingCamera; }
    const engine::Ref<engine::Transform>& brushTrans() const { return brushTrans_; }

    void Init();
    void Clear();
    void SetActiveBrush(bool active);
    void SetBrushPosition(engine::Vec3 pos);
    void SetBrushSize(float size);
    void CopyCamera(const engine::Camera& camera);
    void ScaleMask();

  private:
    void NewTarget();
    engine::Ref<engine::Transform> brushTrans_;

    TB_REFLECT(Eraser, "VisualFlow", engine::Behaviour) {
        type.Field("clearFlagsImageEffect", &Eraser::clearFlagsImageEffect)
            .Field("overlayImage", &Eraser::overlayImage)
            .Field("drawingCamera", &Eraser::drawingCamera)
            .Field("brushAreaRoot", &Eraser::brushAreaRoot)
            .Field("maskRenderer", &Eraser::maskRenderer)
            .Field("quadTrans", &Eraser::quadTrans);
    }
};

struct CheckBoundState {
    explicit CheckBoundState(engine::Bounds b) : Bounds(b) {}
    engine::Bounds Bounds;
    bool Done = false;
};

// Rub the mask over every check point, in one stroke or several, without touching a forbidden
// point in the stroke that is lifted last. Check marks stay across strokes and mask wipes; a
// stroke over a forbidden point stops counting from there and cancels `done`. Failures (a
// cancellation included) are logged with their message and stack and the action ends.
class Delete : public VisualAction, public IPathHint, public IMechanic {
  public:
    static constexpr float brushRadius = 1.f;
    static constexpr float kBrushSpeed = 40.f;  // world units per second

    engine::Ref<Eraser> eraser;
    engine::Ref<EraserBrush> eraserBrush;
    engine::Ref<engine::Transform> pointRoot;
    engine::Ref<engine::Transform> wrongPointRoot;
    engine::Vec3 checkBoxSize{0.5f, 0.5f, 1.f};
    engine::Vec3 wrongBoxSize{};
    engine::Vec3 eraseAreaCenterOffset{};
    engine::Vec3 brushHeaderOffset{};
    bool autoClearBrush = false;
    bool clearEraseOnFingerUp = false;

    const std::vector<CheckBoundState>& bounds() const { return bounds_; }
    const std::vector<CheckBoundState>& wrongBounds() const { return wrongBounds_; }
    bool done() const { return done_; }
    bool completeAfterFingerUp() const { return completeAfterFingerUp_; }
    bool overWrongPoint() const { return overWrongPoint_; }
    engine::Vec3 eraseCenter() const { return eraseCenter_; }
    const std::vector<engine::Vec3>& Path() const override { return path_; }

    bool CheckComplete() const;
    static void CreateDetectBoxes(const engine::Transform& root,
                                  std::vector<CheckBoundState>& boundStates, engine::Vec3 boxSize);
    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    engine::Vec3 FingerWorld(const engine::Finger& finger) const;
    void FingerDownHandler(const engine::Finger& finger);
    void FingerUpdateHandler(const engine::Finger& finger);
    void FingerUpHandler(const engine::Finger& finger);

    engine::Ref<engine::Camera> gameCamera_;
    std::vector<CheckBoundState> bounds_;
    std::vector<CheckBoundState> wrongBounds_;
    bool done_ = false;
    bool completeAfterFingerUp_ = false;
    bool fingerDown_ = false;
    bool overWrongPoint_ = false;
    engine::Vec3 brushPos_{};
    engine::Vec3 eraseCenter_{};
    std::vector<engine::Vec3> path_;
    FingerHandlers handlers_;

    TB_REFLECT(Delete, "VisualFlow", VisualAction) {
        type.Field("eraser", &Delete::eraser)
            .Field("eraserBrush", &Delete::eraserBrush)
            .Field("pointRoot", &Delete::pointRoot)
            .Field("wrongPointRoot", &Delete::wrongPointRoot)
            .Field("checkBoxSize", &Delete::checkBoxSize)
            .Field("wrongBoxSize", &Delete::wrongBoxSize)
            .Field("eraseAreaCenterOffset", &Delete::eraseAreaCenterOffset)
            .Field("brushHeaderOffset", &Delete::brushHeaderOffset)
            .Field("autoClearBrush", &Delete::autoClearBrush)
            .Field("clearEraseOnFingerUp", &Delete::clearEraseOnFingerUp);
    }
};

// Scratch `maskSpriteRenderer` away on `scratchCard`: solved when no finger is down and the
// erased share has reached targetDeletePercentage; a stroke lifted short of it is put back.
class SmoothDelete : public VisualAction, public IMechanic, public IPathHint {
  public:
    static constexpr float kBrushSpeed = 50.f;  // world units per second
    static constexpr const char* kMaskShader = "Custom/ScratchMask";
    static constexpr const char* kBrushShader = "Custom/MaskBrush";
    static constexpr const char* kMaskProgressShader = "Custom/ScratchProgress";
    static constexpr const char* kMaskProgressCutOffShader = "Custom/ScratchProgressCutOff";

    engine::Ref<EraserBrush> eraserBrush;
    engine::AssetRef<engine::ObjectTemplate> preBrush;
    engine::Vec3 brushHeaderOffset{};
    engine::Ref<engine::ScratchCard> scratchCard;
    engine::Ref<engine::EraseProgress> eraseProgress;
    engine::Ref<engine::SpriteRenderer> maskSpriteRenderer;
    float targetDeletePercentage = 0.8f;
    engine::AssetRef<engine::Sprite> brushMaskTexture;
    engine::Vec2 eraseTextureScale{1.f, 1.f};
    bool scratchSurfaceSpriteHasAlpha = true;
    std::string maskShader, brushShader, maskProgressShader, maskProgressCutOffShader;

    const std::shared_ptr<engine::Material>& eraserMaterial() const { return eraserMaterial_; }
    bool IsDeleteComplete() const;
    bool isFingerDowned() const { return isFingerDowned_; }
    const std::vector<engine::Vec3>& Path() const override { return path_; }
    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    engine::Vec3 FingerWorld(const engine::Finger& finger) const;
    void FingerDownHandler(const engine::Finger& finger);
    void FingerUpdateHandler(const engine::Finger& finger);
    void FingerUpHandler(const engine::Finger& finger);

    std::shared_ptr<engine::Material> eraserMaterial_;
    bool isFingerDowned_ = false;
    std::vector<engine::Vec3> path_;
    FingerHandlers handlers_;

    TB_REFLECT(SmoothDelete, "VisualFlow", VisualAction) {
        type.Field("eraserBrush", &SmoothDelete::eraserBrush)
            .Field("preBrush", &SmoothDelete::preBrush)
            .Field("brushHeaderOffset", &SmoothDelete::brushHeaderOffset)
            .Field("scratchCard", &SmoothDelete::scratchCard)
            .Field("eraseProgress", &SmoothDelete::eraseProgress)
            .Field("maskSpriteRenderer", &SmoothDelete::maskSpriteRenderer)
            .Field("targetDeletePercentage", &SmoothDelete::targetDeletePercentage)
            .Field("brushMaskTexture", &SmoothDelete::brushMaskTexture)
            .Field("eraseTextureScale", &SmoothDelete::eraseTextureScale)
            .Field("scratchSurfaceSpriteHasAlpha", &SmoothDelete::scratchSurfaceSpriteHasAlpha)
            .Field("maskShader", &SmoothDelete::maskShader)
            .Field("brushShader", &SmoothDelete::brushShader)
            .Field("maskProgressShader", &SmoothDelete::maskProgressShader)
            .Field("maskProgressCutOffShader", &SmoothDelete::maskProgressCutOffShader);
    }
};

class ClearEraseBrush : public VisualAction {
  public:
    engine::Ref<Eraser> eraser;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(ClearEraseBrush, "VisualFlow", VisualAction) {
        type.Field("eraser", &ClearEraseBrush::eraser);
    }
};

}  // namespace VisualFlow
