/*
 * Converts points between world, viewport and screen space for an orthographic view, and keeps the
 * set of woken cameras that main() searches. Conversions between world and screen are composed
 * through viewport space, so the output size enters through pixelRect(), from which aspect() is
 * derived unless it is overridden. Neither result is cached, so a resized screen or target counts
 * from the next call. BaseAwake enters a camera in the list; BaseOnDestroy and the destructor take
 * it out.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/core/SlotList.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// NaN and infinity become 0 as well, so a bad number cannot spread from a stored size into every
// later conversion.
float NonNegative(float v) {
    return std::isfinite(v) && v > 0.f ? v : 0.f;
}
}  // namespace

void Camera::SetOrthographicSize(float size) {
    orthographicSize_ = NonNegative(size);
}

float Camera::aspect() const {
    // 0 stands for "not set", so SetAspect with 0, a negative or a non-finite number also goes
    // back to the derived ratio.
    if (aspectOverride_ > 0.f)
        return aspectOverride_;
    Rect p = pixelRect();
    return p.height > 0.f ? p.width / p.height : 1.f;
}

void Camera::SetAspect(float aspect) {
    aspectOverride_ = NonNegative(aspect);
}

void Camera::SetRect(Rect r) {
    // Only the sizes are clamped; x and y are kept as given, so the rectangle may lie partly off
    // the output.
    r.width = NonNegative(r.width);
    r.height = NonNegative(r.height);
    rect_ = r;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> t) {
    // The key is copied out first because the next line moves `t` away.
    std::string address = t ? t->key() : std::string();
    target_ = AssetRef<RenderTexture>(std::move(address), std::move(t));
}

void Camera::CopyFrom(const Camera& other) {
    // wokenSlot_ is left out on purpose of the list: it is this camera's own place among the woken
    // cameras, not a setting.
    orthographicSize_ = other.orthographicSize_;
    aspectOverride_ = other.aspectOverride_;
    rect_ = other.rect_;
    near_ = other.near_;
    far_ = other.far_;
    depth_ = other.depth_;
    clearFlags_ = other.clearFlags_;
    backgroundColor_ = other.backgroundColor_;
    cullingMask_ = other.cullingMask_;
    target_ = other.target_;
}

Rect Camera::pixelRect() const {
    const RenderTexture* target = target_.get();
    const auto w = static_cast<float>(target ? target->width() : Screen::width());
    const auto h = static_cast<float>(target ? target->height() : Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const float halfH = orthographicSize_;
    const float halfW = orthographicSize_ * aspect();
    // With size 5 and aspect 2, viewport (1, 0.5, 10) becomes local (10, 0, 10).
    const Vec3 local{(v.x * 2.f - 1.f) * halfW, (v.y * 2.f - 1.f) * halfH, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    // Takes off the position before the rotation, the reverse of the order in
    // ViewportToWorldPoint.
    const Vec3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    const float halfH = orthographicSize_;
    const float halfW = orthographicSize_ * aspect();
    // A camera of size 0 sees one point: everything maps to the centre of the viewport.
    const float vx = halfW > 0.f ? local.x / (2.f * halfW) + 0.5f : 0.5f;
    const float vy = halfH > 0.f ? local.y / (2.f * halfH) + 0.5f : 0.5f;
    return {vx, vy, local.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const Rect p = pixelRect();
    // An empty rectangle gives 0 instead of a division by zero.
    const float vx = p.width > 0.f ? (s.x - p.x) / p.width : 0.f;
    const float vy = p.height > 0.f ? (s.y - p.y) / p.height : 0.f;
    return {vx, vy, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    // The caller's z is replaced, so it has no effect on the ray.
    viewport.z = near_;
    return Ray(ViewportToWorldPoint(viewport), transform().rotation() * Vec3{0.f, 0.f, 1.f});
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

namespace {
SlotList<Camera>& WokenCameras() {
    static SlotList<Camera> list;
    return list;
}

// Of two cameras (the first may be none), the one a walk of the scenes meets first.
Camera* Earlier(Camera* known, Camera* other) {
    if (known == nullptr)
        return other;
    return HierarchyKey::Of(*other) < HierarchyKey::Of(*known) ? other : known;
}
}  // namespace

Camera::~Camera() {
    // Covers a camera that dies without BaseOnDestroy having run, whose pointer would otherwise
    // stay in the list.
    WokenCameras().Leave(*this, wokenSlot_);
}

void Camera::BaseAwake() {
    WokenCameras().Join(*this, wokenSlot_);
}

void Camera::BaseOnDestroy() {
    WokenCameras().Leave(*this, wokenSlot_);
}

const std::vector<Camera*>& Camera::Woken() {
    return WokenCameras().items();
}

Ref<Camera> Camera::main() {
    // Usually one or two cameras: the scene order is only worked out between candidates.
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Camera* c : Woken()) {
        if (!c->isActiveAndEnabled() || !HierarchyKey::InScenes(c->gameObject()))
            continue;
        // Once a tagged camera is known, untagged ones are no longer compared, and a `first` found
        // before it is ignored at the end.
        if (c->gameObject().CompareTag("MainCamera"))
            tagged = Earlier(tagged, c);
        else if (tagged == nullptr)
            first = Earlier(first, c);
    }
    return Ref<Camera>(tagged != nullptr ? tagged : first);
}

}  // namespace engine
