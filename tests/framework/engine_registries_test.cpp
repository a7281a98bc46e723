// The service locator and the messenger's listeners belong to the engine: nothing registered
// under one engine reaches the next.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "framework/messaging/Messenger.h"
#include "framework/services/ServiceLocator.h"

namespace {

using Rook::EventSystem::Callback;
using Rook::EventSystem::Messenger;
using Rook::Services::ServiceLocator;

struct Probe : Rook::Services::IService {};

TEST(EngineRegistriesTest, ANewEngineStartsWithNoServiceAndNoListener) {
    int calls = 0;
    {
        engine::Engine first;
        ServiceLocator::Register<Probe>(std::make_shared<Probe>());
        Messenger::AddListener<>("lvcoml", Callback<>([&calls] { ++calls; }), true);
        Messenger::AddListener<>("lvcoml", Callback<>([&calls] { ++calls; }));
        ASSERT_NE(ServiceLocator::GetService<Probe>(), nullptr);
        Messenger::Broadcast("lvcoml");
        EXPECT_EQ(calls, 2);
    }
    engine::Engine second;
    EXPECT_EQ(ServiceLocator::GetService<Probe>(), nullptr);
    Messenger::Broadcast("lvcoml");
    EXPECT_EQ(calls, 2);
}

}  // namespace
