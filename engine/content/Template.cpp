/*
 * Copies object trees in two passes. CopyStructure recursively makes detached objects and
 * components and notes each original with its counterpart in a CopyMap; once that map is sorted,
 * CopyFields fills the fields and uses it to redirect references. Copy runs both passes, then
 * Place sets the pose and attaches the result, and Lifecycle::CreateTree finishes it. The
 * Instantiate overloads differ in the Placement they fill in. An exception during the two passes
 * is logged and gives an empty Ref.
 */
#include "engine/content/Template.h"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Json.h"

namespace engine {

GameObject& ObjectTemplate::root() const {
    // The template overloads of Instantiate call this outside Copy's try block, so an empty
    // template reaches their caller as an exception, not as a logged empty Ref.
    if (!root_)
        throw NullReferenceException("The object template is empty");
    return *root_;
}

namespace content {

namespace {

// Each object of the original tree to its copy. Filled while the copy's structure is built, then
// sorted once (Seal) before the references are re-pointed: one flat array, no node per entry.
class CopyMap final : public reflect::ObjectRemap {
  public:
    // Appends in tree order, so CopyOf can be relied on only after Seal.
    void Add(const Object* original, Object* copy) { entries_.push_back({original, copy}); }
    void Seal() {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            // std::less gives a total order over unrelated pointers, which the built-in < does not
            // promise. CopyOf must search with this same order.
            return std::less<const Object*>()(a.original, b.original);
        });
    }
    Object* CopyOf(const Object* original) const override {
        if (original == nullptr)
            return nullptr;
        auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                                   [](const Entry& e, const Object* o) {
                                       return std::less<const Object*>()(e.original, o);
                                   });
        // lower_bound stops at the first entry not below the key. With originals at 10, 20 and 30,
        // a search for 25 lands on 30, and the equality test turns that into null.
        return it != entries_.end() && it->original == original ? it->copy : nullptr;
    }

    void Reserve(std::size_t count) { entries_.reserve(count); }

  private:
    struct Entry {
        const Object* original;
        Object* copy;
    };
    std::vector<Entry> entries_;
};

// The objects and components (transforms included) of the tree that will be copied, so that
// the copy's tables are sized once.
struct TreeCounts {
    std::size_t objects = 0;
    std::size_t components = 0;
};
// Destroyed objects and components are counted too, although CopyStructure skips them, so the
// totals are upper bounds that serve only to reserve space.
void CountTree(const GameObject& go, TreeCounts& counts) {
    ++counts.objects;
    counts.components += go.components().size();
    for (const auto& child : go.transform().childObjects())
        CountTree(*child, counts);
}

struct ComponentCopy {
    const void* source;  // as the class's own pointer, for its field descriptions
    void* copy;
    const reflect::TypeInfo* type;
};

// Every transform is a Transform or a RectTransform (GameObject makes them), so the exact class
// tells them apart without a cast through the hierarchy.
bool IsRect(const Transform& t) {
    return typeid(t) == typeid(RectTransform);
}

// The casts below are unchecked, so `rect` may be true only when both transforms are
// RectTransforms. CopyStructure ensures this by creating the copy with the same flag.
void CopyTransform(const Transform& from, Transform& to, bool rect) {
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    if (rect) {
        const auto& rf = static_cast<const RectTransform&>(from);
        auto& rt = static_cast<RectTransform&>(to);
        rt.SetAnchorMin(rf.anchorMin());
        rt.SetAnchorMax(rf.anchorMax());
        rt.SetPivot(rf.pivot());
        rt.SetAnchoredPosition(rf.anchoredPosition());
        rt.SetSizeDelta(rf.sizeDelta());
    }
}

// Leaves the fields for CopyFields, because a field may refer to an object later in the tree that
// has no copy yet. The components to fill are collected in `components` across the whole
// recursion.
std::shared_ptr<GameObject> CopyStructure(const GameObject& src, CopyMap& map,
                                          std::vector<ComponentCopy>& components) {
    static const reflect::TypeInfo& componentType = reflect::TypeOf<Component>();
    static const reflect::TypeInfo& behaviourType = reflect::TypeOf<Behaviour>();
    const bool rect = IsRect(src.transform());
    // The kind of transform is fixed at creation. The new object brings its own transform, hence
    // the minus one in the Reserve below.
    auto go = GameObject::CreateDetached(src.name(), rect);
    // Each list grows once: the original's counts are the copy's (less what was destroyed).
    go->Reserve(src.components().size() - 1, src.transform().childObjects().size());
    go->SetLayer(src.layer());
    go->SetTag(src.tag());
    go->SetActive(src.activeSelf());
    CopyTransform(src.transform(), go->transform(), rect);
    map.Add(&src, go.get());
    map.Add(&src.transform(), &go->transform());
    for (const auto& c : src.components()) {
        // The transform was already copied above, and adding it here would give the object a
        // second one.
        if (c.get() == &src.transform() || c->destroyed())
            continue;
        // The original's own class: the copy is made of the same class, so the class's
        // description says what it is (no casts through the hierarchy per component).
        const reflect::TypeInfo* type = reflect::Registry::Of(*c);
        void* self = nullptr;
        std::shared_ptr<Object> object;
        // An undescribed class, or one that is not a component, leaves `object` null and takes the
        // logged path below.
        if (type != nullptr && type->IsA(componentType))
            object = type->CreateObject(self);
        if (!object) {
            Log::ErrorFormat(
                "Instantiate: a component of {} is left out: its class is not described",
                reflect::Quote(src.name()));
            continue;
        }
        auto made = std::static_pointer_cast<Component>(std::move(object));
        if (type->IsA(behaviourType))
            static_cast<Behaviour&>(*made).SetEnabled(static_cast<const Behaviour&>(*c).enabled());
        // Taken before the move empties `made`; the pointer is still needed for the map.
        Component* raw = made.get();
        go->AddComponent(std::move(made));
        map.Add(c.get(), raw);
        components.push_back({type->FromObject(c.get()), self, type});
    }
    for (const auto& child : src.transform().childObjects()) {
        if (child->destroyed())
            continue;
        auto copy = CopyStructure(*child, map, components);
        // False keeps the local values CopyTransform set, so the child sits relative to its parent
        // as the original did.
        copy->transform().SetParent(&go->transform(), false);
    }
    return go;
}

