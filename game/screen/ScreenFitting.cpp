/*
 * Turns the screen's pixel size into a small whole-number ratio and uses it to size the
 * orthographic camera and the canvas. The ratio components write one field of the CameraFit beside
 * them and then make it recompute, which refreshes its extents and nine anchor points. The latest
 * CameraFit to awake is shared through one static pointer, and CameraAnchor waits for that pointer
 * before it takes a point as its own position. The points are snapshots, so a recompute does not
 * move objects already placed.
 */
#include "game/screen/ScreenFitting.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Game {

using engine::Log;
using engine::Vec3;

namespace {

// Halves to even, as the game's ratios expect.
double RoundEven(double v) {
    return std::nearbyint(v);  // the default rounding mode rounds halves to even
}
// Keeps two decimals: 1.125 becomes 112.5, the tie goes to 112, and the result is 1.12.
double RoundEven2(double v) {
    return RoundEven(v * 100.0) / 100.0;
}

// Beyond this the ratio is taken as found: no real screen needs it, and it keeps the search
// finite for any float.
constexpr int kMaxDenominator = 10000;

std::pair<int, int> ScreenRatio() {
    return AspectRatio::GetAspectRatio(engine::Screen::width(), engine::Screen::height());
}

// Returned by reference so that CameraFit's Awake and OnDestroy can write it. The pointer owns
// nothing and is null while no fit is registered.
CameraFit*& LastFit() {
    static CameraFit* fit = nullptr;
    return fit;
}

}  // namespace

std::pair<int, int> AspectRatio::GetAspectRatio(int x, int y, bool debug) {
    return GetAspectRatio(engine::Vec2(static_cast<float>(x), static_cast<float>(y)), debug);
}

