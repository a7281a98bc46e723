/*
 * Finds the skeleton on the same object, resolves the sprites its slots name and measures the
 * world box they cover. bounds() asks SpriteFor for each attachment, and SpriteFor remembers both
 * successes and failures, so repeated calls do not load again.
 */
#include "engine/render/SkeletonRenderer.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

SkeletonAnimation* SkeletonRenderer::animation() const {
    GameObject* go = gameObjectOrNull();
    if (go == nullptr)
        return nullptr;
    return go->GetComponent<SkeletonAnimation>().get();
}

std::shared_ptr<Sprite> SkeletonRenderer::SpriteFor(const std::string& address) const {
    auto it = sprites_.find(address);
    if (it != sprites_.end())
        return it->second;
    // Nothing removes entries from this set, so an address that failed once is not tried again by
    // this renderer.
    if (missing_.count(address) != 0)
        return nullptr;
    std::shared_ptr<Sprite> sprite;
    try {
        sprite = std::dynamic_pointer_cast<Sprite>(content::AssetDatabase::LoadAddress(address));
    } catch (const std::exception& e) {
        Log::Warning(std::string("SkeletonRenderer: ") + e.what());
    }
    if (!sprite) {
        missing_.insert(address);
        return nullptr;
    }
    sprites_.emplace(address, sprite);
    return sprite;
}

Bounds SkeletonRenderer::bounds() const {
    const Transform& t = transform();
    Bounds b(t.position(), Vec3::zero());
    SkeletonAnimation* anim = animation();
    if (anim == nullptr || !anim->valid())
        return b;
    // The box starts as a point at the object's position; the first corner replaces it, so that
    // position does not stretch the result.
    bool first = true;
    for (const Slot& slot : anim->skeleton().slots()) {
        const SkinEntry* entry = slot.attachment();
        if (entry == nullptr)
            continue;
        // An attachment without a sprite address uses its own name as the address.
        auto sprite = SpriteFor(entry->sprite.empty() ? entry->name : entry->sprite);
        if (!sprite)
            continue;
        const Vec2 size = sprite->size();
        const Vec2 lo{-sprite->pivot().x * size.x, -sprite->pivot().y * size.y};
        for (Vec2 c : {lo, Vec2{lo.x + size.x, lo.y}, Vec2{lo.x, lo.y + size.y}, lo + size}) {
            // The bone's transform applies first, then the object's.
            const Vec3 w = t.TransformPoint(Vec3(slot.bone().LocalToWorld(c)));
            if (first)
                b = Bounds(w, Vec3::zero());
            else
                b.Encapsulate(w);
            first = false;
        }
    }
    return b;
}

}  // namespace engine
