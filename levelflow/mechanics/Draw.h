#pragma once
// Draw: trace one continuous stroke through every hidden check point.
//
// While a finger is down a pencil copy follows it 0.8 world units above the finger and a black
// line (the line renderer on the action's own object, points appended at run time) grows along
// the pencil's tip. The pen point of each finger update marks the check boxes that contain it
// (the segments between updates are not tested). A lift after a stroke that marked every box
// solves the mechanic; any other lift wipes the line and the marks, and the player tries again.
//
// The pencil is a copy of the resource "Draw_Pencil" made when the action initialises (off
// screen, switched off) and handed to the pool service when an execution ends. It is handled
// only while it exists, and an execution that finds it gone makes a new one, so a Draw can be
// executed again. A cancellation ends the executing step quietly after the clean-up; Dispose
// drops the finger handlers and the pencil.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"
#include "levelflow/mechanics/FingerHandlers.h"

namespace VisualFlow {

class Draw : public VisualAction, public IPathHint, public IMechanic {
  public:
    struct CheckBoundState {
        explicit CheckBoundState(engine::Bounds b) : Bounds(b) {}
        const engine::Bounds Bounds;
        bool Done = false;
    };

    static constexpr engine::Color LineColor{0.f, 0.f, 0.f, 1.f};
    static constexpr engine::Vec2 PenOffset{0.f, 0.8f};
    static constexpr const char* kPencilResource = "Draw_Pencil";

    float lineWidth = 0.1f;
    engine::Vec3 checkBoxSize{0.5f, 0.5f, 0.5f};
    engine::Ref<engine::Transform> pointRoot;

    const std::vector<engine::Vec2>& points() const { return points_; }
    const std::vector<CheckBoundState>& bounds() const { return bounds_; }
    const engine::Ref<engine::LineRenderer>& lineRenderer() const { return lineRenderer_; }
    const engine::Ref<engine::Transform>& pencilTrans() const { return pencilTrans_; }
    bool done() const { return done_; }
    bool completeAfterFingerUp() const { return completeAfterFingerUp_; }
    bool fingerDown() const { return fingerDown_; }

    const std::vector<engine::Vec3>& Path() const override { return path_; }

    engine::Ref<engine::LineRenderer> CreateLineRenderer(float width);
    void CreateDetectBoxes();
    void DrawLine(engine::Vec2 fingerPos);
    bool CheckComplete() const;
    void CleanUpLine();

    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    void FingerDownHandler(const engine::Finger& finger);
    void FingerUpdateHandler(const engine::Finger& finger);
    void FingerUpHandler(const engine::Finger& finger);
    void MakePencil();
    void SetPencilActive(bool on);
    void DespawnPencil();

    std::vector<engine::Vec2> points_;
    std::vector<CheckBoundState> bounds_;
    engine::Ref<engine::LineRenderer> lineRenderer_;
    engine::Ref<engine::Camera> renderCamera_;
    bool done_ = false;
    bool completeAfterFingerUp_ = false;
    bool fingerDown_ = false;
    engine::Ref<engine::Transform> pencilTrans_;
    std::vector<engine::Vec3> path_;
    FingerHandlers handlers_;

    TB_REFLECT(Draw, "VisualFlow", VisualAction) {
        type.Field("lineWidth", &Draw::lineWidth)
            .Field("checkBoxSize", &Draw::checkBoxSize)
            .Field("pointRoot", &Draw::pointRoot);
    }
};

}  // namespace VisualFlow
