// The capped array pool: arrays made in advance, fresh arrays while one is out, lengths outside
// the cap, and counting back in.
#include <gtest/gtest.h>

#include "bus/events/CappedArrayPool.h"

namespace {

using Pool = Tavrin::Events::AsyncBus::Internal::CappedArrayPool<int>;

TEST(CappedArrayPool, LengthsBelowOneGiveTheSharedEmptyArray) {
    Pool pool(4);
    for (int length : {0, -1, -100}) {
        auto array = pool.Rent(length);
        EXPECT_EQ(array, Pool::EmptyArray());
        EXPECT_TRUE(array->empty());
        pool.Return(array);
    }
}

TEST(CappedArrayPool, TheArrayMadeInAdvanceIsLentOutOneAtATime) {
    Pool pool(4);
    auto first = pool.Rent(3);
    ASSERT_EQ(first->size(), 3u);
    auto second = pool.Rent(3);  // the first is out: a fresh one
    EXPECT_NE(second, first);
    EXPECT_EQ(second->size(), 3u);
    EXPECT_NE(pool.Rent(2), first);  // lengths are pooled apart

    pool.Return(second);
    auto third = pool.Rent(3);  // one is still out
    EXPECT_NE(third, first);
    pool.Return(third);
    pool.Return(first);
    EXPECT_EQ(pool.Rent(3), first);
}

TEST(CappedArrayPool, ArraysComeBackAsTheirLastUserLeftThem) {
    Pool pool(4);
    auto array = pool.Rent(2);
    (*array)[0] = 42;
    (*array)[1] = 7;
    pool.Return(array);
    auto again = pool.Rent(2);
    ASSERT_EQ(again, array);
    EXPECT_EQ((*again)[0], 42);
    EXPECT_EQ((*again)[1], 7);
}

TEST(CappedArrayPool, ExtraReturnsDoNotCountBelowZero) {
    Pool pool(4);
    auto premade = pool.Rent(2);
    pool.Return(premade);
    pool.Return(premade);
    pool.Return(premade);
    EXPECT_EQ(pool.Rent(2), premade);
    EXPECT_NE(pool.Rent(2), premade);  // out again: the count is 1, not back at 0
}

TEST(CappedArrayPool, LengthsAboveTheCapAreNeverPooled) {
    Pool pool(4);
    auto a = pool.Rent(5);
    ASSERT_EQ(a->size(), 5u);
    pool.Return(a);
    auto b = pool.Rent(5);
    EXPECT_NE(b, a);
    // Returning an unpooled length leaves the counts alone.
    auto premade = pool.Rent(4);
    pool.Return(b);
    EXPECT_NE(pool.Rent(4), premade);
}

TEST(CappedArrayPool, TheSharedPoolKeepsLengthsOneToEight) {
    using TaskPool = Tavrin::Events::AsyncBus::Internal::CappedArrayPool<long>;
    auto& shared = TaskPool::Shared8Limit();
    EXPECT_EQ(&shared, &TaskPool::Shared8Limit());
    for (int length : {1, 8}) {
        auto premade = shared.Rent(length);
        shared.Return(premade);
        auto again = shared.Rent(length);
        EXPECT_EQ(again, premade);
        shared.Return(again);
    }
    auto nine = shared.Rent(9);
    shared.Return(nine);
    EXPECT_NE(shared.Rent(9), nine);
}

}  // namespace
