/*
 * Maps the type named in each call to one shared object. Storing, finding and forgetting all go
 * through Key, so a memory must be asked for with the same T it was stored under.
 */
#pragma once
// ShortTermMemory: objects filed by exactly the class given, kept by the context across scene
// changes.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Rook::SceneManagement {

class ISceneMemory {
  public:
    virtual ~ISceneMemory() = default;
};

class ShortTermMemory {
  public:
    template <typename T>
    void Remember(std::shared_ptr<T> memory) {
        // A second memory under the same T replaces the first; a null one still counts for
        // HasMemory.
        _memoryLookup[Key<T>()] = std::move(memory);
    }
    template <typename T>
    bool HasMemory() const {
        return _memoryLookup.count(Key<T>()) != 0;
    }
    template <typename T>
    std::shared_ptr<T> RetrieveMemory() const {
        auto it = _memoryLookup.find(Key<T>());
        // Needs no run-time check, because only Remember<T> files entries under this key.
        return it == _memoryLookup.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    template <typename T>
    bool RetrieveMemory(std::shared_ptr<T>& memory) const {
        memory = RetrieveMemory<T>();
        return HasMemory<T>();
    }
    template <typename T>
    bool Forget() {
        return _memoryLookup.erase(Key<T>()) != 0;
    }
    template <typename T>
    bool CheckAndForget() {
        return Forget<T>();
    }

  private:
    template <typename T>
    static std::type_index Key() {
        static_assert(std::is_base_of_v<ISceneMemory, T>, "a memory is an ISceneMemory");
        // Uses the named type, not the object's own class.
        return std::type_index(typeid(T));
    }
    std::unordered_map<std::type_index, std::shared_ptr<ISceneMemory>> _memoryLookup;
};

}  // namespace Rook::SceneManagement
