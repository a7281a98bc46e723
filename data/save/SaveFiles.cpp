/*
 * Writes and reads the game's save items through registered pairs of savers and loaders, each with
 * a format version. Both lists are kept sorted by version: saving uses the last saver, while
 * loading starts at the lowest version whose item exists and converts it upwards step by step.
 * Copies under derived names guard the data on the way: "-Recovery" around a save, "-backup" while
 * a replacement is taken in, "-unreadable" for an item that failed to load. A leftover "-Recovery"
 * item tells a later load that a save may not have finished.
 */
#include "data/save/SaveFiles.h"

#include <exception>

#include "engine/reflect/Type.h"

namespace Rook::SaveGame {

using engine::Log;
using engine::storage::IOException;
using engine::storage::Storage;
using Rook::Utils::DiskUtil;

namespace {

constexpr const char* kReplacement = "Save0-new";
// Where a recovery item that does not read is set aside (without "-Recovery" in its name, so
// that it no longer counts as a recovery to make).
constexpr const char* kUnreadableRecovery = "-unreadable-recovery";
constexpr const char* kLoadFullDisk =
    "Cannot load data because of full disk. Please clean up storage!";
constexpr const char* kLoadSupport = "Cannot load data. Please contact us for support!";

void LogIO(const IOException& e) {
    Log::Error(e.message() + "    " + e.trace());
}

// Keeps a copy of an item that exists but did not load, so that no later save can lose the only
// copy of the player's progress. A later unreadable item replaces the copy.
void KeepUnreadable(const std::string& item) {
    const std::string keep = item + "-unreadable";
    // Storage failures end here, so that Load still gets to its restore step when the copy cannot
    // be made.
    try {
        if (!Storage::Exists(item))
            return;
        if (Storage::Exists(keep))
            Storage::Delete(keep);
        Storage::Copy(item, keep);
        Log::Warning(fmt::format("Kept a copy of the unreadable save as {}", keep));
    } catch (const IOException& e) {
        LogIO(e);
        Log::Error(fmt::format("Cannot keep a copy of the unreadable save {}", item));
    }
}

}  // namespace

namespace detail {

std::string ClassName(std::type_index type) {
    const auto* info = engine::reflect::Registry::FindCpp(type);
    return info != nullptr ? info->fullName() : std::string("(undescribed class)");
}

std::string Reason(const std::exception& e) {
    return e.what();
}

void RestoreFromBackup(std::string_view item, std::string_view backup,
                       const engine::storage::Settings& settings) {
    // The backup goes last: if the copy throws, it is still there. The settings apply to the item
    // and the backup alike.
    Storage::Delete(item, settings);
    Storage::Copy(backup, item, settings);
    Storage::Delete(backup, settings);
}

}  // namespace detail

bool ConvertibleSaveManager::NeedRecoverFromCorruptedSave() const {
    try {
        for (const auto& name : Storage::List()) {
            if (name.find("-Recovery") != std::string::npos)
                return true;
        }
    } catch (const IOException& e) {
        LogIO(e);
    }
    return false;
}

void ConvertibleSaveManager::AddSaveLoadStrategy(std::shared_ptr<IGameSaver> gameSaver,
                                                 std::shared_ptr<IGameLoader> gameLoader) {
    if (!gameSaver || !gameLoader) {
        Log::Error("ConvertibleSaveManager: a saver and a loader are both required");
        return;
    }
    // The lists are sorted apart but indexed together in Load, so the saver and loader of a pair
    // need the same version. Pairs added as 2, 0, 1 end up as 0, 1, 2. The sort is stable: of
    // equal versions the one added later stays behind the other.
    savers_.push_back(std::move(gameSaver));
    loaders_.push_back(std::move(gameLoader));
    std::stable_sort(savers_.begin(), savers_.end(), [](const auto& a, const auto& b) {
        return a->SaveFileVersion() < b->SaveFileVersion();
    });
    std::stable_sort(loaders_.begin(), loaders_.end(), [](const auto& a, const auto& b) {
        return a->SaveFileVersion() < b->SaveFileVersion();
    });
}

// The argument is a position in the sorted list and is not compared with SaveFileVersion: with
// versions 3 and 5 registered, GetSaver(1) gives version 5 and GetSaver(3) gives null.
std::shared_ptr<IGameSaver> ConvertibleSaveManager::GetSaver(int version) const {
    if (version < 0 || static_cast<std::size_t>(version) >= savers_.size())
        return nullptr;
    return savers_[static_cast<std::size_t>(version)];
}

std::shared_ptr<IGameLoader> ConvertibleSaveManager::GetLoader(int version) const {
    if (version < 0 || static_cast<std::size_t>(version) >= loaders_.size())
        return nullptr;
    return loaders_[static_cast<std::size_t>(version)];
}

// The recovery copy brackets the write: it is made before the main item is overwritten and removed
// only after the saver reports success. A save that fails or is cut short therefore leaves it for
// Load to find. A storage failure while making the copy is logged and does not stop the save.
void ConvertibleSaveManager::Save() {
    if (savers_.empty()) {
        Log::Error("Game cannot be saved. There is no game saver. Require at least one");
        return;
    }
    const auto& saver = savers_.back();
    const int v = saver->SaveFileVersion();
    const std::string main = ItemName(v);
    const std::string recovery = main + "-Recovery";
    try {
        if (Storage::Exists(recovery))
            Storage::Delete(recovery);
        Storage::Copy(main, recovery);
    } catch (const IOException& e) {
        LogIO(e);
        Log::Error(DiskUtil::IsDiskFull(e)
                       ? "Cannot create recovery data because of full disk. Please clean up "
                         "storage!"
                       : "Cannot create recovery data. Please contact us for support!");
        // A copy never leaves a partial item, so whatever recovery item is there is whole: it is
        // left as it is (a failed existence test must not cost the player a good copy).
    }
    if (saver->Save(main)) {
        try {
            if (Storage::Exists(recovery))
                Storage::Delete(recovery);
        } catch (const IOException& e) {
            LogIO(e);
            Log::Error(fmt::format("Cannot remove the recovery item {} after the save", recovery));
        }
        Log::Info(fmt::format("Succeed in saving game successfully version {0}", v));
    } else {
        Log::Info(fmt::format("Failed to save game version {0}", v));
    }
}

void ConvertibleSaveManager::SaveAsync(std::function<void()>) {
    Save();
}

void ConvertibleSaveManager::LoadAsync(std::function<void()>) {
    Log::Warning(
        "ConvertibleSaveManager.LoadAsync does not load and does not call back: use Load "
        "or LoadRoutine");
}

// The callback runs whether or not the save succeeded; Save reports a failed write only in the
// log.
engine::Routine ConvertibleSaveManager::SaveRoutine(std::function<void()> callback) {
    Save();
    if (callback)
        callback();
    co_return;
}

// Exceptions from Load stop here, so the callback runs after a failed load too and is not told the
// result.
engine::Routine ConvertibleSaveManager::LoadRoutine(std::function<void()> callback) {
    try {
        Load();
    } catch (const std::exception& e) {
        try {
            // Does nothing when e carries no nested exception. Otherwise the cause is logged
            // before the exception that wraps it.
            std::rethrow_if_nested(e);
        } catch (const std::exception& inner) {
            Log::Error(inner.what());
        } catch (...) {
            Log::CurrentException();
        }
        Log::Exception(e);
    } catch (...) {
        Log::CurrentException();
    }
    if (callback)
        callback();
    co_return;
}

// The recovery and replacement steps change which items exist, so they must come before the search
// for the lowest version. False means that no loader is registered, or that a load or conversion
// step failed; storage errors outside the try blocks reach the caller.
bool ConvertibleSaveManager::Load() {
    if (loaders_.empty()) {
        Log::Error("Game cannot be loaded. There is no game loader. Require at least one");
        return false;
    }
    const auto& newest = loaders_.back();
    const std::string main = ItemName(newest->SaveFileVersion());
    const std::string backup = main + "-backup";
    const std::string recovery = main + "-Recovery";
    bool backupMade = false;  // only a backup this load completed is ever restored

    // Recovery (not guarded: a failure here reaches the caller with the recovery item in place).
    // Only a recovery item that reads replaces the main item; one that does not is set aside and
    // the main item is read as it is.
    if (Storage::Exists(recovery)) {
        if (newest->CanRead(recovery)) {
            Storage::Delete(main);
            // Copied, not moved: the recovery item is deleted only after the whole load has
            // succeeded, so a failure before that can be retried from it.
            Storage::Copy(recovery, main);
        } else {
            const std::string aside = main + kUnreadableRecovery;
            if (Storage::Exists(aside))
                Storage::Delete(aside);
            Storage::Move(recovery, aside);
            Log::Warning(fmt::format(
                "The recovery item {} does not read; it is kept as {} and {} is loaded as it is",
                recovery, aside, main));
        }
    }

    // Replacement.
    if (Storage::Exists(kReplacement)) {
        Log::Info(std::string("server SaveGame: ") + kReplacement +
                  " detected. try use loader version 0");
        try {
            if (Storage::Exists(backup))
                Storage::Delete(backup);
            if (Storage::Exists(main)) {
                Storage::Move(main, backup);
                backupMade = true;
            }
            if (Storage::Exists("Save0"))
                Storage::Delete("Save0");
            Storage::Move(kReplacement, "Save0");
        } catch (const IOException& e) {
            Log::Exception(e);
            Log::Error(DiskUtil::IsDiskFull(e) ? kLoadFullDisk : kLoadSupport);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        // The main item went to the backup but the replacement did not arrive: put it back.
        if (backupMade) {
            try {
                if (!Storage::Exists(main)) {
                    Storage::Move(backup, main);
                    backupMade = false;
                }
            } catch (const IOException& e) {
                LogIO(e);
            }
        }
    }

    // Puts the earlier main item back after a failed load. Without a backup made by this load it
    // changes nothing.
    const auto restore = [&] {
        if (backupMade && Storage::Exists(backup)) {
            if (Storage::Exists(main))
                Storage::Delete(main);
            Storage::Move(backup, main);
        }
    };

    bool ok = true;
    // The list size stands for "no item found". The search goes up from the lowest version, so an
    // old item is converted even when a newer one exists.
    std::size_t first = loaders_.size();
    for (std::size_t i = 0; i < loaders_.size(); ++i) {
        if (Storage::Exists(ItemName(loaders_[i]->SaveFileVersion()))) {
            first = i;
            break;
        }
    }
    if (first == loaders_.size()) {
        const int v = newest->SaveFileVersion();
        // No save item exists here. The newest loader is asked for the main item all the same, and
        // its success is logged as a newly created save.
        ok = newest->Load(main);
        if (ok) {
            Log::Info(fmt::format("Create save game version {0}", v));
            if (Storage::Exists(recovery))
                Storage::Delete(recovery);
        } else {
            Log::Error(fmt::format("Failed to create save game version {0}", v));
            restore();
        }
    } else {
        // With versions 0, 1, 2 and only item 0 present: load 0, write 1, delete 0, load 1, write
        // 2, delete 1, load 2. The last loader has no next saver and just loads.
        for (std::size_t i = first; i < loaders_.size() && ok; ++i) {
            const int v = loaders_[i]->SaveFileVersion();
            const std::string item = ItemName(v);
            if (!loaders_[i]->Load(item)) {
                // Must come before restore(), which can delete this item: in the last turn it is
                // the main item itself.
                KeepUnreadable(item);
                Log::Error(fmt::format("Failed to load from save version {0}", v));
                restore();
                ok = false;
                break;
            }
            if (i + 1 < savers_.size()) {
                const auto& next = savers_[i + 1];
                const int w = next->SaveFileVersion();
                if (next->Save(ItemName(w))) {
                    Log::Info(fmt::format("Convert save from {0} to {1}", v, w));
                    // Deleted only now that the next version has been written. When that write
                    // fails, the old item stays and a later load can start from it again.
                    Storage::Delete(item);
                } else {
                    Log::Error(
                        fmt::format("Failed to update save from save version {0} to {1}", v, w));
                    restore();
                    ok = false;
                }
            }
        }
        // Kept after a failed load, so that the next one can use it.
        if (ok && Storage::Exists(recovery))
            Storage::Delete(recovery);
    }
    if (Storage::Exists(backup))
        Storage::Delete(backup);
    return ok;
}

std::string ConvertibleSaveManager::GetRawFileContent() {
    // Lowest version first: with several items present the oldest format is returned, and with
    // none an empty string.
    for (const auto& loader : loaders_) {
        const std::string item = ItemName(loader->SaveFileVersion());
        if (Storage::Exists(item, loader->SaveGameSettings()))
            return loader->GetRawFileText(item);
    }
    return {};
}

void ConvertibleSaveManager::ParseRootToSaveFile(const ISaveRoot& saveRoot, int version) {
    // Compares the version number itself, not a position as GetSaver does. Both a loader and a
    // saver of that version must be registered.
    const auto hasLoader = std::any_of(loaders_.begin(), loaders_.end(), [&](const auto& l) {
        return l->SaveFileVersion() == version;
    });
    if (!hasLoader) {
        Log::Error(fmt::format("gameLoader {0} not exist. Cannot parse raw string into save file",
                               version));
        return;
    }
    auto saver = std::find_if(savers_.begin(), savers_.end(),
                              [&](const auto& s) { return s->SaveFileVersion() == version; });
    if (saver == savers_.end()) {
        Log::Error(fmt::format("gameSaver {0} not exist. Cannot save file", version));
        return;
    }
    // Written under a name of its own, so the current item is untouched. Load takes in such an
    // item only under the name "Save0-new".
    if (!(*saver)->Save(saveRoot, ItemName(version) + "-new"))
        Log::Error(fmt::format("failed to save rootSave with {0}. ", version));
}

}  // namespace Rook::SaveGame
