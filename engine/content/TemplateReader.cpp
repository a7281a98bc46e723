/*
 * Reads templates and scenes from JSON into detached object trees, in two passes. ReadObject
 * recursively builds the objects, transforms and components and queues each component's "fields"
 * value; FillFields then reads the queued fields through a TreeContext, which resolves references
 * by object path and assets by address. The split lets a field refer to an object that appears
 * later in the document. A JsonPath follows the reading position so that errors can name the
 * place, and WithLabel turns those errors into ContentError with the document's label in front.
 */
#include "engine/content/TemplateReader.h"

#include <fmt/format.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentLoaders.h"
#include "engine/content/ReferenceProblems.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Json.h"

namespace engine::content {

using nlohmann::json;
using reflect::FailAt;
using reflect::JsonPath;
using reflect::TypeDesc;
using reflect::TypeInfo;

namespace {

// The root has depth 0 and ReadObject refuses depths above this, so a chain of 65 nested objects
// is read and a 66th fails. The limit also bounds the recursion.
constexpr std::size_t kMaxTreeDepth = 64;
constexpr int kLayerCount = 32;

// A component whose fields wait for the second pass. `fields` points into the JSON document and
// `component` at an object owned by the tree, so both must stay alive until FillFields has run.
struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const json* fields;
    JsonPath path;  // of the component
};

// The wanted class as error texts name it, or "object" when the description gives no target type.
std::string TargetName(const TypeDesc& desc) {
    const TypeInfo* t = desc.target != nullptr ? desc.target() : nullptr;
    return t != nullptr ? t->name() : std::string("object");
}

// Resolves references against the tree being read.
class TreeContext : public reflect::JsonContext {
  public:
    // Keeps references to its arguments, so the roots, the resolver and the label must outlive the
    // context.
    TreeContext(const std::vector<std::shared_ptr<GameObject>>& roots, const AssetResolver& resolve,
                const std::string& label)
        : roots_(roots), resolve_(resolve), label_(label) {}

    Ref<Object> ReadObjectRef(const json& j, const TypeDesc& desc, JsonPath& path) override {
        auto* problems = ReferenceProblemScope::Current();
        // Without a ReferenceProblemScope a bad reference ends the whole read by exception. With
        // one, it is recorded and the field becomes an empty reference, so one pass can gather
        // several problems.
        if (problems == nullptr)
            return Resolve(j, &desc, path);
        try {
            return Resolve(j, &desc, path);
        } catch (const reflect::JsonReadError& e) {
            problems->Add({label_, e.path(), ProblemText(e), TargetName(desc), false});
            return {};
        }
    }
    Ref<Object> ReadCallTarget(const json& j, JsonPath& path) override {
        // A bad call target throws even inside a ReferenceProblemScope; the null description means
        // that no field type restricts the target.
        return Resolve(j, nullptr, path);
    }
    reflect::AssetRefValue ReadAssetRef(const std::string& address, const TypeDesc& desc,
                                        JsonPath& path) override {
        auto* problems = ReferenceProblemScope::Current();
        if (problems == nullptr)
            return ResolveAsset(address, desc, path);
        try {
            return ResolveAsset(address, desc, path);
        } catch (const reflect::JsonReadError& e) {
            problems->Add({label_, e.path(), ProblemText(e), TargetName(desc), true});
            // The address is kept although nothing was loaded, so the value still tells which
            // asset was meant.
            return {address, nullptr};
        }
    }

  private:
    static std::string ProblemText(const reflect::JsonReadError& e) {
        // With expected "a text" and found "5" this gives "expected a text, found 5"; the second
        // half is dropped when nothing was recorded as found.
        return e.found().empty() ? "expected " + e.expected()
                                 : "expected " + e.expected() + ", found " + e.found();
    }

