#pragma once
// Modules installed one after another.
//
// A ComponentModuleInstaller collects, when it wakes, every component implementing IModule on its
// object and its active descendants (in hierarchy order). Install() awaits each module's Install()
// in that order and then marks the installer completed; a module that fails ends the task with
// its failure, and the rest are not installed. Uninstall() runs in the same order (not reversed)
// and leaves the completed flag as it is. An AutoModuleInstaller starts Install() when it wakes.
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace Module {

class IModule {
  public:
    virtual ~IModule() = default;
    virtual engine::Task<> Install() = 0;
    virtual engine::Task<> Uninstall() = 0;
};

class IModuleInstaller {
  public:
    virtual ~IModuleInstaller() = default;
    virtual bool IsInstallingCompleted() const = 0;
    virtual engine::Task<> Install() = 0;
    virtual engine::Task<> Uninstall() = 0;
};

// A module that lives on a scene object.
class ComponentModule : public engine::Behaviour, public IModule {
  public:
    engine::Task<> Install() override = 0;
    engine::Task<> Uninstall() override = 0;
};

class ComponentModuleInstaller : public engine::Behaviour, public IModuleInstaller {
  public:
    bool IsInstallingCompleted() const override { return isInstallingCompleted_; }
    engine::Task<> Install() override;
    engine::Task<> Uninstall() override;

    const std::vector<engine::Ref<IModule>>& modules() const { return modules_; }

  protected:
    void Awake() final;
    // Runs once the modules are collected.
    virtual void OnModulesCollected() {}

  private:
    std::vector<engine::Ref<IModule>> modules_;
    bool isInstallingCompleted_ = false;

  public:
    TB_REFLECT(ComponentModuleInstaller, "Module", engine::Behaviour) {}
};

class AutoModuleInstaller : public ComponentModuleInstaller {
  protected:
    void OnModulesCollected() override;

  public:
    TB_REFLECT(AutoModuleInstaller, "Module", ComponentModuleInstaller) {}
};

}  // namespace Module
