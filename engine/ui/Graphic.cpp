/*
 * Keeps one shared list of woken graphics. Each graphic stores its own index in it, so joining and
 * leaving need no search, and a slot of -1 means not listed.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
std::vector<Graphic*>& WokenList() {
    static std::vector<Graphic*> list;
    return list;
}
}  // namespace

Graphic::~Graphic() {
    // Covers a graphic deleted without BaseOnDestroy; after it, Leave finds slot -1 and does
    // nothing.
    Leave();
}

const std::vector<Graphic*>& Graphic::Woken() {
    return WokenList();
}

void Graphic::BaseAwake() {
    if (wokenSlot_ >= 0)
        return;
    auto& list = WokenList();
    wokenSlot_ = static_cast<std::int32_t>(list.size());
    list.push_back(this);
}

void Graphic::BaseOnDestroy() {
    Leave();
}

void Graphic::Leave() {
    if (wokenSlot_ < 0)
        return;
    auto& list = WokenList();
    const auto slot = static_cast<std::size_t>(wokenSlot_);
    if (slot < list.size() && list[slot] == this) {
        // The last entry fills the gap and learns its new index. When this graphic is itself last,
        // it gets its old slot back, so the reset to -1 has to follow.
        list[slot] = list.back();
        list[slot]->wokenSlot_ = static_cast<std::int32_t>(slot);
        list.pop_back();
    }
    wokenSlot_ = -1;
}

RectTransform* Graphic::rectTransform() const {
    GameObject* go = gameObjectOrNull();
    return go == nullptr ? nullptr : AsRect(go->transform());
}

Canvas* Graphic::canvas() const {
    GameObject* go = gameObjectOrNull();
    return go == nullptr ? nullptr : Canvas::NearestTo(go->transform());
}

}  // namespace engine
