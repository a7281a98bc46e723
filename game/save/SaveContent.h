#pragma once
// What the game keeps in its one save file (item "Save0") and how it moves between the file and
// the running game: the root and its records, the saver and loader of save-file version 0 and
// the two strategies that copy the play state in and out.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/save/SaveFiles.h"
#include "engine/reflect/Describe.h"
#include "engine/storage/Storage.h"
#include "game/levels/LevelState.h"

namespace Game {

class GameContext;

struct LevelSave {
    std::string Id;
    LevelState State = static_cast<LevelState>(0);
    TB_RECORD(LevelSave, "Game") {
        type.Field("Id", &LevelSave::Id).Field("State", &LevelSave::State);
    }
};

struct MapSave {
    std::string MapId;
    std::vector<LevelSave> LevelSaves;
    TB_RECORD(MapSave, "Game") {
        type.Field("MapId", &MapSave::MapId).Field("LevelSaves", &MapSave::LevelSaves);
    }
};

struct PlayerSave {
    bool Vibration = true;
    bool Sound = true;
    bool Music = true;
    std::int32_t CurrentLevel = 0;
    std::int32_t LastCompleteLevel = 0;
    std::int32_t Brain = 0;
    bool Rated = false;
    std::vector<MapSave> Maps;
    TB_RECORD(PlayerSave, "Game") {
        type.Field("Vibration", &PlayerSave::Vibration)
            .Field("Sound", &PlayerSave::Sound)
            .Field("Music", &PlayerSave::Music)
            .Field("CurrentLevel", &PlayerSave::CurrentLevel)
            .Field("LastCompleteLevel", &PlayerSave::LastCompleteLevel)
            .Field("Brain", &PlayerSave::Brain)
            .Field("Rated", &PlayerSave::Rated)
            .Field("Maps", &PlayerSave::Maps);
    }
};

// The storage always gives nested records back (a missing one comes back as a default record),
// so there is nothing to repair.
struct SaveRoot : Rook::SaveGame::ISaveRoot {
    Game::PlayerSave PlayerSave;
    int SaveRootVersion() const override { return 0; }
    void FixNullSaveContainers() override {}
    TB_RECORD(SaveRoot, "Game") { type.Field("PlayerSave", &SaveRoot::PlayerSave); }
};

using SaveContext = GameContext*;

// Root <- play state: switches, orders, the "Brain" total (rounded up), rated, and one MapSave
// per world of the world catalogue with the state of each of its levels.
class PlayerSaver : public Rook::SaveGame::ISaveStrategy<SaveRoot, SaveContext> {
  public:
    void Save(int version, SaveRoot& saveRoot, SaveContext& context) override;
};

// Play state <- root. A later load restores each stored level state by id (ids the catalogue
// lacks are skipped; catalogue levels the save does not name keep 0). A first load locks every
// level, then unlocks the first and makes it current.
class PlayerLoader : public Rook::SaveGame::ILoadStrategy<SaveRoot, SaveContext> {
  public:
    void Load(int version, SaveRoot& saveRoot, SaveContext& context, bool firstLoad) override;
};

class GameSaver : public Rook::SaveGame::BaseGameSaver<SaveRoot, SaveContext> {
  public:
    explicit GameSaver(GameContext* context);
    int SaveFileVersion() const override { return 0; }
    engine::storage::Settings SaveGameSettings() const override { return {}; }
};

class GameLoader : public Rook::SaveGame::BaseGameLoader<SaveRoot, SaveContext> {
  public:
    explicit GameLoader(GameContext* context);
    int SaveFileVersion() const override { return 0; }
    // Not supported: no root, false.
    bool LoadFromRaw(std::string_view rawData, std::shared_ptr<Rook::SaveGame::ISaveRoot>& saveRoot,
                     bool useLoadStrategy) override;
};

}  // namespace Game