void CopyFields(const std::vector<ComponentCopy>& components, const CopyMap& map) {
    for (const auto& c : components) {
        for (const auto& f : c.type->fields())
            f.Copy(c.source, c.copy, map);
    }
}

// The pose is written before the copy is attached, because attaching can wake its components and
// they should find it in its final place.
void Place(GameObject& copy, const GameObject& original, const Placement& p) {
    Transform& t = copy.transform();
    Transform* parent =
        p.parent != nullptr && !p.parent->gameObject().destroyed() ? p.parent : nullptr;
    Vec3 worldPos = original.transform().position();
    Quaternion worldRot = original.transform().rotation();
    bool world = false;
    switch (p.mode) {
        case Placement::Mode::KeepWorld:
            world = true;
            break;
        case Placement::Mode::UnderParent:
            // When this is false nothing is recomputed: the local values copied from the original
            // apply under the new parent.
            world = p.worldPositionStays;
            break;
        case Placement::Mode::AtPose:
            world = true;
            worldPos = p.position;
            worldRot = p.rotation;
            break;
    }
    if (world) {
        if (parent != nullptr) {
            // An original at world (5, 0, 0) placed under an unrotated, unscaled parent at (2, 0,
            // 0) gets local (3, 0, 0). Scale is not converted and stays as copied.
            t.SetLocalPosition(parent->InverseTransformPoint(worldPos));
            t.SetLocalRotation(Quaternion::Inverse(parent->rotation()) * worldRot);
        } else {
            t.SetLocalPosition(worldPos);
            t.SetLocalRotation(worldRot);
        }
    }
    if (parent != nullptr) {
        t.SetParent(parent, false);
    } else {
        copy.AttachTo(nullptr);
    }
}

}  // namespace

namespace {
Ref<GameObject> Copy(const GameObject& original, const Placement& placement, CopyMap& map) {
    if (original.destroyed()) {
        Log::Error("Instantiate: the original has been destroyed");
        return {};
    }
    std::shared_ptr<GameObject> copy;
    try {
        TreeCounts counts;
        CountTree(original, counts);
        // For 3 objects with 4 components besides their transforms the counts are 3 and 7. The map
        // gets room for 10 entries, and the list below for 7 - 3 = 4, since transforms are not
        // listed there.
        map.Reserve(counts.objects + counts.components);
        std::vector<ComponentCopy> components;
        components.reserve(counts.components - counts.objects);
        copy = CopyStructure(original, map, components);
        map.Seal();
        CopyFields(components, map);
    } catch (...) {
        Log::CurrentException("Instantiate");
        return {};  // the unattached copy goes away with `copy`
    }
    Ref<GameObject> ref(copy.get());
    Place(*copy, original, placement);
    // The part of the copy that did not wake when placed (inactive objects) is created now.
    Lifecycle::CreateTree(*copy);
    return ref;
}
}  // namespace

Ref<GameObject> InstantiateObject(const GameObject& original, const Placement& placement) {
    CopyMap map;
    return Copy(original, placement, map);
}

Ref<Component> InstantiateComponent(const Component& original, const Placement& placement) {
    GameObject* go = original.gameObjectOrNull();
    if (go == nullptr || original.destroyed()) {
        Log::Error("Instantiate: the original has been destroyed");
        return {};
    }
    // The map outlives Copy here so that the component's counterpart can be looked up afterwards.
    // Transforms are in it as well, so a transform can be the original.
    CopyMap map;
    if (!Copy(*go, placement, map))
        return {};
    Object* copy = map.CopyOf(&original);
    // A component whose class is not described was left out of the copy and has no counterpart.
    if (copy == nullptr)
        return {};
    return Ref<Component>(static_cast<Component*>(copy));
}

}  // namespace content

using content::Placement;

Ref<GameObject> Instantiate(const GameObject& original) {
    return content::InstantiateObject(original, Placement{});
}

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent,
                            bool worldPositionStays) {
    Placement p;
    // Without a parent worldPositionStays is not consulted: a copy of a nested object lands at its
    // world pose, not at its local values.
    p.mode = parent != nullptr ? Placement::Mode::UnderParent : Placement::Mode::KeepWorld;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    return content::InstantiateObject(original, p);
}

Ref<GameObject> Instantiate(const GameObject& original, Vec3 position, Quaternion rotation,
                            Transform* parent) {
    Placement p;
    p.mode = Placement::Mode::AtPose;
    p.parent = parent;
    p.position = position;
    p.rotation = rotation;
    return content::InstantiateObject(original, p);
}

Ref<GameObject> Instantiate(const ObjectTemplate& original) {
    return Instantiate(original.root());
}
Ref<GameObject> Instantiate(const ObjectTemplate& original, Transform* parent,
                            bool worldPositionStays) {
    return Instantiate(original.root(), parent, worldPositionStays);
}
Ref<GameObject> Instantiate(const ObjectTemplate& original, Vec3 position, Quaternion rotation,
                            Transform* parent) {
    return Instantiate(original.root(), position, rotation, parent);
}

}  // namespace engine
