/*
 * Holds the levels in list order and finds them by id, by order or as neighbours. The two derived
 * repositories only differ in where their rows come from: both fill the list through Add in their
 * constructors, and Add numbers the levels.
 */
#include "game/levels/LevelRepository.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/sheet/CSVSerializer.h"
#include "engine/core/Log.h"

namespace Game {

UnknownLevelException::UnknownLevelException(std::string_view levelId, std::string_view where)
    : engine::Exception(fmt::format("{0}: no level with id '{1}'", where, levelId)),
      levelId_(levelId) {}

LevelRepositoryBase::LevelRepositoryBase() {
    // Only room set aside, not a limit on the number of levels.
    levels_.reserve(50);
}

void LevelRepositoryBase::Add(std::string id, std::string templateAddress) {
    // Taken before the push, so orders run 1, 2, 3 without gaps and the last order equals
    // LevelNumber.
    const auto order = static_cast<std::int32_t>(levels_.size() + 1);
    levels_.push_back(
        std::make_shared<LevelRuntime>(std::move(id), std::move(templateAddress), order));
}

std::int32_t LevelRepositoryBase::LevelNumber() const {
    return static_cast<std::int32_t>(levels_.size());
}

// Ids are not checked for duplicates when added; with two equal ids the earlier level is found.
std::shared_ptr<LevelRuntime> LevelRepositoryBase::GetById(std::string_view id) const {
    for (const auto& level : levels_) {
        if (level->Id() == id)
            return level;
    }
    return nullptr;
}

std::shared_ptr<LevelRuntime> LevelRepositoryBase::GetByOrder(std::int32_t order) const {
    for (const auto& level : levels_) {
        if (level->Order() == order)
            return level;
    }
    return nullptr;
}

std::shared_ptr<LevelRuntime> LevelRepositoryBase::First() const {
    return levels_.empty() ? nullptr : levels_.front();
}

bool LevelRepositoryBase::IsFirst(const LevelRuntime* level) const {
    // Compares the object, not the id: another LevelRuntime with the same id is not the first
    // level.
    return level != nullptr && !levels_.empty() && levels_.front().get() == level;
}

std::shared_ptr<LevelRuntime> LevelRepositoryBase::Clamped(std::int64_t order) const {
    // With three levels, the next of order 3 asks for 4, is clamped to 3 and gives the last level
    // again. The previous of order 1 asks for 0, which no level has, so the result is null.
    const std::int64_t clamped = std::clamp<std::int64_t>(order, 0, LevelNumber());
    return GetByOrder(static_cast<std::int32_t>(clamped));
}

std::shared_ptr<LevelRuntime> LevelRepositoryBase::GetNextLevel(std::int32_t order) const {
    // Widened before the addition, so the largest 32-bit order cannot overflow; the clamp brings
    // it back into range before the narrowing cast.
    return Clamped(static_cast<std::int64_t>(order) + 1);
}

std::shared_ptr<LevelRuntime> LevelRepositoryBase::GetPreviousLevel(std::int32_t order) const {
    return Clamped(static_cast<std::int64_t>(order) - 1);
}

std::shared_ptr<LevelRuntime> LevelRepositoryBase::GetNextLevel(std::string_view id) const {
    const auto level = GetById(id);
    if (!level)
        throw UnknownLevelException(id, "GetNextLevel");
    return GetNextLevel(level->Order());
}

std::shared_ptr<LevelRuntime> LevelRepositoryBase::GetPreviousLevel(std::string_view id) const {
    const auto level = GetById(id);
    if (!level)
        throw UnknownLevelException(id, "GetPreviousLevel");
    return GetPreviousLevel(level->Order());
}

bool LevelRepositoryBase::IsNextLevel(std::int32_t order, std::int32_t nextOrder) const {
    // The 64-bit difference cannot overflow for any two orders. Only the numbers are compared;
    // neither needs to belong to a level.
    return static_cast<std::int64_t>(nextOrder) - order == 1;
}

SheetLevelRepository::SheetLevelRepository(
    const std::vector<std::shared_ptr<SheetLevelData>>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!rows[k]) {
            engine::Log::Error(fmt::format("[SheetLevelRepository] row {0} is empty: skipped", k));
            // A skipped row uses up no order: with rows A, empty, C, level C gets order 2.
            continue;
        }
        Add(rows[k]->Id, rows[k]->TemplateAddress);
    }
}

RemoteLevelRepository::RemoteLevelRepository(std::string_view text) {
    using Rook::Sheet::CSVSerializer;
    const auto rows = CSVSerializer::ParseCSV(text, ',');
    for (auto& record : CSVSerializer::Deserialize<RemoteLevelData>(rows))
        Add(std::move(record.Id), std::move(record.TemplateAddress));
    // An empty list is only logged; the repository stays usable, with First and the lookups giving
    // null.
    if (LevelNumber() == 0)
        engine::Log::Error("[RemoteLevelRepository] the level list holds no levels");
}

}  // namespace Game