    reflect::AssetRefValue ResolveAsset(const std::string& address, const TypeDesc& desc,
                                        JsonPath& path) {
        // Deferral comes first: when DeferAssetRead returns something, the address is not resolved
        // here and the type check below is not made.
        if (auto deferred = DeferAssetRead(address, desc, label_, path))
            return reflect::AssetRefValue{address, std::move(deferred)};
        json found = address;
        std::shared_ptr<Asset> asset;
        try {
            // An empty resolver counts as finding nothing, so the reference fails below instead of
            // std::function throwing bad_function_call.
            asset = resolve_ ? resolve_(address) : nullptr;
        } catch (const ContentError& e) {
            // A loader's failure is reported again at the place of the reference, with the
            // loader's text in brackets, so the error shows both who asked and what went wrong. It
            // also becomes a JsonReadError, which is what ReadAssetRef catches.
            FailAt(path,
                   fmt::format("the address of a loadable {} ({})", TargetName(desc), e.what()),
                   &found);
        }
        if (!asset)
            FailAt(path, fmt::format("the address of a loadable {}", TargetName(desc)), &found);
        // An asset that loads but is of a class the field does not take is an error too; a
        // description without `accepts` skips this check.
        if (desc.accepts != nullptr && !desc.accepts(asset.get()))
            FailAt(path,
                   fmt::format("the address of a {} (it holds a {})", TargetName(desc),
                               AssetTypeName(*asset)),
                   &found);
        return reflect::AssetRefValue{address, std::move(asset)};
    }

    static constexpr const char* kRefForm =
        "a reference: \"Root/Child\" or {\"object\": \"Root/Child\", \"component\": \"Type\"}";

    // `desc` none: a call target (an object, or the named component of it).
    Ref<Object> Resolve(const json& j, const TypeDesc* desc, JsonPath& path) {
        // In the short form the value itself is the path; in the object form the path is its
        // "object" member, and "component" may narrow the target.
        const json* objectPath = &j;
        const json* component = nullptr;
        if (j.is_object()) {
            reflect::CheckKeys(j, {"object", "component"}, path);
            objectPath = &reflect::Member(j, "object", path);
            component = reflect::OptionalMember(j, "component");
        }
        if (!objectPath->is_string())
            FailAt(path, kRefForm, &j);
        GameObject* go = FindPath(objectPath->get_ref<const std::string&>(), *objectPath, path);
        Object* target = nullptr;
        if (component != nullptr) {
            JsonPath::Scope s(path, "component");
            if (!component->is_string())
                FailAt(path, "a component type name", component);
            const auto& name = component->get_ref<const std::string&>();
            const TypeInfo* type = reflect::Registry::Find(name);
            // Find gives no type for an ambiguous short name as well as for an unknown one, so
            // IsAmbiguous chooses which advice the error gives.
            if (type == nullptr)
                FailAt(path,
                       reflect::Registry::IsAmbiguous(name)
                           ? std::string("a full type name (several classes have this name)")
                           : std::string("the name of a described component class"),
                       component);
            for (const auto& c : go->components()) {
                const TypeInfo* ct = reflect::Registry::Of(*c);
                // IsA also matches derived classes, so naming a base class picks the first
                // component on the object that derives from it.
                if (ct != nullptr && ct->IsA(*type)) {
                    target = c.get();
                    break;
                }
            }
            if (target == nullptr)
                FailAt(path, fmt::format("a component that {} has", reflect::Quote(go->name())),
                       component);
        } else if (desc == nullptr || desc->accepts(go)) {
            target = go;
        } else {
            // The field does not take the object itself, so the first component it accepts is
            // used. A path alone is therefore enough for a field that wants a component, unless a
            // later one of the same class is meant.
            for (const auto& c : go->components()) {
                if (desc->accepts(c.get())) {
                    target = c.get();
                    break;
                }
            }
            if (target == nullptr)
                FailAt(path,
                       fmt::format("an object with a {} ({} has none)", TargetName(*desc),
                                   reflect::Quote(go->name())),
                       &j);
        }
        // Needed for the form that names a component: the object may well have that component
        // while the field wants another class.
        if (desc != nullptr && !desc->accepts(target))
            FailAt(path, fmt::format("a reference to a {}", TargetName(*desc)), &j);
        return Ref<Object>(target);
    }

