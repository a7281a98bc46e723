#pragma once
// Fitting the 2-D camera and the interface canvas to the screen's ratio, and small helpers of
// the game outside the screens: self-removing level objects and a utility component. The fitting components act once, when their object is created or starts;
// the values they choose from are designer data of the scenes.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Exception.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Camera.h"

namespace Game {

// A screen size that has no ratio (a width or height of 0 or less).
class ScreenSizeException : public engine::ArgumentException {
  public:
    using engine::ArgumentException::ArgumentException;
};

struct AspectRatio {
    // The reduced ratio (width part, height part) of x : y: for r = x / y the first n = 1, 2,
    // ... for which r * n rounded to two decimals equals r * n rounded to a whole number (halves
    // to even); the result is (that value, n). 1080 x 1920 gives 9:16, 1080 x 2160 gives 1:2.
    // A width or height of 0 or less is refused with ScreenSizeException (it has no ratio).
    static std::pair<int, int> GetAspectRatio(int x, int y, bool debug = false);
    static std::pair<int, int> GetAspectRatio(engine::Vec2 size, bool debug = false);
};

enum class Constraint { Landscape = 0, Portrait = 1 };
TB_ENUM(Constraint, Landscape, Portrait);

// On the camera: the visible height (Portrait) or width (Landscape) becomes UnitsSize +
// offsetUnit world units; the nine anchor points of the visible rectangle follow.
class CameraFit : public engine::Behaviour {
  public:
    static CameraFit* Instance();

    void ComputeResolution();
    void ResetCamera();

    float Width() const { return _width; }
    float Height() const { return _height; }
    engine::Vec3 BottomLeft() const { return _bl; }
    engine::Vec3 BottomCenter() const { return _bc; }
    engine::Vec3 BottomRight() const { return _br; }
    engine::Vec3 MiddleLeft() const { return _ml; }
    engine::Vec3 MiddleCenter() const { return _mc; }
    engine::Vec3 MiddleRight() const { return _mr; }
    engine::Vec3 TopLeft() const { return _tl; }
    engine::Vec3 TopCenter() const { return _tc; }
    engine::Vec3 TopRight() const { return _tr; }

    float UnitsSize = 1.f;
    Constraint constraint = Constraint::Portrait;
    bool computeOnAwake = true;
    float offsetUnit = 0.f;
    engine::Color wireColor = engine::Color::white();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Camera> camera;
    float startSzie = 1.f;
    engine::Vec3 startPos{};
    float _width = 0.f, _height = 0.f;
    engine::Vec3 _bl, _bc, _br, _ml, _mc, _mr, _tl, _tc, _tr;

    TB_REFLECT(CameraFit, "Game", engine::Behaviour) {
        type.Field("UnitsSize", &CameraFit::UnitsSize)
            .Field("constraint", &CameraFit::constraint)
            .Field("computeOnAwake", &CameraFit::computeOnAwake)
            .Field("offsetUnit", &CameraFit::offsetUnit)
            .Field("wireColor", &CameraFit::wireColor);
    }
};

enum class AnchorType {
    BottomLeft = 0,
    BottomCenter = 1,
    BottomRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8,
};
TB_ENUM(AnchorType, BottomLeft, BottomCenter, BottomRight, MiddleLeft, MiddleCenter, MiddleRight,
        TopLeft, TopCenter, TopRight);

// Places its object at an anchor point of the camera fit (plus an offset), once the fit exists.
class CameraAnchor : public engine::Behaviour {
  public:
    void UpdateAnchor();
    void SetAnchor(engine::Vec3 anchor);
    // How many times SetAnchor wrote the position (diagnostics, tests).
    int PositionWrites() const { return writes_; }

    AnchorType anchorType = AnchorType::MiddleCenter;
    engine::Vec3 anchorOffset{};

  protected:
    void Start() override;

