// Every named failure of the engine, the framework, the services, the buses and the game can be
// caught as engine::Exception, and there is one argument error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "bus/Exceptions.h"
#include "data/text/Spreadsheet.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Channel.h"
#include "engine/content/AssetKinds.h"
#include "engine/core/Exception.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Json.h"
#include "engine/sdk/RemoteConfigService.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/json/Json.h"
#include "engine/storage/Storage.h"
#include "framework/config/SheetConfig.h"
#include "framework/messaging/Messenger.h"
#include "framework/statemachine/StateMachine.h"
#include "framework/util/SceneReference.h"
#include "game/currency/Currency.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelRepository.h"
#include "game/screen/ScreenFitting.h"
#include "services/assets/AssetRequests.h"
#include "services/config/ConfigCore.h"

namespace {

// Folds the base check over the whole list, so a single type that does not derive from
// engine::Exception makes it false. A type also counts as its own base, and an empty list gives
// true.
template <typename... E>
constexpr bool AllOurs = (std::is_base_of_v<engine::Exception, E> && ...);

// Checked while compiling: a type that loses its base stops the build and not just a test. The
// lists are kept by hand, so a new named exception is covered only once it is added to one.
static_assert(
    AllOurs<engine::NullReferenceException, engine::OperationCanceledException,
            engine::ChannelClosedException, engine::content::ContentError, engine::SkeletonError,
            engine::SkeletonDataError, engine::reflect::JsonReadError, engine::JsonParseError,
            engine::sdk::RemoteConfigError, engine::storage::StorageException,
            engine::storage::IOException, engine::storage::FormatException>);
static_assert(
    AllOurs<Rook::ApplicationException, Rook::Configs::ConfigFormatError,
            Rook::EventSystem::Messenger::ListenerException,
            Rook::EventSystem::Messenger::BroadcastException,
            Rook::StateMachine::StateMachineException, Rook::Inspector::SpreadsheetError>);
static_assert(
    AllOurs<
        Tavrin::Configs::Core::KeyNotFoundException, Tavrin::Configs::Core::DuplicateKeyException,
        Tavrin::Games::AssetManagement::InvalidOperationException, Tavrin::ObjectDisposedException,
        Tavrin::NotSupportedException, Tavrin::InvalidCastException>);
static_assert(AllOurs<Game::LevelTemplateLoadException, Game::UnknownLevelException,
                      Game::CurrencyException, Game::ScreenSizeException>);
// One argument error, whichever module names it.
static_assert(std::is_same_v<Tavrin::ArgumentException, engine::ArgumentException>);
// Sameness is asked for here, not derivation, so a handler for one name catches errors thrown
// under the other.
static_assert(std::is_same_v<engine::storage::ArgumentException, engine::ArgumentException>);
// This one is a type of its own, but a handler for argument errors still catches it; the "screen
// size" case below relies on that.
static_assert(std::is_base_of_v<engine::ArgumentException, Game::ScreenSizeException>);

TEST(ErrorVocabularyTest, RefusalsAreCaughtByTheBaseWithTheirMessage) {
    struct Case {
        const char* name;
        std::function<void()> refuse;
        // Tells which of the two handlers must catch the refusal: true for the argument error,
        // false for the base.
        bool argument;
        // The full text for plain exceptions, but only a part of it for argument errors, such as
        // the identifier "../Save0".
        std::string message;
    };
    const std::vector<Case> cases = {
        {"storage identifier", [] { (void)engine::storage::Storage::Exists("../Save0"); }, true,
         "../Save0"},
        {"screen size", [] { (void)Game::AspectRatio::GetAspectRatio(0, 1920); }, true,
         "GetAspectRatio: a screen of 0 x 1920 has no ratio"},
        {"empty reference", [] { (void)engine::Ref<engine::GameObject>()->name(); }, false,
         "Object reference not set to an instance"},
        {"cancelled", [] { throw engine::OperationCanceledException(); }, false,
         "The operation was canceled."},
    };
    for (const auto& c : cases) {
        // Adds the name of the case to any failure in this pass of the loop.
        SCOPED_TRACE(c.name);
        // The argument handler has to stand before the one for its base, which would otherwise
        // take those errors as well. Anything not derived from engine::Exception passes both
        // handlers and ends the test with the remaining cases not run.
        try {
            c.refuse();
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << "not refused";
        } catch (const engine::ArgumentException& e) {
            EXPECT_TRUE(c.argument);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        } catch (const engine::Exception& e) {
            EXPECT_FALSE(c.argument);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
