#pragma once
// Save files: one versioned stored item per save-file version ("Save" + version), guarded by
// companion copies ("-Recovery", "-backup", "-new", "-unreadable"), one saver and one loader per
// version, and strategies that move one area of the context into the save root and back.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <fmt/format.h>

#include "data/save/DiskUtil.h"
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/reflect/Describe.h"
#include "engine/storage/Storage.h"

namespace Rook::SaveGame {

class ISaveRoot {
  public:
    virtual ~ISaveRoot() = default;
    virtual int SaveRootVersion() const = 0;
    // Gives every container that came back missing from storage an empty one.
    virtual void FixNullSaveContainers() = 0;
};

class IGameSaver {
  public:
    virtual ~IGameSaver() = default;
    virtual int SaveFileVersion() const = 0;
    // Writes a fresh root filled by the save strategies; true when written.
    [[nodiscard]] virtual bool Save(std::string_view fileName) = 0;
    // Writes the given root unchanged; true when written.
    [[nodiscard]] virtual bool Save(const ISaveRoot& saveRoot, std::string_view fileName) = 0;
};

class IGameLoader {
  public:
    virtual ~IGameLoader() = default;
    virtual int SaveFileVersion() const = 0;
    [[nodiscard]] virtual bool Load(std::string_view fileName) = 0;
    [[nodiscard]] virtual bool LoadFromRaw(std::string_view rawData,
                                           std::shared_ptr<ISaveRoot>& saveRoot,
                                           bool useLoadStrategy) = 0;
    virtual std::string GetRawFileText(std::string_view filename) = 0;
    virtual engine::storage::Settings SaveGameSettings() const = 0;
    // Whether the item reads as this version's save root, without running any strategy. An
    // item that does not read is false (its reason logged); an I/O failure is thrown. This
    // default parses the raw text through LoadFromRaw.
    [[nodiscard]] virtual bool CanRead(std::string_view fileName) {
        std::shared_ptr<ISaveRoot> root;
        return LoadFromRaw(GetRawFileText(fileName), root, false);
    }
};

template <typename T, typename K>
class ISaveStrategy {
  public:
    virtual ~ISaveStrategy() = default;
    virtual void Save(int version, T& saveRoot, K& context) = 0;
};

template <typename T, typename K>
class ILoadStrategy {
  public:
    virtual ~ILoadStrategy() = default;
    virtual void Load(int version, T& saveRoot, K& context, bool firstLoad) = 0;
};

namespace detail {
// A strategy's class name from the reflection registry, or "(undescribed class)".
std::string ClassName(std::type_index type);
// Puts `item` back from `backup` when this operation completed that backup.
void RestoreFromBackup(std::string_view item, std::string_view backup,
                       const engine::storage::Settings& settings);
// Why a load failed, for a log line of its own: the reader's error (item, place, what was
// expected) or the storage's message.
std::string Reason(const std::exception& e);
}  // namespace detail

template <typename T, typename K>
class BaseGameSaver : public IGameSaver {
  public:
    explicit BaseGameSaver(K context_) : context(std::move(context_)) {}

    virtual engine::storage::Settings SaveGameSettings() const = 0;

    void AddSaveStrategy(std::shared_ptr<ISaveStrategy<T, K>> saveStrategy) {
        if (std::find(saveStrategies.begin(), saveStrategies.end(), saveStrategy) !=
            saveStrategies.end()) {
            engine::Log::Error("Save strategy has already been added " +
                               detail::ClassName(typeid(*saveStrategy)));
            return;
        }
        saveStrategies.push_back(std::move(saveStrategy));
    }

    [[nodiscard]] bool Save(std::string_view fileName) override { return Write(fileName, nullptr); }
    [[nodiscard]] bool Save(const ISaveRoot& saveRoot, std::string_view fileName) override {
        const T* root = dynamic_cast<const T*>(&saveRoot);
        if (root == nullptr) {
            engine::Log::Error(
                fmt::format("Save Failed {} the root is not of this saver's class", fileName));
            return false;
        }
        return Write(fileName, root);
    }

  protected:
    K context;
    std::vector<std::shared_ptr<ISaveStrategy<T, K>>> saveStrategies;

  private:
    bool Write(std::string_view fileName, const T* given) {
        using engine::storage::Storage;
        const std::string item(fileName);
        const std::string backup = item + "-backup";
        engine::storage::Settings settings;
        // Unknown until the existence test has answered: a failed test leaves every item alone.
        std::optional<bool> existed;
        bool backupMade = false;
        try {
            settings = SaveGameSettings();
            existed = Storage::Exists(item, settings);
            if (*existed) {
                if (Storage::Exists(backup, settings))
                    Storage::Delete(backup, settings);
                Storage::Copy(item, backup, settings);
                backupMade = true;
            }
            T fresh{};
            if (given == nullptr) {
                for (const auto& s : saveStrategies)
                    s->Save(SaveFileVersion(), fresh, context);
            }
            Storage::Save(item, given != nullptr ? *given : fresh, settings);
            if (Storage::Exists(backup, settings))
                Storage::Delete(backup, settings);
            return true;
        } catch (const engine::storage::IOException& e) {
            engine::Log::Error("Save Failed " + item + " " + e.message() + " " + e.trace());
            try {
                if (backupMade)
                    detail::RestoreFromBackup(item, backup, settings);
                else if (existed.has_value() && !*existed)
                    Storage::Delete(item, settings);
            } catch (const engine::storage::IOException& again) {
                engine::Log::Error("Save Failed " + item + " " + again.message() + " " +
                                   again.trace());
            }
            return false;
        }
    }
};

template <typename T, typename K>
class BaseGameLoader : public IGameLoader {
  public:
    explicit BaseGameLoader(K context) : Context(std::move(context)) {}