    // Walks the path one name at a time, first among the roots and then among the children of the
    // object just found. For "Root/Child" the first part ends at index 4, the search resumes at 5,
    // and the second part runs to the end. Names are compared exactly, and an object whose own
    // name contains a slash cannot be reached.
    GameObject* FindPath(const std::string& text, const json& j, JsonPath& path) {
        GameObject* current = nullptr;
        std::size_t start = 0;
        while (true) {
            std::size_t slash = text.find('/', start);
            std::string_view part(text.data() + start,
                                  (slash == std::string::npos ? text.size() : slash) - start);
            // Catches an empty text, a leading or trailing slash and a doubled one: in "A/" the
            // second part starts at index 2, the end of the text, and has length 0.
            if (part.empty())
                FailAt(path, "a path of object names \"Root/Child/...\"", &j);
            GameObject* found = nullptr;
            auto consider = [&](GameObject* candidate) {
                if (candidate->name() != part)
                    return;
                // Siblings may share a name as long as no reference goes through it. The search
                // does not stop at the first match, so that a second one is noticed rather than
                // the order deciding.
                if (found != nullptr)
                    FailAt(path,
                           fmt::format("a path without ambiguity (two objects are named {} there)",
                                       reflect::Quote(part)),
                           &j);
                found = candidate;
            };
            if (current == nullptr) {
                for (const auto& r : roots_)
                    consider(r.get());
            } else {
                for (const auto& c : current->transform().childObjects())
                    consider(c.get());
            }
            if (found == nullptr)
                FailAt(path,
                       fmt::format("a path to an object of this file (no {} there)",
                                   reflect::Quote(part)),
                       &j);
            current = found;
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return current;
    }

    const std::vector<std::shared_ptr<GameObject>>& roots_;
    const AssetResolver& resolve_;
    const std::string& label_;
};

Vec3 ReadVec3(const json& j, JsonPath& path) {
    // The null context is enough because a vector holds no references to resolve.
    auto v = reflect::ReadValue(j, reflect::ValueTraits<Vec3>::Desc(), nullptr, path);
    return *v.As<Vec3>();
}
Vec2 ReadVec2(const json& j, JsonPath& path) {
    auto v = reflect::ReadValue(j, reflect::ValueTraits<Vec2>::Desc(), nullptr, path);
    return *v.As<Vec2>();
}

// `rect` must match the transform's real kind. It decides which keys pass CheckKeys, and the
// unchecked cast below relies on that.
void ReadTransform(const json& j, Transform& t, bool rect, JsonPath& path) {
    if (!j.is_object())
        FailAt(path, "a transform object", &j);
    if (rect) {
        reflect::CheckKeys(j,
                           {"position", "rotation", "scale", "anchorMin", "anchorMax", "pivot",
                            "anchoredPosition", "sizeDelta"},
                           path);
    } else {
        reflect::CheckKeys(j, {"position", "rotation", "scale"}, path);
    }
    // nlohmann::json keeps object keys sorted, so the setters run in key order whatever the file's
    // order: the anchors, then anchoredPosition, pivot, position, rotation, scale and sizeDelta.
    // Absent keys leave the transform's initial values.
    for (auto it = j.begin(); it != j.end(); ++it) {
        JsonPath::Scope s(path, it.key());
        const std::string& key = it.key();
        if (key == "position") {
            t.SetLocalPosition(ReadVec3(*it, path));
        } else if (key == "rotation") {
            // Content gives rotation as three Euler angles, not as a quaternion.
            t.SetLocalRotation(Quaternion::Euler(ReadVec3(*it, path)));
        } else if (key == "scale") {
            t.SetLocalScale(ReadVec3(*it, path));
        } else {
            auto& r = static_cast<RectTransform&>(t);
            Vec2 v = ReadVec2(*it, path);
            if (key == "anchorMin") {
                r.SetAnchorMin(v);
            } else if (key == "anchorMax") {
                r.SetAnchorMax(v);
            } else if (key == "pivot") {
                r.SetPivot(v);
            } else if (key == "anchoredPosition") {
                r.SetAnchoredPosition(v);
            } else {
                // CheckKeys has limited the keys, so sizeDelta is the one left. A key newly
                // allowed there needs its own branch here, or it would be written as a size.
                r.SetSizeDelta(v);
            }
        }
    }
}

// Makes the component named by "type" without attaching it or reading its fields. `typeOut` is set
// just before a successful return; each failure throws at the "type" path.
std::shared_ptr<Component> MakeComponent(const json& c, const std::string& objectName,
                                         JsonPath& path, const TypeInfo*& typeOut) {
    const json& typeName = reflect::Member(c, "type", path);
    JsonPath::Scope s(path, "type");
    if (!typeName.is_string())
        FailAt(path, "a component type name", &typeName);
    const auto& name = typeName.get_ref<const std::string&>();
    const TypeInfo* type = reflect::Registry::Find(name);
    if (type == nullptr)
        FailAt(path,
               reflect::Registry::IsAmbiguous(name)
                   ? std::string("a full type name (several classes have this name)")
                   : std::string("the name of a described component class"),
               &typeName);
    if (!type->IsA(reflect::TypeOf<Component>()))
        FailAt(path, fmt::format("a component class ({} is not one)", type->name()), &typeName);
    // The object received its transform from CreateDetached, so a listed one would be a second.
    if (type->IsA(reflect::TypeOf<Transform>()))
        FailAt(path,
               fmt::format("a component other than a transform ({} has its own; use "
                           "\"transform\" or \"rectTransform\")",
                           reflect::Quote(objectName)),
               &typeName);
    auto made = std::dynamic_pointer_cast<Component>(type->CreateObject());
    if (!made)
        FailAt(path, fmt::format("a class that can be made ({} is abstract)", type->name()),
               &typeName);
    typeOut = type;
    return made;
}

// Builds one object and its subtree. Components are queued in `pending` parent first, each
// object's in their listed order, and FillFields later reads them in that order.
std::shared_ptr<GameObject> ReadObject(const json& j, JsonPath& path, std::size_t depth,
                                       std::vector<PendingFields>& pending) {
    if (depth > kMaxTreeDepth)
        FailAt(path, fmt::format("objects nested at most {} deep", kMaxTreeDepth));
    if (!j.is_object())
        FailAt(path, "an object {\"name\", \"components\", \"children\", ...}", &j);
    reflect::CheckKeys(
        j,
        {"name", "active", "layer", "tag", "transform", "rectTransform", "components", "children"},
        path);
    std::string name = "GameObject";
    if (const json* n = reflect::OptionalMember(j, "name")) {
        JsonPath::Scope s(path, "name");
        if (!n->is_string())
            FailAt(path, "a text", n);
        name = n->get<std::string>();
    }
    const json* transform = reflect::OptionalMember(j, "transform");
    const json* rectTransform = reflect::OptionalMember(j, "rectTransform");
    if (transform != nullptr && rectTransform != nullptr) {
        JsonPath::Scope s(path, "rectTransform");
        FailAt(path, "either \"transform\" or \"rectTransform\", not both");
    }
    bool rect = rectTransform != nullptr;
    // The kind of transform is settled here, which is why both transform keys are looked up before
    // the object exists. With neither key the object gets a plain transform.
    auto go = GameObject::CreateDetached(name, rect);
    if (const json* a = reflect::OptionalMember(j, "active")) {
        JsonPath::Scope s(path, "active");
        if (!a->is_boolean())
            FailAt(path, "true or false", a);
        go->SetActive(a->get<bool>());
    }
    if (const json* l = reflect::OptionalMember(j, "layer")) {
        JsonPath::Scope s(path, "layer");
        // The range is tested in 64 bits before the value is narrowed to int; otherwise 4294967296
        // could wrap to 0 and pass. A number written as 3.0 is refused, since it is not an integer
        // in JSON terms here.
        if (!l->is_number_integer() || l->get<std::int64_t>() < 0 ||
            l->get<std::int64_t>() >= kLayerCount)
            FailAt(path, fmt::format("a layer from 0 to {}", kLayerCount - 1), l);
        go->SetLayer(l->get<int>());
    }
    if (const json* t = reflect::OptionalMember(j, "tag")) {
        JsonPath::Scope s(path, "tag");
        if (!t->is_string())
            FailAt(path, "a text", t);
        go->SetTag(t->get<std::string>());
    }
    if (transform != nullptr || rectTransform != nullptr) {
        JsonPath::Scope s(path, rect ? "rectTransform" : "transform");
        ReadTransform(rect ? *rectTransform : *transform, go->transform(), rect, path);
    }
    if (const json* comps = reflect::OptionalMember(j, "components")) {
        JsonPath::Scope s(path, "components");
        if (!comps->is_array())
            FailAt(path, "a list of components", comps);
        for (std::size_t i = 0; i < comps->size(); ++i) {
            JsonPath::Scope e(path, i);
            const json& c = (*comps)[i];
            if (!c.is_object())
                FailAt(path, "a component {\"type\", \"enabled\", \"fields\"}", &c);
            reflect::CheckKeys(c, {"type", "enabled", "fields"}, path);
            const TypeInfo* type = nullptr;
            auto component = MakeComponent(c, name, path, type);
            if (const json* en = reflect::OptionalMember(c, "enabled")) {
                JsonPath::Scope es(path, "enabled");
                // Asking for "enabled" on a component that is not a behaviour is an error even
                // when the value is true, rather than being ignored.
                auto* behaviour = dynamic_cast<Behaviour*>(component.get());
                if (behaviour == nullptr)
                    FailAt(path, "no \"enabled\" (only behaviours have one)", en);
                if (!en->is_boolean())
                    FailAt(path, "true or false", en);
                behaviour->SetEnabled(en->get<bool>());
            }
            const json* fields = reflect::OptionalMember(c, "fields");
            // The queue needs the pointer after the move below has handed the component to the
            // object.
            Component* raw = component.get();
            go->AddComponent(std::move(component));
            // The path is stored by value because the scopes around it shorten the shared one
            // again when they end. A component without "fields" is not queued and keeps its
            // defaults.
            if (fields != nullptr)
                pending.push_back({raw, type, fields, path});
        }
    }
    if (const json* kids = reflect::OptionalMember(j, "children")) {
        JsonPath::Scope s(path, "children");
        if (!kids->is_array())
            FailAt(path, "a list of objects", kids);
        for (std::size_t i = 0; i < kids->size(); ++i) {
            JsonPath::Scope e(path, i);
            auto child = ReadObject((*kids)[i], path, depth + 1, pending);
            // False keeps the local values read from the file instead of recomputing them from a
            // world pose.
            child->transform().SetParent(&go->transform(), false);
        }
    }
    return go;
}

// Must run after the whole tree is built, since TreeContext searches the finished objects and
// their components.
void FillFields(const std::vector<PendingFields>& pending, TreeContext& context) {
    for (const auto& p : pending) {
        // Scope changes the path it is given, so it works on a copy of the queued one.
        JsonPath path = p.path;
        JsonPath::Scope s(path, "fields");
        reflect::ReadFields(p.type->FromObject(p.component), *p.type, *p.fields, &context, path);
    }
}

std::vector<std::shared_ptr<GameObject>> ReadRoots(const json& list, JsonPath& path,
                                                   const AssetResolver& resolve,
                                                   const std::string& label) {
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<PendingFields> pending;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonPath::Scope s(path, i);
        // All roots share one queue, so that fields are read once the last root exists and
        // references can cross from one root to another.
        roots.push_back(ReadObject(list[i], path, 0, pending));
    }
    TreeContext context(roots, resolve, label);
    FillFields(pending, context);
    return roots;
}

// Runs `read` and translates only JsonReadError. A ContentError thrown inside passes unchanged and
// does not get a second label.
template <typename F>
auto WithLabel(const std::string& label, F&& read) {
    try {
        return read();
    } catch (const reflect::JsonReadError& e) {
        throw ContentError(fmt::format("{}: {}", label, e.what()));
    }
}

}  // namespace

