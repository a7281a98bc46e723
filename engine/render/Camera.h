#pragma once
// Camera: an orthographic view of the scene through its object's transform.
//
// Conventions, shared by every conversion below:
// - Screen points are pixels with the origin at the bottom-left of the screen, x to the right,
//   y up; their z is a distance in world units in front of the camera.
// - Viewport points are the same with x and y normalised to the camera's viewport rectangle
//   (0,0 bottom-left, 1,1 top-right).
// - The camera looks along its transform's forward axis (local +z) with local +y up; its scale
//   plays no part. It shows orthographicSize world units above and below its centre and
//   orthographicSize * aspect to either side.
// - The screen size comes from engine::Screen; the viewport rectangle (normalised, default the
//   whole screen) picks the part of the screen the camera draws to.
#include <memory>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// What a camera does to its picture before it draws: fill it with the background colour
// (SolidColor; Skybox is drawn the same way here), or keep what is there (Depth and Nothing,
// "don't clear": a camera drawing over another, or a texture that builds up frame by frame).
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
TB_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing);

class Camera : public Behaviour {
  public:
    Camera() = default;
    ~Camera() override;

    // Half of the visible height in world units (default 5). Values below 0 are taken as 0.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);

    // Width / height of the camera's pixel rectangle, unless set explicitly with SetAspect
    // (a render target of another shape); ResetAspect goes back to the screen's.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspectOverride_ = 0.f; }

    // The normalised viewport rectangle (default 0, 0, 1, 1); sizes below 0 are taken as 0.
    Rect rect() const { return rect_; }
    void SetRect(Rect r);
    // The viewport rectangle in screen pixels.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }

    // Distances of the clipping planes in front of the camera; rays start on the near plane.
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // The ray through a screen point: from the near plane along the camera's forward axis.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera on an active object (scene order, depth-first), else none. Looked up among the
    // cameras that have woken (kept by the cameras themselves), not by walking the scenes.
    static Ref<Camera> main();
    // Every camera that has woken and is not destroyed, in no particular order.
    static const std::vector<Camera*>& Woken();

    // Cameras draw in rising depth (equal depths in scene order); later ones draw over.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    // Object layers (bits of GameObject::layer) the camera sees; all by default.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool Sees(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask_) >> layer) & 1u);
    }
    // The texture the camera draws into instead of the screen (none: the screen). With a
    // target, the pixel rectangle and the aspect come from the texture's size.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_.asset(); }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t);
    // Takes every setting of `other` (size, viewport, clipping, depth, clear flags, colour,
    // culling mask, target), but not its transform.
    void CopyFrom(const Camera& other);

  protected:
    void BaseAwake() final;
    void BaseOnDestroy() final;

  private:
    int wokenSlot_ = -1;
    float orthographicSize_ = 5.f;
    float aspectOverride_ = 0.f;  // > 0 when set explicitly
    Rect rect_{0.f, 0.f, 1.f, 1.f};
    float near_ = 0.3f;
    float far_ = 1000.f;
    float depth_ = 0.f;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.f};
    int cullingMask_ = -1;
    AssetRef<RenderTexture> target_;

    TB_REFLECT(Camera, "engine", Behaviour) {
        type.Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize)
            .Property("rect", &Camera::rect, &Camera::SetRect)
            .Field("nearClipPlane", &Camera::near_)
            .Field("farClipPlane", &Camera::far_)
            .Field("depth", &Camera::depth_)
            .Field("clearFlags", &Camera::clearFlags_)
            .Field("backgroundColor", &Camera::backgroundColor_)
            .Field("cullingMask", &Camera::cullingMask_)
            .Field("targetTexture", &Camera::target_);
    }
};

}  // namespace engine
