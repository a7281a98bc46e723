#pragma once
// Skin: the attachments that dress a skeleton's slots. An entry is keyed by its slot index and
// attachment name; `sprite` names what the renderer draws for it (the name itself by default).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Exception.h"

namespace engine {

// What the skeleton runtime refuses: unknown animation, skin or bone names, bad track numbers.
class SkeletonError : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

struct SkinEntry {
    int slotIndex = 0;
    std::string name;
    std::string sprite;
    bool operator==(const SkinEntry&) const = default;
};

class Skin {
  public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Entries in the order first added.
    const std::vector<SkinEntry>& entries() const { return entries_; }

    // Adds an entry, or replaces the sprite of the entry with the same slot and name.
    void SetAttachment(int slotIndex, std::string name, std::string sprite = {});
    // The entry of this slot and name; nullptr when none.
    const SkinEntry* GetAttachment(int slotIndex, std::string_view name) const;
    // Removes the entry of this slot and name; nothing when there is none.
    void RemoveAttachment(int slotIndex, std::string_view name);
    // Adds every entry of `other` (an entry with the same slot and name is replaced).
    void AddSkin(const Skin& other);
    void Clear() { entries_.clear(); }

  private:
    std::string name_;
    std::vector<SkinEntry> entries_;
};

}  // namespace engine
