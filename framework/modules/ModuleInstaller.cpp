#include "framework/modules/ModuleInstaller.h"

#include "engine/core/GameObject.h"

namespace Module {

void ComponentModuleInstaller::Awake() {
    modules_ = GetComponentsInChildren<IModule>(false);
    OnModulesCollected();
}

engine::Task<> ComponentModuleInstaller::Install() {
    // The list may change while a module installs: walk the one taken at the start.
    const auto modules = modules_;
    for (const auto& module : modules)
        co_await module->Install();
    isInstallingCompleted_ = true;
}

engine::Task<> ComponentModuleInstaller::Uninstall() {
    const auto modules = modules_;
    for (const auto& module : modules)
        co_await module->Uninstall();
}

void AutoModuleInstaller::OnModulesCollected() { Install().Forget(); }

}  // namespace Module
