#pragma once
// The level catalogue: the game's levels in order, built once at start-up either from the level
// rows of the game's spreadsheet data or from a comma-separated level list.
//
// Lookups give none for a missing entry. The operations that need an entry (GetNextLevel(id),
// GetPreviousLevel(id)) throw UnknownLevelException when the id is not in the catalogue.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exception.h"
#include "game/levels/LevelRows.h"
#include "game/levels/LevelRuntime.h"

namespace Game {

using LevelList = std::vector<std::shared_ptr<LevelRuntime>>;

// An operation that needs a level (or a level's world) was given an id it does not know.
class UnknownLevelException : public engine::Exception {
  public:
    explicit UnknownLevelException(std::string_view levelId, std::string_view where);
    const std::string& levelId() const { return levelId_; }

  private:
    std::string levelId_;
};

class ILevelRepository {
  public:
    virtual ~ILevelRepository() = default;
    virtual std::int32_t LevelNumber() const = 0;
    virtual const LevelList& GetAll() const = 0;
    // The first level whose id equals `id` exactly; none when there is none.
    virtual std::shared_ptr<LevelRuntime> GetById(std::string_view id) const = 0;
    virtual std::shared_ptr<LevelRuntime> GetByOrder(std::int32_t order) const = 0;
    // None when the catalogue is empty.
    virtual std::shared_ptr<LevelRuntime> First() const = 0;
    // Whether `level` is the very object First() gives.
    virtual bool IsFirst(const LevelRuntime* level) const = 0;
    virtual std::shared_ptr<LevelRuntime> GetNextLevel(std::string_view id) const = 0;
    virtual std::shared_ptr<LevelRuntime> GetPreviousLevel(std::string_view id) const = 0;
    // The level of order `order + 1` clamped to 0..LevelNumber: the last level's next is itself.
    virtual std::shared_ptr<LevelRuntime> GetNextLevel(std::int32_t order) const = 0;
    // The level of order `order - 1` clamped to 0..LevelNumber: the first level has none.
    virtual std::shared_ptr<LevelRuntime> GetPreviousLevel(std::int32_t order) const = 0;
    virtual bool IsNextLevel(std::int32_t order, std::int32_t nextOrder) const = 0;
};

// The shared behaviour of both catalogues; they differ only in where the levels come from.
class LevelRepositoryBase : public ILevelRepository {
  public:
    std::int32_t LevelNumber() const override;
    const LevelList& GetAll() const override { return levels_; }
    std::shared_ptr<LevelRuntime> GetById(std::string_view id) const override;
    std::shared_ptr<LevelRuntime> GetByOrder(std::int32_t order) const override;
    std::shared_ptr<LevelRuntime> First() const override;
    bool IsFirst(const LevelRuntime* level) const override;
    std::shared_ptr<LevelRuntime> GetNextLevel(std::string_view id) const override;
    std::shared_ptr<LevelRuntime> GetPreviousLevel(std::string_view id) const override;
    std::shared_ptr<LevelRuntime> GetNextLevel(std::int32_t order) const override;
    std::shared_ptr<LevelRuntime> GetPreviousLevel(std::int32_t order) const override;
    bool IsNextLevel(std::int32_t order, std::int32_t nextOrder) const override;

  protected:
    LevelRepositoryBase();
    // Appends a level with the next order.
    void Add(std::string id, std::string templateAddress);

  private:
    std::shared_ptr<LevelRuntime> Clamped(std::int64_t order) const;
    LevelList levels_;
};

// From the level rows, in sheet order; no row is refused (empty or repeated ids stay). A null
// row is skipped (logged).
class SheetLevelRepository : public LevelRepositoryBase {
  public:
    explicit SheetLevelRepository(const std::vector<std::shared_ptr<SheetLevelData>>& rows);
};

// From a level-list text: comma-separated records with a header naming "Id" and
// "TemplateAddress"; blank lines are no records. A text without levels gives an empty
// catalogue (logged as an error).
class RemoteLevelRepository : public LevelRepositoryBase {
  public:
    explicit RemoteLevelRepository(std::string_view text);
};

}  // namespace Game