  private:
    engine::Routine UpdateAnchorAsync();
    engine::Coroutine updateAnchorRoutine;
    int writes_ = 0;

    TB_REFLECT(CameraAnchor, "Game", engine::Behaviour) {
        type.Field("anchorType", &CameraAnchor::anchorType)
            .Field("anchorOffset", &CameraAnchor::anchorOffset);
    }
};

// Beside a CameraFit: its offsetUnit by the screen's ratio.
class CameraRatioOffset : public engine::Behaviour {
  public:
    static float Select(std::pair<int, int> ratio, float offset21_9, float offset18_9,
                        float offset16_9, float offset4_3);

    float offset21_9 = 0.f, offset18_9 = 0.f, offset16_9 = 0.f, offset4_3 = 0.f;

  protected:
    void Awake() override;

    TB_REFLECT(CameraRatioOffset, "Game", engine::Behaviour) {
        type.Field("offset21_9", &CameraRatioOffset::offset21_9)
            .Field("offset18_9", &CameraRatioOffset::offset18_9)
            .Field("offset16_9", &CameraRatioOffset::offset16_9)
            .Field("offset4_3", &CameraRatioOffset::offset4_3);
    }
};

// Beside a CameraFit: its UnitsSize by the screen's ratio.
class CameraUnitAspectRatio : public engine::Behaviour {
  public:
    float Select(std::pair<int, int> ratio) const;

    float sizeDefault = 0.f, size21_9 = 0.f, size20_9 = 0.f, size18_9 = 0.f, size16_9 = 0.f,
          size4_3 = 0.f;

  protected:
    void Awake() override;

    TB_REFLECT(CameraUnitAspectRatio, "Game", engine::Behaviour) {
        type.Field("sizeDefault", &CameraUnitAspectRatio::sizeDefault)
            .Field("size21_9", &CameraUnitAspectRatio::size21_9)
            .Field("size20_9", &CameraUnitAspectRatio::size20_9)
            .Field("size18_9", &CameraUnitAspectRatio::size18_9)
            .Field("size16_9", &CameraUnitAspectRatio::size16_9)
            .Field("size4_3", &CameraUnitAspectRatio::size4_3);
    }
};

// Beside a canvas scaler: 1536 x 2048 for 3:4, 2048 x 1536 for 4:3, else 1080 x 1920.
class CanvasAutoRatio : public engine::Behaviour {
  public:
    static engine::Vec2 Select(std::pair<int, int> ratio);

  protected:
    void Awake() override;

    TB_REFLECT(CanvasAutoRatio, "Game", engine::Behaviour) {}
};

// Returns its particle effect to the pool after `_duration` seconds.
class ParticleAutoDestruct : public engine::Behaviour {
  public:
    // The longest main duration of the particle systems on the object and its children; an
    // object without any keeps the designer's duration.
    void CalculateDuration();
    float Duration() const { return _duration; }

    float _duration = 1.f;
    bool _unscaledTime = false;

  protected:
    void Update() override;
    void OnDisable() override { _counter = 0.f; }

  private:
    float _counter = 0.f;

    TB_REFLECT(ParticleAutoDestruct, "Game", engine::Behaviour) {
        type.Field("_duration", &ParticleAutoDestruct::_duration)
            .Field("_unscaledTime", &ParticleAutoDestruct::_unscaledTime);
    }
};

// Deactivates its object at start and scales it to 0 over 0.1 s after `delayTime` seconds.
class AutoDestroy : public engine::Behaviour {
  public:
    float delayTime = 0.f;

  protected:
    void Start() override;

    TB_REFLECT(AutoDestroy, "Game", engine::Behaviour) {
        type.Field("delayTime", &AutoDestroy::delayTime);
    }
};

// A component with nothing to do (kept for the scenes that carry it).
class CountBtn : public engine::Behaviour {
    TB_REFLECT(CountBtn, "Game", engine::Behaviour) {}
};

}  // namespace Game
