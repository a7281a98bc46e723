/*
 * Keeps at most one entry per slot and name in a linearly searched vector, since every addition,
 * merged ones included, goes through SetAttachment.
 */
#include "engine/skeleton/Skin.h"

#include <algorithm>

namespace engine {

void Skin::SetAttachment(int slotIndex, std::string name, std::string sprite) {
    if (sprite.empty())
        sprite = name;
    for (SkinEntry& e : entries_) {
        if (e.slotIndex == slotIndex && e.name == name) {
            e.sprite = std::move(sprite);
            return;
        }
    }
    entries_.push_back({slotIndex, std::move(name), std::move(sprite)});
}

// The pointer aims into entries_, so adding, removing or clearing entries can leave it dangling.
const SkinEntry* Skin::GetAttachment(int slotIndex, std::string_view name) const {
    for (const SkinEntry& e : entries_) {
        if (e.slotIndex == slotIndex && e.name == name)
            return &e;
    }
    return nullptr;
}

void Skin::RemoveAttachment(int slotIndex, std::string_view name) {
    std::erase_if(entries_,
                  [&](const SkinEntry& e) { return e.slotIndex == slotIndex && e.name == name; });
}

void Skin::AddSkin(const Skin& other) {
    // A self-merge would only rewrite each entry with its own values.
    if (&other == this)
        return;
    for (const SkinEntry& e : other.entries_)
        SetAttachment(e.slotIndex, e.name, e.sprite);
}

}  // namespace engine
