/*
 * Sets an object's z from a height, with one updater driving the components registered with it. A
 * component joins the updater's list in OnEnable and leaves it in OnDisable; in between,
 * LateUpdate calls Tick, which calls Refresh. The list holds the order, and the set of game object
 * ids keeps duplicates out.
 */
#include "framework/util/SortingLayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Rook::Utils {

SortingLayerUpdater::SortingLayerUpdater() { sortingLayers.reserve(50); }

void SortingLayerUpdater::Add(AutoSortingLayer& autoSortingLayer) {
    auto instance = DoesInstanceExist();
    if (!instance) {
        engine::Log::Error("SortingLayerUpdater.Add: no SortingLayerUpdater in the scene");
        return;
    }
    instance->add(autoSortingLayer);
}

void SortingLayerUpdater::Remove(AutoSortingLayer& autoSortingLayer) {
    auto instance = DoesInstanceExist();
    if (!instance) {
        engine::Log::Error("SortingLayerUpdater.Remove: no SortingLayerUpdater in the scene");
        return;
    }
    instance->remove(autoSortingLayer);
}

void SortingLayerUpdater::add(AutoSortingLayer& c) {
    // The set is keyed by game object id, so a repeated Add, or a second component on the same
    // object, leaves the list as it was.
    if (!lookup.insert(c.gameObject().GetInstanceID()).second)
        return;
    sortingLayers.emplace_back(&c);
}

void SortingLayerUpdater::remove(AutoSortingLayer& c) {
    const auto at = std::find_if(sortingLayers.begin(), sortingLayers.end(),
                                 [&](const engine::Ref<AutoSortingLayer>& r) {
                                     return r.unsafe_raw() == &c;
                                 });
    if (at == sortingLayers.end())
        return;
    sortingLayers.erase(at);
    if (engine::GameObject* owner = c.gameObjectOrNull())
        lookup.erase(owner->GetInstanceID());
}

void SortingLayerUpdater::LateUpdate() {
    const double now = engine::Time::time();
    // A tick may disable (and so unregister) an entry: walk a copy of the list.
    const auto entries = sortingLayers;
    for (const auto& entry : entries) {
        // The copy can still hold an entry whose object went away earlier in this pass, hence the
        // test at each step.
        if (entry && entry->gameObjectOrNull() != nullptr)
            entry->Tick(now);
    }
}

void AutoSortingLayer::OnEnable() {
    if (_static) {
        Refresh();
        return;
    }
    if (SortingLayerUpdater::DoesInstanceExist())
        SortingLayerUpdater::Add(*this);
}

void AutoSortingLayer::OnDisable() {
    // Without the instance check, Remove would log an error whenever the updater is gone before
    // this component.
    if (!_static && SortingLayerUpdater::DoesInstanceExist())
        SortingLayerUpdater::Remove(*this);
}

void AutoSortingLayer::Refresh() {
    if (trans == nullptr)
        trans = &transform();
    if (followParrent) {
        engine::Transform* parent = trans->parent();
        followTrans = engine::Ref<engine::Transform>(parent);
    }
    const engine::Vec3 own = trans->position();
    // With nothing to follow, the object's own y counts: y 3 and offsetZ 0.5 give z 2.5, with x
    // and y unchanged.
    const float h = followTrans ? followTrans->position().y : own.y;
    trans->SetPosition(engine::Vec3{own.x, own.y, h - offsetZ});
}

void AutoSortingLayer::Tick(double time) {
    // Every tick refreshes; updatePeriod is kept as designer data only, so a depth never lags a
    // move by a frame.
    lastTimeUpdate = time;
    Refresh();
}

}  // namespace Rook::Utils
