/*
 * Answers tag queries about objects, either directly on a tagger or by object id through the
 * manager. A scene tagger copies its stored tags into a TagSet on Awake, enters itself on enable
 * and leaves on disable; the manager forwards id queries to the entered tagger. The manager keeps
 * plain pointers, so a tagger must stay alive while it is entered.
 */
#include "framework/taggers/Taggers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Rook::Taggers {

TagSet::TagSet(std::vector<std::string> tags) : list_(std::move(tags)) { Rebuild(); }

void TagSet::Add(const std::string& tag) {
    // The insert result tells whether the tag is new, so a repeated tag leaves the list alone and
    // first-added order is kept.
    if (set_.insert(tag).second)
        list_.push_back(tag);
}

void TagSet::Remove(const std::string& tag) {
    if (set_.erase(tag) > 0)
        std::erase(list_, tag);
}

bool TagSet::HasAll(const std::vector<std::string>& tags) const {
    // An empty request gives true here, while HasAny gives false for it.
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& t) { return Has(t); });
}

bool TagSet::HasAny(const std::vector<std::string>& tags) const {
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return Has(t); });
}

void TagSet::Rebuild() {
    set_.clear();
    std::vector<std::string> unique;
    for (const auto& t : list_) {
        // The first copy of a tag wins: {a, b, a} becomes {a, b}.
        if (set_.insert(t).second)
            unique.push_back(t);
    }
    list_ = std::move(unique);
}

void Tagger::AddTags(const std::vector<std::string>& tags) {
    for (const auto& t : tags)
        AddTag(t);
}

std::int64_t SceneObjectTagger::Id() const {
    const engine::GameObject* owner = gameObjectOrNull();
    return owner != nullptr ? owner->GetInstanceID() : 0;
}

void SceneObjectTagger::AddTags(const std::vector<std::string>& tags) {
    for (const auto& t : tags)
        AddTag(t);
}

// Later AddTag and RemoveTag calls change only this copy, not the stored _tags.
void SceneObjectTagger::Awake() { tags_ = TagSet(_tags); }

void SceneObjectTagger::OnEnable() {
    auto manager = MultiTagManager::Instance();
    if (!manager) {
        engine::Log::Error("SceneObjectTagger: no MultiTagManager in the scene");
        return;
    }
    manager->AddMultiTag(*this);
}

void SceneObjectTagger::OnDisable() {
    if (auto manager = MultiTagManager::DoesInstanceExist())
        manager->RemoveMultiTag(*this);
}

void MultiTagManager::AddMultiTag(ITagger& tagger) {
    if (!_multiTagLookup.emplace(tagger.Id(), &tagger).second)
        engine::Log::Warning("MultiTagManager: tagger id " + std::to_string(tagger.Id()) +
                             " is entered already; ignored");
}

void MultiTagManager::RemoveMultiTag(ITagger& tagger) { _multiTagLookup.erase(tagger.Id()); }

bool MultiTagManager::HasTag(std::int64_t id, const std::string& tag) const {
    auto found = _multiTagLookup.find(id);
    return found != _multiTagLookup.end() && found->second->HasTag(tag);
}

bool MultiTagManager::HasTags(std::int64_t id, const std::vector<std::string>& tags) const {
    auto found = _multiTagLookup.find(id);
    // An id that is not entered gives false even for an empty request.
    return found != _multiTagLookup.end() && found->second->HasTags(tags);
}

std::vector<std::string> TagCategory::GetTags() const {
    std::vector<std::string> out;
    out.reserve(_tags.size());
    // Category Enemy with tag Boss gives Enemy/Boss.
    for (const auto& t : _tags)
        out.push_back(_categoryName + "/" + t);
    return out;
}

bool TagCategory::HasTag(const std::string& tag) const {
    // Compares the bare stored names, without the prefix GetTags adds.
    return std::find(_tags.begin(), _tags.end(), tag) != _tags.end();
}

}  // namespace Rook::Taggers