std::pair<int, int> AspectRatio::GetAspectRatio(engine::Vec2 size, bool debug) {
    // The negated comparisons refuse NaN as well, because NaN > 0 is false; the finite checks
    // refuse infinity.
    if (!(size.x > 0.f) || !(size.y > 0.f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        const std::string message =
            fmt::format("GetAspectRatio: a screen of {} x {} has no ratio", size.x, size.y);
        Log::Error(message);
        throw ScreenSizeException(message);
    }
    const float r = size.x / size.y;
    int n = 1;
    double value = 0.0;
    // For 1080 x 1920, r is 0.5625: n = 1 gives 0.56 against 1, n = 2 gives 1.12 against 1, and so
    // on until n = 16 gives 9 both ways, hence 9:16. Comparing at two decimals also absorbs the
    // float error in r * n.
    for (; n <= kMaxDenominator; ++n) {
        const double rn = static_cast<double>(r * static_cast<float>(n));
        value = RoundEven2(rn);
        if (value == RoundEven(rn))
            break;
    }
    // Without a break the loop leaves n one past the limit while value belongs to the limit
    // itself; this makes the pair agree again.
    if (n > kMaxDenominator)
        n = kMaxDenominator;
    // An extremely wide size can give a value beyond int, and converting that would be undefined,
    // so it is capped first.
    const double whole = std::min(value, static_cast<double>(std::numeric_limits<int>::max()));
    const int width = static_cast<int>(whole);
    if (debug) {
        Log::Info(fmt::format("Aspect ratio is {}:{} (Resolution: {}x{})", width, n, size.x,
                              size.y));
    }
    return {width, n};
}

// ---- CameraFit -------------------------------------------------------------------------------

CameraFit* CameraFit::Instance() {
    return LastFit();
}

// Registers this fit in place of an earlier one and records the size and position that ResetCamera
// goes back to. A UnitsSize written after this point is therefore not the one restored.
void CameraFit::Awake() {
    camera = GetComponent<engine::Camera>();
    LastFit() = this;
    startSzie = UnitsSize;
    startPos = transform().position();
    if (computeOnAwake)
        ComputeResolution();
}

void CameraFit::OnDestroy() {
    // An older fit destroyed after a newer one has registered must not clear the newer one's
    // entry.
    if (LastFit() == this)
        LastFit() = nullptr;
}

void CameraFit::ComputeResolution() {
    // Lets the method work even when a neighbouring component calls it before this Awake has run.
    if (!camera)
        camera = GetComponent<engine::Camera>();
    if (!camera) {
        Log::Error("CameraFit: no camera on " + gameObject().name());
        return;
    }
    // The camera takes half the visible height, so a wanted width is first divided by the aspect.
    // Landscape with 10 units and aspect 2 gives s = 5, an orthographic size of 2.5, a height of 5
    // and a width of 10.
    float s = UnitsSize + offsetUnit;
    if (constraint == Constraint::Landscape)
        s /= camera->aspect();
    camera->SetOrthographicSize(s / 2.f);
    _height = 2.f * camera->orthographicSize();
    _width = _height * camera->aspect();
    // The rectangle is centred on the object's position, ignores rotation and lies at z = 0
    // whatever the camera's own z is.
    const Vec3 c = transform().position();
    const float l = c.x - _width / 2.f, m = c.x, r = c.x + _width / 2.f;
    const float b = c.y - _height / 2.f, mid = c.y, t = c.y + _height / 2.f;
    _bl = {l, b, 0.f};
    _bc = {m, b, 0.f};
    _br = {r, b, 0.f};
    _ml = {l, mid, 0.f};
    _mc = {m, mid, 0.f};
    _mr = {r, mid, 0.f};
    _tl = {l, t, 0.f};
    _tc = {m, t, 0.f};
    _tr = {r, t, 0.f};
}

// The position goes back before the recompute because the anchor points are measured from it.
// offsetUnit keeps its current value.
void CameraFit::ResetCamera() {
    UnitsSize = startSzie;
    transform().SetPosition(startPos);
    ComputeResolution();
}

// ---- CameraAnchor ----------------------------------------------------------------------------

void CameraAnchor::Start() {
    updateAnchorRoutine = StartCoroutine(UpdateAnchorAsync());
}

engine::Routine CameraAnchor::UpdateAnchorAsync() {
    int frames = 0;
    // A fit that is already registered skips the loop, so the anchor is placed without waiting for
    // the end of a frame.
    while (CameraFit::Instance() == nullptr) {
        ++frames;
        co_yield engine::WaitForEndOfFrame();
    }
    if (frames > 0) {
        Log::Info(fmt::format(
            "CameraAnchor found CameraFit instance after waiting {0} frame(s). You might want to "
            "check that CameraFit has an earlie execution order.",
            frames));
    }
    UpdateAnchor();
    updateAnchorRoutine = {};
}

// Can be called again after the fit has recomputed, to move the object to the new point; without a
// fit the object stays where it is.
void CameraAnchor::UpdateAnchor() {
    const CameraFit* fit = CameraFit::Instance();
    if (fit == nullptr)
        return;
    Vec3 anchor;
    switch (anchorType) {
        case AnchorType::BottomLeft: anchor = fit->BottomLeft(); break;
        case AnchorType::BottomCenter: anchor = fit->BottomCenter(); break;
        case AnchorType::BottomRight: anchor = fit->BottomRight(); break;
        case AnchorType::MiddleLeft: anchor = fit->MiddleLeft(); break;
        case AnchorType::MiddleCenter: anchor = fit->MiddleCenter(); break;
        case AnchorType::MiddleRight: anchor = fit->MiddleRight(); break;
        case AnchorType::TopLeft: anchor = fit->TopLeft(); break;
        case AnchorType::TopCenter: anchor = fit->TopCenter(); break;
        case AnchorType::TopRight: anchor = fit->TopRight(); break;
    }
    SetAnchor(anchor);
}

void CameraAnchor::SetAnchor(Vec3 anchor) {
    const Vec3 target = anchor + anchorOffset;
    const Vec3 now = transform().position();
    // An exact match skips the write, so writes_ counts only real changes of position.
    if (now.x == target.x && now.y == target.y && now.z == target.z)
        return;
    transform().SetPosition(target);
    ++writes_;
}

// ---- Ratio components ------------------------------------------------------------------------

float CameraRatioOffset::Select(std::pair<int, int> ratio, float offset21_9, float offset18_9,
                                float offset16_9, float offset4_3) {
    const auto [x, y] = ratio;
    if ((x == 3 && y == 4) || (x == 4 && y == 3))
        return offset4_3;
    // Must come before the test for more than 2: 21/9 is about 2.33 and would otherwise take
    // offset18_9. That later test also catches ratios such as 13:6, about 2.17.
    if (x == 21 && y == 9)
        return offset21_9;
    if ((x == 18 && y == 9) || static_cast<float>(x) / static_cast<float>(y) > 2.f)
        return offset18_9;
    if (x == 16 && y == 9)
        return offset16_9;
    return 0.f;
}

void CameraRatioOffset::Awake() {
    auto fit = GetComponent<CameraFit>();
    if (!fit)
        return;
    // The offset must be in place before the recompute that reads it. CameraUnitAspectRatio writes
    // the other term of the same sum, so whichever of the two runs last, the final size includes
    // both.
    fit->offsetUnit = Select(ScreenRatio(), offset21_9, offset18_9, offset16_9, offset4_3);
    fit->ComputeResolution();
}

// Works on the reduced pair: 1080 x 2400 reduces to 9:20 and takes size20_9, while 1080 x 2340
// reduces to 6:13, matches no case and takes sizeDefault.
float CameraUnitAspectRatio::Select(std::pair<int, int> ratio) const {
    const auto [x, y] = ratio;
    if ((x == 3 && y == 4) || (x == 4 && y == 3))
        return size4_3;
    if (x == 9 && y == 21)
        return size21_9;
    if ((x == 9 && y == 18) || static_cast<float>(x) / static_cast<float>(y) > 2.f)
        return size18_9;
    if (x == 9 && y == 16)
        return size16_9;
    if (x == 9 && y == 20)
        return size20_9;
    return sizeDefault;
}

void CameraUnitAspectRatio::Awake() {
    auto fit = GetComponent<CameraFit>();
    if (!fit)
        return;
    fit->UnitsSize = Select(ScreenRatio());
    fit->ComputeResolution();
}

engine::Vec2 CanvasAutoRatio::Select(std::pair<int, int> ratio) {
    if (ratio == std::pair{3, 4})
        return {1536.f, 2048.f};
    if (ratio == std::pair{4, 3})
        return {2048.f, 1536.f};
    return {1080.f, 1920.f};
}

void CanvasAutoRatio::Awake() {
    if (auto scaler = GetComponent<engine::CanvasScaler>())
        scaler->SetReferenceResolution(Select(ScreenRatio()));
}

// ---- Self-removing objects -------------------------------------------------------------------

void ParticleAutoDestruct::Update() {
    // With a duration of 1 and steps of 0.4 the counter reads 0.4, 0.8, 1.2, so the third update
    // removes the object. Unscaled time keeps counting while the game's time scale is 0.
    _counter += _unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (_duration > _counter)
        return;
    // Cleared before the object is handed back, so a pooled instance starts its next use from
    // zero.
    _counter = 0.f;
    auto self = engine::Ref<engine::GameObject>(&gameObject());
    if (auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>())
        pools->Despawn(self);
    else
        engine::Object::Destroy(&gameObject());
}

// Takes the maximum, not the sum: systems of 0.5, 2 and 1 seconds give 2. The result replaces the
// designer's _duration.
void ParticleAutoDestruct::CalculateDuration() {
    const auto systems = GetComponentsInChildren<engine::ParticleSystem>(true);
    if (systems.empty())
        return;  // nothing to measure: the designer's duration stays
    float longest = systems.front()->duration;
    for (const auto& system : systems)
        longest = std::max(longest, system->duration);
    _duration = longest;
}

void AutoDestroy::Start() {
    engine::DOScale(transform(), 0.f, 0.1f).SetDelay(delayTime);
    gameObject().SetActive(false);
}

}  // namespace Game
