#include "engine/content/Template.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Json.h"

namespace engine {

GameObject& ObjectTemplate::root() const {
    if (!root_)
        throw NullReferenceException("The object template is empty");
    return *root_;
}

namespace content {

namespace {

using CopyMap = std::unordered_map<const Object*, Object*>;

struct ComponentCopy {
    const Component* source;
    Component* copy;
    const reflect::TypeInfo* type;
};

void CopyTransform(const Transform& from, Transform& to) {
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    const auto* rf = dynamic_cast<const RectTransform*>(&from);
    auto* rt = dynamic_cast<RectTransform*>(&to);
    if (rf != nullptr && rt != nullptr) {
        rt->SetAnchorMin(rf->anchorMin());
        rt->SetAnchorMax(rf->anchorMax());
        rt->SetPivot(rf->pivot());
        rt->SetAnchoredPosition(rf->anchoredPosition());
        rt->SetSizeDelta(rf->sizeDelta());
    }
}

std::shared_ptr<GameObject> CopyStructure(const GameObject& src, CopyMap& map,
                                          std::vector<ComponentCopy>& components) {
    const bool rect = dynamic_cast<const RectTransform*>(&src.transform()) != nullptr;
    auto go = GameObject::CreateDetached(src.name(), rect);
    go->SetLayer(src.layer());
    go->SetTag(src.tag());
    go->SetActive(src.activeSelf());
    CopyTransform(src.transform(), go->transform());
    map[&src] = go.get();
    map[&src.transform()] = &go->transform();
    for (const auto& c : src.components()) {
        if (c.get() == &src.transform() || c->destroyed())
            continue;
        const reflect::TypeInfo* type = reflect::Registry::Of(*c);
        std::shared_ptr<Component> made;
        if (type != nullptr)
            made = std::dynamic_pointer_cast<Component>(type->CreateObject());
        if (!made) {
            Log::ErrorFormat(
                "Instantiate: a component of {} is left out: its class is not described",
                reflect::Quote(src.name()));
            continue;
        }
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour&>(*made).SetEnabled(b->enabled());
        Component* raw = made.get();
        go->AddComponent(std::move(made));
        map[c.get()] = raw;
        components.push_back({c.get(), raw, type});
    }
    for (const auto& child : src.transform().childObjects()) {
        if (child->destroyed())
            continue;
        auto copy = CopyStructure(*child, map, components);
        copy->transform().SetParent(&go->transform(), false);
    }
    return go;
}

void Remap(reflect::Value& v, const CopyMap& map) {
    auto& s = v.storage();
    if (auto* r = std::get_if<Ref<Object>>(&s)) {
        auto it = map.find(r->get());
        if (it != map.end())
            *r = Ref<Object>(it->second);
    } else if (auto* list = std::get_if<reflect::ValueList>(&s)) {
        for (auto& e : *list)
            Remap(e, map);
    } else if (auto* rec = std::get_if<reflect::RecordValue>(&s)) {
        for (auto& e : rec->fields)
            Remap(e, map);
    } else if (auto* calls = std::get_if<reflect::EventValue>(&s)) {
        for (auto& c : *calls) {
            auto it = map.find(c.target.get());
            if (it != map.end())
                c.target = Ref<Object>(it->second);
        }
    }
}

bool HoldsReferences(const reflect::TypeDesc& d) {
    using reflect::Kind;
    return d.kind == Kind::ObjectRef || d.kind == Kind::Event || d.kind == Kind::List ||
           d.kind == Kind::Record;
}

void CopyFields(const std::vector<ComponentCopy>& components, const CopyMap& map) {
    for (const auto& c : components) {
        const void* from = c.type->FromObject(c.source);
        void* to = c.type->FromObject(c.copy);
        for (const auto& f : c.type->fields()) {
            if (!f.writable())
                continue;
            reflect::Value v = f.Get(from);
            if (HoldsReferences(f.type()))
                Remap(v, map);
            if (!f.Set(to, v))
                Log::ErrorFormat("Instantiate: field {}.{} could not be copied", c.type->name(),
                                 f.name());
        }
    }
}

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
        std::vector<ComponentCopy> components;
        copy = CopyStructure(original, map, components);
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
    CopyMap map;
    if (!Copy(*go, placement, map))
        return {};
    auto it = map.find(&original);
    if (it == map.end())
        return {};
    return Ref<Component>(static_cast<Component*>(it->second));
}

}  // namespace content

using content::Placement;

Ref<GameObject> Instantiate(const GameObject& original) {
    return content::InstantiateObject(original, Placement{});
}

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent,
                            bool worldPositionStays) {
    Placement p;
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
