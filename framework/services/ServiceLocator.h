#pragma once
// ServiceLocator: the registry of shared services, each filed under exactly the type given at
// registration. It belongs to the running engine and goes with it.
//
//   ServiceLocator::Register<IAudioService>(std::make_shared<AudioManagerService>());
//   auto audio = ServiceLocator::GetService<IAudioService>();  // none when nothing is filed
//
// A lookup is by that exact type: no search by base class or interface. A second registration
// under a type replaces the first. The locator holds its services by shared reference; nothing
// removes them unless RemoveService is called. The type a service is filed under must be one
// the service derives from, which the compiler checks. Main thread only.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/EngineState.h"
#include "framework/services/IService.h"

namespace Rook::Services {

class ServiceLocator {
  public:
    template <typename T>
    static void Register(std::shared_ptr<T> service) {
        static_assert(std::is_base_of_v<IService, T>, "a service derives from IService");
        Services()[std::type_index(typeid(T))] = Entry{service, service.get()};
    }

    template <typename T>
    static std::shared_ptr<T> GetService() {
        auto& services = Services();
        auto it = services.find(std::type_index(typeid(T)));
        if (it == services.end())
            return nullptr;
        // Filed under T by Register<T>: the stored pointer is a T.
        return std::shared_ptr<T>(it->second.owner, static_cast<T*>(it->second.typed));
    }

    template <typename T>
    static void RemoveService() {
        Services().erase(std::type_index(typeid(T)));
    }

  private:
    struct Entry {
        std::shared_ptr<IService> owner;
        void* typed = nullptr;  // the service as the T it was filed under
    };
    // The running engine's registry: a new engine starts with none.
    static std::unordered_map<std::type_index, Entry>& Services() {
        return engine::EngineLocal<std::unordered_map<std::type_index, Entry>>();
    }
};

}  // namespace Rook::Services
