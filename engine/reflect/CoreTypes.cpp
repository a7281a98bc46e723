// Descriptions of the engine core's classes, which carry no TB_REFLECT of their own.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Describe.h"

namespace engine::reflect {

void ExternalDescription<Object>::Describe(TypeBuilder<Object>&) {}
void ExternalDescription<Component>::Describe(TypeBuilder<Component>&) {}
void ExternalDescription<Behaviour>::Describe(TypeBuilder<Behaviour>& type) {
    type.Method("SetEnabled", &Behaviour::SetEnabled);
}
void ExternalDescription<Transform>::Describe(TypeBuilder<Transform>&) {}
void ExternalDescription<RectTransform>::Describe(TypeBuilder<RectTransform>&) {}
void ExternalDescription<GameObject>::Describe(TypeBuilder<GameObject>& type) {
    type.Method("SetActive", &GameObject::SetActive);
}

namespace {
// Registered at start-up so that they are found by name before anything asks for them.
[[maybe_unused]] const bool kRegistered = [] {
    TypeOf<Object>();
    TypeOf<Component>();
    TypeOf<Behaviour>();
    TypeOf<Transform>();
    TypeOf<RectTransform>();
    TypeOf<GameObject>();
    return true;
}();
}  // namespace

}  // namespace engine::reflect
