#pragma once
// The typed defaults of the remote configuration: four maps (32-bit integers, floats, texts,
// booleans) keyed by configuration key, each in the order of the keys' first Set.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/config/ConfigCore.h"

namespace Tavrin::Configs::Core {

class ConfigBlueprint : public IConfigBlueprint {
  public:
    ConfigBlueprint();

    std::vector<std::string> IntKeys() const override { return ints_.Keys(); }
    std::vector<std::string> FloatKeys() const override { return floats_.Keys(); }
    std::vector<std::string> StringKeys() const override { return strings_.Keys(); }
    std::vector<std::string> BoolKeys() const override { return bools_.Keys(); }
    ConfigBlueprint& SetInt(std::string_view id, std::int32_t value) override;
    ConfigBlueprint& SetFloat(std::string_view id, float value) override;
    ConfigBlueprint& SetString(std::string_view id, std::string value) override;
    ConfigBlueprint& SetBool(std::string_view id, bool value) override;
    std::int32_t GetInt(std::string_view key) const override { return ints_.Get(key); }
    float GetFloat(std::string_view key) const override { return floats_.Get(key); }
    std::string GetString(std::string_view key) const override { return strings_.Get(key); }
    bool GetBool(std::string_view key) const override { return bools_.Get(key); }
    ConfigMap Export() const override;

  private:
    // Keys in the order of their first Set; replacing a value keeps the key's place.
    template <typename V>
    class KeyedList {
      public:
        explicit KeyedList(std::size_t capacity) { entries_.reserve(capacity); }
        void Set(std::string_view key, V value) {
            for (auto& entry : entries_) {
                if (entry.first == key) {
                    entry.second = std::move(value);
                    return;
                }
            }
            entries_.emplace_back(std::string(key), std::move(value));
        }
        const V& Get(std::string_view key) const {
            for (const auto& entry : entries_) {
                if (entry.first == key)
                    return entry.second;
            }
            throw KeyNotFoundException(key);
        }
        std::vector<std::string> Keys() const {
            std::vector<std::string> keys;
            keys.reserve(entries_.size());
            for (const auto& entry : entries_)
                keys.push_back(entry.first);
            return keys;
        }
        const std::vector<std::pair<std::string, V>>& entries() const { return entries_; }

      private:
        std::vector<std::pair<std::string, V>> entries_;
    };

    KeyedList<std::int32_t> ints_;
    KeyedList<float> floats_;
    KeyedList<std::string> strings_;
    KeyedList<bool> bools_;
};

}  // namespace Tavrin::Configs::Core
