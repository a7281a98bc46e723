/*
 * Copies blueprint values to the device preferences and back. Both directions walk the same four
 * typed key lists, so the blueprint alone decides which preferences are touched, and a key must
 * keep its type between Cache and Load.
 */
#include "services/config/PlayPrefCache.h"

#include "engine/device/Prefs.h"

namespace Tavrin::Configs::Core {

void PlayPrefCache::Cache(const IConfigBlueprint& blueprint) {
    for (const auto& key : blueprint.IntKeys())
        engine::Prefs::SetInt(key, blueprint.GetInt(key));
    for (const auto& key : blueprint.FloatKeys()) {
        engine::Prefs::SetFloat(key, blueprint.GetFloat(key));
    }
    for (const auto& key : blueprint.StringKeys()) {
        engine::Prefs::SetString(key, blueprint.GetString(key));
    }
    for (const auto& key : blueprint.BoolKeys()) {
        engine::Prefs::SetInt(key, blueprint.GetBool(key) ? 1 : 0);
    }
}

void PlayPrefCache::Load(IConfigBlueprint& blueprint) {
    for (const auto& key : blueprint.IntKeys()) {
        blueprint.SetInt(key, engine::Prefs::GetInt(key, blueprint.GetInt(key)));
    }
    for (const auto& key : blueprint.FloatKeys()) {
        blueprint.SetFloat(key, engine::Prefs::GetFloat(key, blueprint.GetFloat(key)));
    }
    for (const auto& key : blueprint.StringKeys()) {
        blueprint.SetString(key, engine::Prefs::GetString(key, blueprint.GetString(key)));
    }
    for (const auto& key : blueprint.BoolKeys()) {
        // With nothing stored, the fallback is the current flag as 1 or 0, which the comparison
        // turns back into the same flag; a stored 2 reads as false.
        blueprint.SetBool(key, engine::Prefs::GetInt(key, blueprint.GetBool(key) ? 1 : 0) == 1);
    }
}

}  // namespace Tavrin::Configs::Core
