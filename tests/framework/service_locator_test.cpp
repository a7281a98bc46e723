// The service locator: lookup by exactly the registered type, replacement, none.
#include <gtest/gtest.h>

#include <memory>

#include "framework/services/ServiceLocator.h"

using Rook::Services::IService;
using Rook::Services::ServiceLocator;

namespace {

// Files services in a static registry under a type the caller names, then looks them up. The same
// Greeter can be filed as IGreeter or as itself, which lets the tests tell the filing type from
// the object's own class. The registry outlives a single test, so TearDown empties both types to
// keep a service from reaching the next one.
class IGreeter : public IService {
  public:
    virtual int Id() const = 0;
};

class Greeter : public IGreeter {
  public:
    explicit Greeter(int id) : id_(id) {}
    int Id() const override { return id_; }

  private:
    int id_;
};

class ServiceLocatorTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ServiceLocator::RemoveService<IGreeter>();
        ServiceLocator::RemoveService<Greeter>();
    }
};

TEST_F(ServiceLocatorTest, FindsAServiceOnlyUnderTheTypeItWasFiledUnder) {
    auto greeter = std::make_shared<Greeter>(1);
    ServiceLocator::Register<IGreeter>(greeter);

    EXPECT_EQ(ServiceLocator::GetService<IGreeter>(), greeter);
    EXPECT_EQ(ServiceLocator::GetService<Greeter>(), nullptr);

    ServiceLocator::RemoveService<IGreeter>();
    ServiceLocator::Register<Greeter>(greeter);
    EXPECT_EQ(ServiceLocator::GetService<IGreeter>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetService<Greeter>(), greeter);
}

TEST_F(ServiceLocatorTest, ASecondRegistrationReplacesTheFirst) {
    ServiceLocator::Register<IGreeter>(std::make_shared<Greeter>(1));
    ServiceLocator::Register<IGreeter>(std::make_shared<Greeter>(2));
    // Stops the test here on a miss; the next line would otherwise call through a null pointer.
    ASSERT_NE(ServiceLocator::GetService<IGreeter>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetService<IGreeter>()->Id(), 2);
}

TEST_F(ServiceLocatorTest, AnUnregisteredTypeGivesNoneAndRemovingItDoesNothing) {
    EXPECT_EQ(ServiceLocator::GetService<IGreeter>(), nullptr);
    ServiceLocator::RemoveService<IGreeter>();
    EXPECT_EQ(ServiceLocator::GetService<IGreeter>(), nullptr);
}

TEST_F(ServiceLocatorTest, KeepsItsServicesAliveAfterTheCallerLetsGo) {
    // A weak pointer watches without owning, so once the block below ends, the locator's own
    // reference is what keeps the service alive.
    std::weak_ptr<Greeter> weak;
    {
        auto greeter = std::make_shared<Greeter>(7);
        weak = greeter;
        ServiceLocator::Register<IGreeter>(greeter);
    }
    EXPECT_FALSE(weak.expired());
    ServiceLocator::RemoveService<IGreeter>();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
