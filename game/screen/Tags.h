/*
 * Holds compile-time tag strings and a thin indexed view that converts shared pointers at the
 * moment of access. The view keeps no elements of its own, so each read casts afresh and each
 * write lands directly in the caller's vector. Its enumerator walks by index through the same
 * checked read, which lets a range-for loop yield converted pointers, null ones included.
 */
#pragma once
// Tags: the names of the object tags the scenes use, and CastedList, a view over a list of one
// element type presented as another by checked casts.
#include <cstddef>
#include <memory>
#include <vector>

namespace Game {

// The string, not the constant's name, is the tag. The Actor_, Status_ and Stat_ prefixes are
// absent from the strings, while Fighter_Rage keeps its first word as "FighterRage". Compare by
// content, since == on two const char* values compares addresses.
struct Tags {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Respawn = "Respawn";
    static constexpr const char* Finish = "Finish";
    static constexpr const char* EditorOnly = "EditorOnly";
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* Player = "Player";
    static constexpr const char* Bullet = "Bullet";
    static constexpr const char* GameController = "GameController";
    static constexpr const char* Actor_All = "All";
    static constexpr const char* Actor_Boss = "Boss";
    static constexpr const char* Actor_Elite = "Elite";
    static constexpr const char* Actor_Enemy = "Enemy";
    static constexpr const char* Actor_Goblin = "Goblin";
    static constexpr const char* Actor_MiniElite = "MiniElite";
    static constexpr const char* Actor_Monster = "Monster";
    static constexpr const char* Actor_NoExp = "NoExp";
    static constexpr const char* Actor_NoLoot = "NoLoot";
    static constexpr const char* Actor_Normal = "Normal";
    static constexpr const char* Actor_OnAir = "OnAir";
    static constexpr const char* Actor_OnGrounded = "OnGrounded";
    static constexpr const char* Actor_OnRecovering = "OnRecovering";
    static constexpr const char* Actor_OnStanding = "OnStanding";
    static constexpr const char* Actor_Skill = "Skill";
    static constexpr const char* Status_CrowdControl = "CrowdControl";
    static constexpr const char* Fighter_Rage = "FighterRage";
    static constexpr const char* Status_Slow = "Slow";
    static constexpr const char* Stat_Armor = "Armor";
    static constexpr const char* Stat_AttackSpeed = "AttackSpeed";
    static constexpr const char* Stat_BleedingDuration = "BleedingDuration";
    static constexpr const char* Stat_BlockChance = "BlockChance";
    static constexpr const char* Stat_BlockDamage = "BlockDamage";
    static constexpr const char* Stat_BossDmgReduction = "BossDmgReduction";
    static constexpr const char* Stat_CdMod = "CdMod";
    static constexpr const char* Stat_CharacterExpMul = "CharacterExpMul";
    static constexpr const char* Stat_CritChance = "CritChance";
    static constexpr const char* Stat_CritDamageMul = "CritDamageMul";
    static constexpr const char* Stat_Damage = "Damage";
    static constexpr const char* Stat_DmgAgainstBossMul = "DmgAgainstBossMul";
    static constexpr const char* Stat_DmgAgainstEliteMul = "DmgAgainstEliteMul";
    static constexpr const char* Stat_DmgReduction = "DmgReduction";
    static constexpr const char* Stat_Evasion = "Evasion";
    static constexpr const char* Stat_GemFindMul = "GemFindMul";
    static constexpr const char* Stat_GoldFindMul = "GoldFindMul";
    static constexpr const char* Stat_Hp = "Hp";
    static constexpr const char* Stat_HpGainOnHit = "HpGainOnHit";
    static constexpr const char* Stat_HpGainOnKill = "HpGainOnKill";
    static constexpr const char* Stat_HpRegen = "HpRegen";
    static constexpr const char* Stat_HurtChance = "HurtChance";
    static constexpr const char* Stat_LifeSteal = "LifeSteal";
    static constexpr const char* Stat_MasteryExpMul = "MasteryExpMul";
    static constexpr const char* Stat_MeleeDmgReduction = "MeleeDmgReduction";
    static constexpr const char* Stat_MoveSpeed = "MoveSpeed";
    static constexpr const char* Stat_PiercingArmorChance = "PiercingArmorChance";
    static constexpr const char* Stat_RangeDmgReduction = "RangeDmgReduction";
    static constexpr const char* Stat_SkillDamage = "SkillDamage";
    // Same text as Actor_Enemy, so the two constants cannot be told apart by content.
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* Fx = "Fx";
    static constexpr const char* Actor_NPC = "NPC";
};

// A list of shared TFrom presented as a list of shared TTo: reads convert by a checked cast (none
// for an element that is not a TTo); writes store the TTo as a TFrom. The inner list is not
// owned and must outlive the view.
template <typename TFrom, typename TTo>
class CastedList {
  public:
    // Takes a non-const reference, so a temporary vector is refused at compile time.
    explicit CastedList(std::vector<std::shared_ptr<TFrom>>& inner) : inner_(&inner) {}

    // Counts every slot, convertible or not: with three elements of which one is not a TTo, this
    // is 3 and one read gives null.
    std::size_t Count() const { return inner_->size(); }
    // Returns by value, so assigning to list[i] leaves the vector unchanged; use Set for that. The
    // result shares ownership and keeps the element alive even after it leaves the list. An index
    // at or past Count() throws std::out_of_range.
    std::shared_ptr<TTo> operator[](std::size_t i) const {
        return std::dynamic_pointer_cast<TTo>(inner_->at(i));
    }
    // Replaces an existing slot and never grows the list; i equal to Count() throws. An item that
    // is not a TFrom is stored as null, and the old element is still dropped.
    void Set(std::size_t i, const std::shared_ptr<TTo>& item) {
        inner_->at(i) = std::dynamic_pointer_cast<TFrom>(item);
    }
    // Grows the list by one even when the cast fails, in which case the new slot is null.
    void Add(const std::shared_ptr<TTo>& item) {
        inner_->push_back(std::dynamic_pointer_cast<TFrom>(item));
    }
    // Empties the caller's own vector, releasing its share of each element.
    void Clear() { inner_->clear(); }

    // Keeps a position rather than a vector iterator, so a reallocation caused by Add does not
    // invalidate it. It points at the view, which must outlive it.
    class CastedEnumerator {
      public:
        CastedEnumerator(const CastedList* list, std::size_t at) : list_(list), at_(at) {}
        std::shared_ptr<TTo> operator*() const { return (*list_)[at_]; }
        CastedEnumerator& operator++() {
            ++at_;
            return *this;
        }
        // Compares positions only, so both sides must come from the same list.
        bool operator!=(const CastedEnumerator& other) const { return at_ != other.at_; }

      private:
        const CastedList* list_;
        std::size_t at_;
    };
    CastedEnumerator begin() const { return {this, 0}; }
    // The end is fixed when the loop starts: elements added inside a range-for are not visited,
    // and after a Clear on the first of three elements the next read throws.
    CastedEnumerator end() const { return {this, Count()}; }

  private:
    // Copies of the view share this one vector, so a change made through one shows in the others.
    std::vector<std::shared_ptr<TFrom>>* inner_;
};

}  // namespace Game
