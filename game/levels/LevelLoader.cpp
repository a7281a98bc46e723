/*
 * Turns a level id into its template: the repository gives the address, and the Store tells
 * whether that address is held, loading or neither. Load answers from a held handle, joins a
 * running flight or starts Fetch, which keeps or releases the handle once the wait ends. Releases
 * work on the same Store, and they reach a running load through its Flight.
 */
#include "game/levels/LevelLoader.h"

#include <exception>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Game {

using engine::Addressables;
using engine::AssetHandle;
using engine::AsyncOperationStatus;
using engine::ObjectTemplate;
using engine::Task;

namespace {

// One running load and the task its callers wait on. Fetch holds its own pointer to it, so dropped
// can still be read after the map entry is gone.
struct Flight {
    Task<LevelTemplate> task;
    // Set by a release while the load runs: the finished handle is released, not kept.
    bool dropped = false;
};

}  // namespace

// Shared with the running loads, so that a load finishing after the loader is gone touches
// nothing that died with it.
struct AddressableLevelLoader::Store {
    // Keyed by template address, not level id, so two levels with the same template share one
    // handle.
    std::unordered_map<std::string, AssetHandle<ObjectTemplate>> levelLoaders;
    std::unordered_map<std::string, std::shared_ptr<Flight>> inFlight;

    Store() {
        levelLoaders.reserve(2);
        inFlight.reserve(2);
    }

    // The pointer is compared as well as the address. If a load is released and the address is
    // requested again, the entry belongs to the newer flight, and the older one must not erase it
    // when it finishes.
    void EndFlight(const std::string& address, const std::shared_ptr<Flight>& flight) {
        const auto it = inFlight.find(address);
        if (it != inFlight.end() && it->second == flight)
            inFlight.erase(it);
    }

    // Releases the held handle and drops the load in flight of `address`.
    void ReleaseAddress(const std::string& address) {
        if (const auto it = levelLoaders.find(address); it != levelLoaders.end()) {
            Addressables::Release(it->second);
            levelLoaders.erase(it);
        }
        if (const auto it = inFlight.find(address); it != inFlight.end()) {
            it->second->dropped = true;
            inFlight.erase(it);
        }
    }

    template <typename Keep>
    void ReleaseWhere(Keep keep) {
        // Addresses are copied out first because ReleaseAddress erases from both maps, which would
        // invalidate the iterators of a loop still running over them.
        std::vector<std::string> addresses;
        for (const auto& [address, handle] : levelLoaders) {
            if (!keep(address))
                addresses.push_back(address);
        }
        for (const auto& [address, flight] : inFlight) {
            if (!keep(address))
                addresses.push_back(address);
        }
        for (const auto& address : addresses)
            ReleaseAddress(address);
    }
};

namespace {

using Store = AddressableLevelLoader::Store;

// The parameters are taken by value so that they live in the coroutine frame across the wait; the
// loader itself is never touched here.
Task<LevelTemplate> Fetch(std::shared_ptr<Store> store, std::string address,
                          std::shared_ptr<Flight> flight) {
    auto handle = Addressables::LoadAssetAsync<ObjectTemplate>(address);
    // The exception is kept instead of handled in the catch block, so that EndFlight runs on both
    // paths. A failed load thus leaves no entry behind, and the next Load of the address starts
    // afresh.
    std::exception_ptr waitFailure;
    try {
        co_await handle.WaitAsync();
    } catch (...) {
        waitFailure = std::current_exception();
    }
    store->EndFlight(address, flight);
    if (waitFailure) {
        Addressables::Release(handle);
        std::rethrow_exception(waitFailure);
    }
    // The template pointer is copied before the handle may be released, so callers of a dropped
    // load still receive it.
    LevelTemplate result = handle.Result();
    if (handle.Status() != AsyncOperationStatus::Succeeded || !result) {
        std::string reason = handle.errorMessage();
        if (reason.empty())
            reason = "no template was loaded";
        Addressables::Release(handle);
        throw LevelTemplateLoadException(address, reason);
    }
    if (flight->dropped)
        Addressables::Release(handle);
    else
        store->levelLoaders.insert_or_assign(address, handle);
    co_return result;
}

// Gives each caller a task of its own over the shared one; a failure of the shared load comes out
// of the co_await and so reaches every caller that waits.
Task<LevelTemplate> Join(Task<LevelTemplate> task) {
    LevelTemplate result = co_await task;
    co_return result;
}

}  // namespace

LevelTemplateLoadException::LevelTemplateLoadException(std::string_view address,
                                                       std::string_view reason)
    : engine::Exception(fmt::format("Level template '{0}' did not load: {1}", address, reason)),
      address_(address) {}

AddressableLevelLoader::AddressableLevelLoader(const ILevelRepository& levelRepository)
    : levelRepository_(levelRepository), store_(std::make_shared<Store>()) {}

AddressableLevelLoader::~AddressableLevelLoader() {
    // Marks running loads as dropped too. Their Fetch keeps the Store alive and releases the
    // handle when the load ends.
    store_->ReleaseWhere([](const std::string&) { return false; });
}

Task<LevelTemplate> AddressableLevelLoader::Load(std::string levelId) {
    const auto level = levelRepository_.GetById(levelId);
    if (!level) {
        // The throw sits in a coroutine, made one by the co_return, so the failure arrives through
        // the task and not out of Load itself. The id is passed as a parameter because a capture
        // would die with the lambda.
        auto failed = [](std::string id) -> Task<LevelTemplate> {
            throw UnknownLevelException(id, "AddressableLevelLoader.Load");
            co_return nullptr;
        };
        return failed(std::move(levelId));
    }
    const std::string& address = level->TemplateAddress();
    if (const auto it = store_->levelLoaders.find(address); it != store_->levelLoaders.end())
        return Task<LevelTemplate>::FromResult(it->second.Result());
    if (const auto it = store_->inFlight.find(address); it != store_->inFlight.end())
        return Join(it->second->task);

    auto flight = std::make_shared<Flight>();
    // Entered before Fetch is called, so that EndFlight finds the entry even if the load finishes
    // within that call.
    store_->inFlight.emplace(address, flight);
    flight->task = Fetch(store_, address, flight);
    return Join(flight->task);
}

void AddressableLevelLoader::Release(std::string_view levelId) {
    const auto level = levelRepository_.GetById(levelId);
    if (level)
        store_->ReleaseAddress(level->TemplateAddress());
}

void AddressableLevelLoader::ReleaseAllExcept(std::string_view levelId) {
    const auto level = levelRepository_.GetById(levelId);
    if (!level) {
        engine::Log::Warning(fmt::format(
            "[AddressableLevelLoader] ReleaseAllExcept: no level with id '{0}': releasing all",
            levelId));
        ReleaseAll();
        return;
    }
    const std::string keep = level->TemplateAddress();
    store_->ReleaseWhere([&keep](const std::string& address) { return address == keep; });
}

void AddressableLevelLoader::ReleaseAll() {
    store_->ReleaseWhere([](const std::string&) { return false; });
}

std::size_t AddressableLevelLoader::HeldCount() const {
    return store_->levelLoaders.size();
}

bool AddressableLevelLoader::Holds(std::string_view address) const {
    return store_->levelLoaders.find(std::string(address)) != store_->levelLoaders.end();
}

// A dropped flight has left the map, so it is not counted even while its load still runs.
std::size_t AddressableLevelLoader::LoadingCount() const {
    return store_->inFlight.size();
}

}  // namespace Game
