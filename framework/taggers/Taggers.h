#pragma once
// Text tags on objects.
//
// Tagger is a plain tag set kept as a list (its stored form) with a set for the tests; after
// being read back the set is rebuilt from the list. SceneObjectTagger is the component form,
// with the designer's tags, registered under its object's id with the scene's MultiTagManager
// while enabled. A TagDatabase groups tags into categories ("Category/tag").
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "framework/util/SingletonComponent.h"

namespace Rook::Taggers {

class ITagger {
  public:
    virtual ~ITagger() = default;
    virtual std::int64_t Id() const = 0;
    virtual std::vector<std::string> Tags() const = 0;
    virtual void AddTag(const std::string& tag) = 0;
    virtual void AddTags(const std::vector<std::string>& tags) = 0;
    virtual void RemoveTag(const std::string& tag) = 0;
    virtual bool HasTag(const std::string& tag) const = 0;
    virtual bool HasTags(const std::vector<std::string>& tags) const = 0;
    virtual bool HasAnyOfTags(const std::vector<std::string>& tags) const = 0;
};

class ITaggable {
  public:
    virtual ~ITaggable() = default;
    virtual ITagger& Tagger() = 0;
};

// The tag set both taggers share.
class TagSet {
  public:
    TagSet() = default;
    explicit TagSet(std::vector<std::string> tags);
    void Add(const std::string& tag);
    void Remove(const std::string& tag);
    bool Has(const std::string& tag) const { return set_.contains(tag); }
    bool HasAll(const std::vector<std::string>& tags) const;
    bool HasAny(const std::vector<std::string>& tags) const;
    const std::vector<std::string>& list() const { return list_; }
    // Rebuilds the set from the list (after the list was read back).
    void Rebuild();
    std::vector<std::string>& mutableList() { return list_; }

  private:
    std::vector<std::string> list_;
    std::unordered_set<std::string> set_;
};

class Tagger : public ITagger {
  public:
    Tagger() = default;
    explicit Tagger(std::vector<std::string> tags) : tags_(std::move(tags)) {}

    std::int64_t Id() const override { return Id_; }
    void SetId(std::int64_t id) { Id_ = id; }
    std::vector<std::string> Tags() const override { return tags_.list(); }
    void AddTag(const std::string& tag) override { tags_.Add(tag); }
    void AddTags(const std::vector<std::string>& tags) override;
    void RemoveTag(const std::string& tag) override { tags_.Remove(tag); }
    bool HasTag(const std::string& tag) const override { return tags_.Has(tag); }
    bool HasTags(const std::vector<std::string>& tags) const override { return tags_.HasAll(tags); }
    bool HasAnyOfTags(const std::vector<std::string>& tags) const override {
        return tags_.HasAny(tags);
    }
    // After the stored list was read back.
    void OnAfterDeserialize() { tags_.Rebuild(); }
    std::vector<std::string>& storedTags() { return tags_.mutableList(); }

  private:
    std::int64_t Id_ = 0;
    TagSet tags_;
};

class SceneObjectTagger : public engine::Behaviour, public ITagger {
  public:
    std::int64_t Id() const override;
    std::vector<std::string> Tags() const override { return tags_.list(); }
    void AddTag(const std::string& tag) override { tags_.Add(tag); }
    void AddTags(const std::vector<std::string>& tags) override;
    void RemoveTag(const std::string& tag) override { tags_.Remove(tag); }
    bool HasTag(const std::string& tag) const override { return tags_.Has(tag); }
    bool HasTags(const std::vector<std::string>& tags) const override { return tags_.HasAll(tags); }
    bool HasAnyOfTags(const std::vector<std::string>& tags) const override {
        return tags_.HasAny(tags);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<std::string> _tags;
    TagSet tags_;

  public:
    TB_REFLECT(SceneObjectTagger, "Rook.Taggers", engine::Behaviour) {
        type.Field("_tags", &SceneObjectTagger::_tags);
    }
};

class MultiTagManager : public Rook::Util::SingletonComponent<MultiTagManager> {
  public:
    // A tagger whose id is entered already is ignored (logged).
    void AddMultiTag(ITagger& tagger);
    void RemoveMultiTag(ITagger& tagger);
    bool HasTag(std::int64_t id, const std::string& tag) const;
    bool HasTags(std::int64_t id, const std::vector<std::string>& tags) const;
    std::size_t count() const { return _multiTagLookup.size(); }

  private:
    std::unordered_map<std::int64_t, ITagger*> _multiTagLookup;

  public:
    TB_REFLECT(MultiTagManager, "Rook.Taggers", engine::Behaviour) {}
};

struct TagCategory {
    std::string _categoryName;
    std::vector<std::string> _tags;

    const std::string& CategoryName() const { return _categoryName; }
    std::vector<std::string> GetTags() const;
    bool HasTag(const std::string& tag) const;

    TB_RECORD(TagCategory, "Rook.Taggers") {
        type.Field("_categoryName", &TagCategory::_categoryName).Field("_tags", &TagCategory::_tags);
    }
};

class TagDatabase : public engine::DataAsset {
  public:
    const std::vector<TagCategory>& categories() const { return _tagCategories; }

  private:
    std::vector<TagCategory> _tagCategories;

  public:
    TB_REFLECT(TagDatabase, "Rook.Taggers", engine::DataAsset) {
        type.Field("_tagCategories", &TagDatabase::_tagCategories);
    }
};

}  // namespace Rook::Taggers
