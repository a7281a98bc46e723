// libFuzzer target for save items: the bytes are the main item "Save0" (and, after a line "--",
// a recovery item "Save0-Recovery") in a fresh save folder, read by the save manager. Whatever
// the bytes, the load gives true or false without a crash; an item that does not load stays as
// it was; a load that succeeds saves and loads back to the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/save/SaveFiles.h"
#include "engine/core/Application.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

enum class Medal { None, Bronze, Gold };
TB_ENUM(Medal, None, Bronze, Gold);

struct Level {
    std::string id;
    int stars = 0;
    float best = 0.f;
    Medal medal = Medal::None;
    bool operator==(const Level&) const = default;
    TB_RECORD(Level, "Fuzz.Save") {
        type.Field("id", &Level::id)
            .Field("stars", &Level::stars)
            .Field("best", &Level::best)
            .Field("medal", &Level::medal);
    }
};

struct Wallet {
    // These defaults are what the state falls back to when the entry point resets it between
    // saving and loading back, so a field the save left out would show up there as 100 or 3.
    std::int64_t brains = 100;
    std::uint8_t hints = 3;
    bool operator==(const Wallet&) const = default;
    TB_RECORD(Wallet, "Fuzz.Save") {
        type.Field("brains", &Wallet::brains).Field("hints", &Wallet::hints);
    }
};

struct Root : Rook::SaveGame::ISaveRoot {
    int current = 1;
    bool sound = true;
    double played = 0.0;
    Wallet wallet;
    std::vector<Level> levels;
    std::vector<std::vector<int>> worlds;
    // Saver and Loader give the same 0 as their file version, so one version number runs through
    // the whole round trip.
    int SaveRootVersion() const override { return 0; }
    // The containers are held by value and cannot be null, so there is nothing to repair.
    void FixNullSaveContainers() override {}
    bool Same(const Root& o) const {
        // NaN never comes back from a save (it is written as null), so compare what can.
        return current == o.current && sound == o.sound &&
               (played == o.played || (played != played && o.played != o.played)) &&
               wallet == o.wallet && worlds == o.worlds && LevelsSame(o);
    }
    // Goes field by field rather than through Level's own ==, because best can be NaN and NaN
    // never equals itself. Two NaNs count as the same here, while NaN against 0.5 still counts as
    // a difference. The sizes are compared first, so the index into o.levels stays in range.
    bool LevelsSame(const Root& o) const {
        if (levels.size() != o.levels.size())
            return false;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Level& a = levels[i];
            const Level& b = o.levels[i];
            if (a.id != b.id || a.stars != b.stars || a.medal != b.medal ||
                !(a.best == b.best || (a.best != a.best && b.best != b.best)))
                return false;
        }
        return true;
    }
    TB_RECORD(Root, "Fuzz.Save") {
        type.Field("current", &Root::current)
            .Field("sound", &Root::sound)
            .Field("played", &Root::played)
            .Field("wallet", &Root::wallet)
            .Field("levels", &Root::levels)
            .Field("worlds", &Root::worlds);
    }
};

// The live state on the far side of the save root: Out copies from it and In copies into it.
struct Game {
    Root state;
};

