#pragma once
// The stored cache of the remote configuration: one preference per blueprint key, under the bare
// key: integers and floats as such, texts as texts, booleans as the integer 1 or 0.
#include "services/config/ConfigCore.h"

namespace Tavrin::Configs::Core {

class PlayPrefCache : public IConfigCache {
  public:
    // Writes every key of the blueprint; does not ask the store to write its file.
    void Cache(const IConfigBlueprint& blueprint) override;
    // Sets every key of the blueprint to its stored value, or keeps it when nothing is stored.
    // A boolean is true only when its stored integer is 1.
    void Load(IConfigBlueprint& blueprint) override;
};

}  // namespace Tavrin::Configs::Core
