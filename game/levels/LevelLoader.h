#pragma once
// The level-template loader of the game scene: loads a level's object template by its address
// and keeps the load handle until it is released.
//
// AddressableLevelLoader holds at most one handle per template address. Load of a level whose
// template is held gives it at once; loads of one address that overlap share the load in flight
// (every caller gets the template, one handle is kept). A load that does not succeed is released,
// not stored, and fails the task with LevelTemplateLoadException; an unknown level id fails it
// with UnknownLevelException. A release of an address whose load is still in flight drops that
// load: its callers still get the template, but its handle is released instead of kept.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/async/Task.h"
#include "engine/content/Addressables.h"
#include "engine/content/Template.h"
#include "engine/core/Exception.h"
#include "game/levels/LevelRepository.h"

namespace Game {

using LevelTemplate = std::shared_ptr<engine::ObjectTemplate>;

// A level template whose load did not succeed.
class LevelTemplateLoadException : public engine::Exception {
  public:
    LevelTemplateLoadException(std::string_view address, std::string_view reason);
    const std::string& address() const { return address_; }

  private:
    std::string address_;
};

class ILevelLoader {
  public:
    virtual ~ILevelLoader() = default;
    virtual engine::Task<LevelTemplate> Load(std::string levelId) = 0;
    virtual void Release(std::string_view levelId) = 0;
    virtual void ReleaseAllExcept(std::string_view levelId) = 0;
    virtual void ReleaseAll() = 0;
};

class AddressableLevelLoader : public ILevelLoader {
  public:
    // `levelRepository` is not owned and must outlive the loader.
    explicit AddressableLevelLoader(const ILevelRepository& levelRepository);
    ~AddressableLevelLoader() override;
    AddressableLevelLoader(const AddressableLevelLoader&) = delete;
    AddressableLevelLoader& operator=(const AddressableLevelLoader&) = delete;

    engine::Task<LevelTemplate> Load(std::string levelId) override;
    // Releases the held handle of the level's address; nothing held (or an unknown id): nothing.
    void Release(std::string_view levelId) override;
    // Releases every address but the level's; an unknown id keeps nothing (logged).
    void ReleaseAllExcept(std::string_view levelId) override;
    void ReleaseAll() override;

    // Addresses whose handles are held, and loads in flight (for tests and diagnostics).
    std::size_t HeldCount() const;
    bool Holds(std::string_view address) const;
    std::size_t LoadingCount() const;

    struct Store;

  private:
    const ILevelRepository& levelRepository_;
    std::shared_ptr<Store> store_;
};

}  // namespace Game
