/*
 * Turns finger events into a growing line and a set of box marks, and ends the executing step
 * through a flag. OnExecuting prepares the line, the boxes and the pencil before it adds the
 * handlers, because the update handler uses the line renderer without testing it. The handlers and
 * the wait meet only in fields: an update sets done_ once CheckComplete holds, the lift turns that
 * into completeAfterFingerUp_, and the wait polls the latter.
 */
#include "levelflow/mechanics/Draw.h"

#include <exception>

#include "engine/async/FrameWaits.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Material.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace VisualFlow {

engine::Task<> Draw::OnInitializing() {
    co_await VisualAction::OnInitializing();
    renderCamera_ = engine::Camera::main();
    lineRenderer_ = GetComponent<engine::LineRenderer>();
    path_.clear();
    // These world positions are read once, at initialisation, while CreateDetectBoxes reads the
    // same children again at execution; points moved in between would part the hint from the
    // boxes.
    if (pointRoot) {
        for (int i = 0; i < pointRoot->childCount(); ++i)
            path_.push_back(pointRoot->GetChild(i).position());
    }
    MakePencil();
}

// A missing template is logged and leaves pencilTrans_ empty, which the other pencil methods
// accept, so drawing goes on without a visible pencil.
void Draw::MakePencil() {
    auto pencil = engine::Resources::Load<engine::ObjectTemplate>(kPencilResource);
    if (!pencil) {
        engine::Log::ErrorFormat("Draw {}: no pencil template \"{}\"", gameObject().name(),
                                 kPencilResource);
        return;
    }
    auto copy = engine::Instantiate(*pencil, {-1000.f, 0.f, 0.f}, engine::Quaternion{});
    pencilTrans_ = engine::Ref<engine::Transform>(&copy->transform());
    copy->SetActive(false);
}

void Draw::SetPencilActive(bool on) {
    if (pencilTrans_)
        pencilTrans_->gameObject().SetActive(on);
}

void Draw::DespawnPencil() {
    if (!pencilTrans_)
        return;
    // The object is taken from the transform before the member is cleared; clearing it makes a
    // second call, such as Dispose after an execution, do nothing.
    auto go = pencilTrans_->gameObjectRef();
    pencilTrans_ = {};
    if (auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>())
        pools->Despawn(go);
    else
        engine::Object::Destroy(go.get());
}

engine::Ref<engine::LineRenderer> Draw::CreateLineRenderer(float width) {
    points_.clear();
    points_.reserve(20);
    auto line = GetComponent<engine::LineRenderer>();
    line->SetPositionCount(0);
    line->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Sprites/Default")));
    line->SetStartColor(LineColor);
    line->SetEndColor(LineColor);
    line->SetStartWidth(width);
    line->SetEndWidth(width);
    // The points are world coordinates, so the line must not follow the transform of the action's
    // object.
    line->SetUseWorldSpace(true);
    line->SetSortingLayerName("Line");
    line->SetSortingOrder(0);
    return line;
}

void Draw::CreateDetectBoxes() {
    bounds_.clear();
    if (!pointRoot)
        return;
    for (int i = 0; i < pointRoot->childCount(); ++i)
        bounds_.emplace_back(engine::Bounds(pointRoot->GetChild(i).position(), checkBoxSize));
}

void Draw::DrawLine(engine::Vec2 fingerPos) {
    points_.push_back(fingerPos);
    // The count includes the new point, so it sits at count - 1: the third point gives count 3 and
    // goes to index 2.
    const int count = static_cast<int>(points_.size());
    lineRenderer_->SetPositionCount(count);
    lineRenderer_->SetPosition(count - 1, {fingerPos.x, fingerPos.y, 0.f});
}

bool Draw::CheckComplete() const {
    // With no boxes this is true, so the first update of a stroke already sets done_.
    for (const auto& box : bounds_)
        if (!box.Done)
            return false;
    return true;
}

void Draw::CleanUpLine() {
    if (lineRenderer_)
        lineRenderer_->SetPositionCount(0);
    points_.clear();
    for (auto& box : bounds_)
        box.Done = false;
}

engine::Task<> Draw::OnExecuting(engine::CancellationToken token) {
    lineRenderer_ = CreateLineRenderer(lineWidth);
    CreateDetectBoxes();
    if (!pencilTrans_)
        MakePencil();  // an earlier execution handed it back
    handlers_.OnFingers(this, &Draw::FingerDownHandler, &Draw::FingerUpdateHandler,
                        &Draw::FingerUpHandler);
    // The failure is kept and thrown again only after the handlers and the pencil are gone.
    std::exception_ptr failure;
    try {
        co_await engine::WaitUntil([this] { return completeAfterFingerUp_; }, token);
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        failure = std::current_exception();
    }
    handlers_.Reset();
    DespawnPencil();
    if (failure)
        std::rethrow_exception(failure);
}

void Draw::FingerDownHandler(const engine::Finger&) {
    fingerDown_ = true;
}

void Draw::FingerUpdateHandler(const engine::Finger& finger) {
    if (!fingerDown_)
        return;
    const engine::Vec3 world = renderCamera_->ScreenToWorldPoint(
        {finger.screenPosition().x, finger.screenPosition().y, 0.f});
    // A finger at world (1, 2) gives the pen point (1, 2.8); line, pencil and box test share it.
    const engine::Vec2 pen{world.x + PenOffset.x, world.y + PenOffset.y};
    if (pencilTrans_) {
        pencilTrans_->SetPosition({pen.x, pen.y, 0.f});
        SetPencilActive(true);
    }
    DrawLine(pen);
    for (auto& box : bounds_) {
        if (!box.Done)
            box.Done = box.Bounds.Contains({pen.x, pen.y, 0.f});
    }
    if (!done_)
        done_ = CheckComplete();
}

void Draw::FingerUpHandler(const engine::Finger&) {
    fingerDown_ = false;
    SetPencilActive(false);
    // Marks are wiped below, so the result is read from done_, which CleanUpLine leaves alone.
    if (done_)
        completeAfterFingerUp_ = true;
    CleanUpLine();
}

void Draw::Dispose() {
    VisualAction::Dispose();
    handlers_.Reset();
    DespawnPencil();
}

}  // namespace VisualFlow