    engine::storage::Settings SaveGameSettings() const override { return {}; }

    void AddLoadStrategy(std::shared_ptr<ILoadStrategy<T, K>> loadStrategy) {
        if (std::find(LoadStrategies.begin(), LoadStrategies.end(), loadStrategy) !=
            LoadStrategies.end()) {
            engine::Log::Error("Load strategy has already been added " +
                               detail::ClassName(typeid(*loadStrategy)));
            return;
        }
        LoadStrategies.push_back(std::move(loadStrategy));
    }

    [[nodiscard]] bool Load(std::string_view fileName) override {
        using engine::storage::Storage;
        try {
            const auto settings = SaveGameSettings();
            T root{};
            bool firstLoad = true;
            if (Storage::Exists(fileName, settings)) {
                Storage::LoadInto(fileName, root, settings);
                root.FixNullSaveContainers();
                firstLoad = false;
            }
            for (const auto& s : LoadStrategies)
                s->Load(SaveFileVersion(), root, Context, firstLoad);
            return true;
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("Load Save Game Failed {}", fileName));
            engine::Log::Error(Rook::Utils::DiskUtil::IsDiskFull(e)
                                   ? "Cannot load data because of full disk. Please clean up "
                                     "storage!"
                                   : "Cannot load data. Please contact us for support!");
            engine::Log::Error(detail::Reason(e));
            return false;
        }
    }

    // Reads the item as a T (no strategy runs). Content that does not read is false, with the
    // reader's error logged; I/O failures pass to the caller.
    [[nodiscard]] bool CanRead(std::string_view fileName) override {
        T root{};
        try {
            engine::storage::Storage::LoadInto(fileName, root, SaveGameSettings());
            return true;
        } catch (const engine::storage::FormatException& e) {
            engine::Log::Error(detail::Reason(e));
            return false;
        }
    }

    std::string GetRawFileText(std::string_view filename) override {
        const auto settings = SaveGameSettings();
        auto stream = engine::storage::Storage::OpenRead(filename, settings);
        std::string bytes = stream.ReadToEnd();
        stream.Close();
        if (settings.encrypted() && settings.decrypt)
            bytes = settings.decrypt(bytes);
        return engine::storage::DecodeText(bytes, settings.encoding, filename);
    }

  protected:
    K Context;
    std::vector<std::shared_ptr<ILoadStrategy<T, K>>> LoadStrategies;
};

class ISaveManager {
  public:
    virtual ~ISaveManager() = default;
    virtual bool DisableAsync() const = 0;
    virtual void SetDisableAsync(bool v) = 0;
    virtual bool NeedRecoverFromCorruptedSave() const = 0;
    virtual void AddSaveLoadStrategy(std::shared_ptr<IGameSaver> gameSaver,
                                     std::shared_ptr<IGameLoader> gameLoader) = 0;
    virtual void Save() = 0;
    virtual void SaveAsync(std::function<void()> onComplete) = 0;
    // True when the save was loaded (or a fresh one created).
    [[nodiscard]] virtual bool Load() = 0;
    virtual void LoadAsync(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<IGameSaver> GetSaver(int version) const = 0;
    virtual std::shared_ptr<IGameLoader> GetLoader(int version) const = 0;
    virtual std::string GetRawFileContent() = 0;
    virtual void ParseRootToSaveFile(const ISaveRoot& saveRoot, int version) = 0;
};

class ConvertibleSaveManager : public ISaveManager {
  public:
    static constexpr std::string_view SavePrefix = "Save";

    explicit ConvertibleSaveManager(engine::Component* holder) : holder_(holder) {}

    bool DisableAsync() const override { return disableAsync_; }
    void SetDisableAsync(bool v) override { disableAsync_ = v; }
    bool NeedRecoverFromCorruptedSave() const override;
    void AddSaveLoadStrategy(std::shared_ptr<IGameSaver> gameSaver,
                             std::shared_ptr<IGameLoader> gameLoader) override;
    void Save() override;
    // Saves at once; the callback is not called.
    void SaveAsync(std::function<void()> onComplete) override;
    [[nodiscard]] bool Load() override;
    // Neither loads nor calls back (it logs a warning saying so): use Load, or run LoadRoutine
    // on the holder.
    void LoadAsync(std::function<void()> onComplete) override;
    std::shared_ptr<IGameSaver> GetSaver(int version) const override;
    std::shared_ptr<IGameLoader> GetLoader(int version) const override;
    std::string GetRawFileContent() override;
    void ParseRootToSaveFile(const ISaveRoot& saveRoot, int version) override;

    // Routines for the holder component (Behaviour::StartCoroutine). Neither waits, so each has
    // done its work when the start returns; the manager must be alive when the routine starts.
    // SaveRoutine: Save(), then the callback (a failure thrown by Save ends the routine, which
    // logs it, without the callback).
    engine::Routine SaveRoutine(std::function<void()> callback);
    // LoadRoutine: Load(); a failure thrown by it is logged (its inner failure as an error, when
    // it has one, then the failure itself); the callback is called in either case.
    engine::Routine LoadRoutine(std::function<void()> callback);

    engine::Component* holder() const { return holder_; }
    static std::string ItemName(int version) { return fmt::format("{}{}", SavePrefix, version); }

  private:
    engine::Component* holder_;
    std::vector<std::shared_ptr<IGameSaver>> savers_;
    std::vector<std::shared_ptr<IGameLoader>> loaders_;
    bool disableAsync_ = false;
};

}  // namespace Rook::SaveGame
