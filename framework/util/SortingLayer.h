#pragma once
// Depth sorting of 2-D objects by their height on screen.
//
// An AutoSortingLayer keeps its object's world z at (y of the followed transform - offsetZ), so
// an object lower on the screen gets a smaller depth. A static one refreshes once when enabled;
// the others register with the scene's SortingLayerUpdater, which ticks them late in every frame
// in order of registration.
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"
#include "framework/util/SingletonComponent.h"

namespace Rook::Utils {

class AutoSortingLayer;

class SortingLayerUpdater : public Rook::Util::SingletonComponent<SortingLayerUpdater> {
  public:
    SortingLayerUpdater();

    // Forward to the instance; no instance: nothing (logged).
    static void Add(AutoSortingLayer& autoSortingLayer);
    static void Remove(AutoSortingLayer& autoSortingLayer);

    std::size_t count() const { return sortingLayers.size(); }

  protected:
    void LateUpdate() override;

  private:
    void add(AutoSortingLayer& c);
    void remove(AutoSortingLayer& c);

    std::vector<engine::Ref<AutoSortingLayer>> sortingLayers;
    std::unordered_set<engine::InstanceId> lookup;

  public:
    TB_REFLECT(SortingLayerUpdater, "Rook.Utils", engine::Behaviour) {}
};

class AutoSortingLayer : public engine::Behaviour {
  public:
    void Refresh();
    void Tick(double time);
    void Follow() { followParrent = true; }

    float OffsetZ() const { return offsetZ; }
    void SetOffsetZ(float value) { offsetZ = value; }
    bool FollowParent() const { return followParrent; }
    void SetFollowParent(bool on) { followParrent = on; }
    void SetStatic(bool on) { _static = on; }
    void SetFollowTransform(engine::Ref<engine::Transform> t) { followTrans = std::move(t); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool _static = false;
    float updatePeriod = 0.1f;
    float offsetZ = 0.f;
    bool followParrent = false;
    engine::Ref<engine::Transform> followTrans;
    engine::Transform* trans = nullptr;
    double lastTimeUpdate = 0;

  public:
    TB_REFLECT(AutoSortingLayer, "Rook.Utils", engine::Behaviour) {
        type.Field("_static", &AutoSortingLayer::_static)
            .Field("updatePeriod", &AutoSortingLayer::updatePeriod)
            .Field("offsetZ", &AutoSortingLayer::offsetZ)
            .Field("followParrent", &AutoSortingLayer::followParrent)
            .Field("followTrans", &AutoSortingLayer::followTrans);
    }
};

}  // namespace Rook::Utils