AssetResolver CatalogResolver() {
    return [](std::string_view address) { return AssetDatabase::LoadAddress(address); };
}

std::shared_ptr<GameObject> ReadTemplateTree(const json& doc, const std::string& label,
                                             const AssetResolver& resolve) {
    return WithLabel(label, [&] {
        JsonPath path;
        if (!doc.is_object())
            FailAt(path, "a template {\"root\": {...}}", &doc);
        reflect::CheckKeys(doc, {"root"}, path);
        const json& root = reflect::Member(doc, "root", path);
        JsonPath::Scope s(path, "root");
        std::vector<std::shared_ptr<GameObject>> roots;
        std::vector<PendingFields> pending;
        // The single root goes into a list because TreeContext searches a list of roots; reference
        // paths in a template therefore start with the root's own name.
        roots.push_back(ReadObject(root, path, 0, pending));
        TreeContext context(roots, resolve, label);
        FillFields(pending, context);
        return roots.front();
    });
}

SceneDocument ReadSceneDocument(const json& doc, const std::string& label,
                                const AssetResolver& resolve) {
    return WithLabel(label, [&] {
        JsonPath path;
        if (!doc.is_object())
            FailAt(path, "a scene {\"name\", \"roots\": [...]}", &doc);
        reflect::CheckKeys(doc, {"name", "roots"}, path);
        SceneDocument out;
        if (const json* n = reflect::OptionalMember(doc, "name")) {
            JsonPath::Scope s(path, "name");
            if (!n->is_string())
                FailAt(path, "a text", n);
            out.name = n->get<std::string>();
        }
        // Unlike "name", the "roots" member is looked up as required, though the list itself may
        // be empty and then gives a scene without objects.
        const json& roots = reflect::Member(doc, "roots", path);
        JsonPath::Scope s(path, "roots");
        if (!roots.is_array())
            FailAt(path, "a list of objects", &roots);
        out.roots = ReadRoots(roots, path, resolve, label);
        return out;
    });
}

// Reports a ContentError through the return value: null, with the text in `error` if the caller
// passed one. On success `error` is left untouched, so test the result and not the text. Other
// exceptions pass through.
std::shared_ptr<ObjectTemplate> ReadTemplateText(std::string_view text, const std::string& label,
                                                 std::string* error) {
    try {
        json doc = ParseJsonText(text, label);
        auto root = ReadTemplateTree(doc, label, CatalogResolver());
        auto t = std::make_shared<ObjectTemplate>(std::move(root));
        // The template takes its asset name from the root object, not from the label.
        t->SetName(t->root().name());
        return t;
    } catch (const ContentError& e) {
        if (error != nullptr)
            *error = e.what();
        return nullptr;
    }
}

// The counterpart of ReadTemplateText for the asset loader: it catches nothing, so a ContentError
// reaches the caller, labelled with the file path.
std::shared_ptr<Asset> LoadTemplateAsset(const LoadContext& context) {
    json doc = context.ParseJson();
    auto root = ReadTemplateTree(doc, context.filePath(), CatalogResolver());
    auto t = std::make_shared<ObjectTemplate>(std::move(root));
    t->SetName(t->root().name());
    return t;
}

}  // namespace engine::content