// Copies the game into the root, field by field. A field added to Root has to be added here, in
// In, in Same and in the record below it, or the round trip either loses it or does not notice
// that it changed.
struct Out : Rook::SaveGame::ISaveStrategy<Root, Game*> {
    void Save(int, Root& root, Game*& game) override {
        root.current = game->state.current;
        root.sound = game->state.sound;
        root.played = game->state.played;
        root.wallet = game->state.wallet;
        root.levels = game->state.levels;
        root.worlds = game->state.worlds;
    }
};
// The mirror of Out. The version and the flag are ignored, since there is one layout to read.
struct In : Rook::SaveGame::ILoadStrategy<Root, Game*> {
    void Load(int, Root& root, Game*& game, bool) override {
        game->state.current = root.current;
        game->state.sound = root.sound;
        game->state.played = root.played;
        game->state.wallet = root.wallet;
        game->state.levels = root.levels;
        game->state.worlds = root.worlds;
    }
};
// The game is passed on as a raw pointer and is not owned, so it has to outlive the saver; the
// same holds for Loader.
struct Saver : Rook::SaveGame::BaseGameSaver<Root, Game*> {
    explicit Saver(Game* g) : BaseGameSaver(g) { AddSaveStrategy(std::make_shared<Out>()); }
    int SaveFileVersion() const override { return 0; }
    engine::storage::Settings SaveGameSettings() const override { return {}; }
};
struct Loader : Rook::SaveGame::BaseGameLoader<Root, Game*> {
    explicit Loader(Game* g) : BaseGameLoader(g) { AddLoadStrategy(std::make_shared<In>()); }
    int SaveFileVersion() const override { return 0; }
    // Declines every raw text and leaves the root pointer as it was, so this loader adds no format
    // of its own.
    bool LoadFromRaw(std::string_view, std::shared_ptr<Rook::SaveGame::ISaveRoot>&,
                     bool) override {
        return false;
    }
};

namespace fs = std::filesystem;

// The directory is made once per process and shared by all inputs. The persistent data path is set
// before storage is asked for its default folder, and the answer is then kept.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (fs::temp_directory_path() / "trickbox-fuzz-save-XXXXXX").string();
        // mkdtemp writes the real name over the six X characters in place, so it needs the
        // string's own writable buffer, and pattern holds the finished path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        engine::Application::SetPersistentDataPath(pattern);
        return engine::storage::Storage::DefaultFolder();
    }();
    return folder;
}

// Binary mode keeps the input byte for byte. The stream is a temporary that closes at the end of
// the statement, so the bytes are written out before the manager reads them. The folder must exist
// already, because a stream does not create directories.
void Put(const std::string& name, std::string_view bytes) {
    std::ofstream(Folder() + "/" + name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Get(const std::string& name) {
    std::ifstream in(Folder() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    namespace fs = std::filesystem;
    const std::string& folder = fuzz::Folder();
    // Starts each input from an empty folder, as an item left by the input before could change the
    // outcome and make a failure impossible to repeat from its bytes alone.
    fs::remove_all(folder);
    fs::create_directories(folder);

    std::string_view text = fuzz::InputText(data, size);
    std::string_view recovery;
    // Tells an empty recovery item from none: an input that ends right after the separator still
    // writes an empty file.
    bool hasRecovery = false;
    // Splits at the first separator, which is 4 characters long. For "{}\n--\n[]" cut is 2, the
    // recovery starts at 6 as "[]" and the main item is "{}". The recovery is taken first, because
    // once text is shortened nothing is left behind the cut. A later separator stays part of the
    // recovery.
    if (auto cut = text.find("\n--\n"); cut != std::string_view::npos) {
        recovery = text.substr(cut + 4);
        text = text.substr(0, cut);
        hasRecovery = true;
    }
    fuzz::Put("Save0", text);
    if (hasRecovery)
        fuzz::Put("Save0-Recovery", recovery);

    // Declared before the manager so that it is destroyed after it, as the saver and loader point
    // to it.
    fuzz::Game game;
    Rook::SaveGame::ConvertibleSaveManager manager(nullptr);
    manager.AddSaveLoadStrategy(std::make_shared<fuzz::Saver>(&game),
                                std::make_shared<fuzz::Loader>(&game));
    const bool loaded = manager.Load();
    if (!loaded) {
        // Nothing the player had is lost: the main item is there as it was (or, when the
        // recovery item read, as the recovery item), and nothing was deleted.
        const std::string main = fuzz::Get("Save0");
        if (main != text && !(hasRecovery && main == recovery))
            std::abort();
    } else {
        const fuzz::Root before = game.state;
        manager.Save();
        // Wipes the state first, so that the comparison sees what the second load brought back and
        // not values still lying in memory.
        game.state = fuzz::Root{};
        if (!manager.Load() || !game.state.Same(before))
            std::abort();
    }
    return 0;
}
