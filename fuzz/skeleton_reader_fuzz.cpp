// libFuzzer target for skeleton data: any bytes in, either one SkeletonDataError or data whose
// every skin can be set and every animation played, mixed and applied to a skeleton; never a
// crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    std::shared_ptr<engine::SkeletonData> skeletonData;
    try {
        skeletonData = engine::SkeletonData::FromJson(fuzz::InputText(data, size), "fuzz.json");
    } catch (const engine::SkeletonDataError&) {
        return 0;
    }
    engine::Skeleton skeleton(skeletonData);
    for (const auto& skin : skeletonData->skins()) {
        skeleton.SetSkin(skin);
        skeleton.SetSlotsToSetupPose();
    }
    engine::AnimationState state(skeletonData);
    state.SetDefaultMix(0.1f);
    int track = 0;
    for (const auto& animation : skeletonData->animations()) {
        state.SetAnimation(track % 2, animation.name(), track % 3 == 0);
        for (float dt : {0.f, 0.05f, 0.5f, 1e6f, -1.f}) {
            state.Update(dt);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
        }
        ++track;
    }
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    return 0;
}
