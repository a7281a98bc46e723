/*
 * Copies play state between the running game and the save root, one strategy in each direction.
 * Saving and a first load reach the levels through the worlds that hold them, so a level in no
 * world is neither stored nor locked. GameSaver and GameLoader register these strategies.
 */
#include "game/save/SaveContent.h"

#include "game/core/GameContext.h"

namespace Game {

void PlayerSaver::Save(int, SaveRoot& saveRoot, SaveContext& context) {
    auto& save = saveRoot.PlayerSave;
    const auto data = context->GameData();
    save.Music = data->Music;
    save.Sound = data->Sound;
    save.Vibration = data->Vibration;
    save.CurrentLevel = data->CurrentLevelOrder();
    save.LastCompleteLevel = data->LastCompletedLevelOrder();
    save.Brain = context->CurrencyRepository()->GetCurrency(CurrencyType::Brain).TotalAmount();
    save.Rated = data->Rated();
    // The root may still carry the worlds of an earlier save; without the clear, each save would
    // append them again.
    save.Maps.clear();
    const auto levels = context->LevelRepository();
    for (const auto& map : context->MapRepository()->GetAll()) {
        if (!map)
            continue;
        MapSave mapSave;
        mapSave.MapId = map->Id();
        for (const auto& id : map->LevelIds()) {
            LevelSave level;
            level.Id = id;
            // A level id the catalogue lacks is still written, with state 0.
            if (auto runtime = levels->GetById(id))
                level.State = runtime->State();
            mapSave.LevelSaves.push_back(std::move(level));
        }
        save.Maps.push_back(std::move(mapSave));
    }
}

void PlayerLoader::Load(int, SaveRoot& saveRoot, SaveContext& context, bool firstLoad) {
    const auto& save = saveRoot.PlayerSave;
    const auto data = context->GameData();
    data->Music = save.Music;
    data->Sound = save.Sound;
    data->Vibration = save.Vibration;
    // On a first load this order is replaced further down by the first level's.
    data->SetCurrentLevelOrder(save.CurrentLevel);
    data->SetLastCompletedLevelOrder(save.LastCompleteLevel);
    context->CurrencyRepository()->SetAmount(CurrencyType::Brain, static_cast<float>(save.Brain));
    context->AudioService()->SetMusicVol(save.Music ? 100.f : 0.f);
    context->AudioService()->SetSoundVol(save.Sound ? 100.f : 0.f);
    context->VibrationService()->SetEnable(save.Vibration);
    data->SetRated(save.Rated);

    const auto levels = context->LevelRepository();
    // A stored state is applied as it is, and nothing resets the other levels first.
    if (!firstLoad) {
        for (const auto& map : save.Maps) {
            for (const auto& stored : map.LevelSaves) {
                if (auto level = levels->GetById(stored.Id))
                    level->SetState(stored.State);
            }
        }
        return;
    }
    for (const auto& map : context->MapRepository()->GetAll()) {
        if (!map)
            continue;
        for (const auto& id : map->LevelIds()) {
            if (auto level = levels->GetById(id))
                level->SetState(LevelState::Lock);
        }
    }
    // Comes after the locking loop, which may have locked this level too. With an empty catalogue
    // the order taken from the root stays.
    if (auto first = levels->First()) {
        first->SetState(LevelState::Unlock);
        data->SetCurrentLevelOrder(first->Order());
    }
}

GameSaver::GameSaver(GameContext* context) : BaseGameSaver(context) {
    AddSaveStrategy(std::make_shared<PlayerSaver>());
}

GameLoader::GameLoader(GameContext* context) : BaseGameLoader(context) {
    AddLoadStrategy(std::make_shared<PlayerLoader>());
}

bool GameLoader::LoadFromRaw(std::string_view, std::shared_ptr<Rook::SaveGame::ISaveRoot>& saveRoot,
                             bool) {
    // Clears the caller's pointer, so a root passed in does not outlast the refusal.
    saveRoot.reset();
    return false;
}

}  // namespace Game
