/*
 * Checks the handle rules of InstanceRegistry with plain shared ints: handles are non-zero and
 * distinct, and one that is unknown or already removed gives null.
 */
#include "speech/InstanceRegistry.h"

#include <gtest/gtest.h>

namespace mk::speech {
namespace {

TEST(InstanceRegistryTest, HandlesAreNonZeroDistinctAndNotReusedAfterRemoval) {
    InstanceRegistry<int> registry;
    const auto a = registry.add(std::make_shared<int>(1));
    const auto b = registry.add(std::make_shared<int>(2));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(a, b);
    EXPECT_EQ(*registry.find(a), 1);

    const auto removed = registry.remove(a);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(*removed, 1);
    EXPECT_EQ(registry.find(a), nullptr);
    EXPECT_EQ(registry.remove(a), nullptr);

    // The counter has moved on to 3, so the removed handle 1 stays dead and b's entry is
    // untouched.
    const auto c = registry.add(std::make_shared<int>(3));
    EXPECT_NE(c, a);
    EXPECT_EQ(*registry.find(b), 2);
}

TEST(InstanceRegistryTest, UnknownHandlesFindNothing) {
    InstanceRegistry<int> registry;
    EXPECT_EQ(registry.find(0), nullptr);
    EXPECT_EQ(registry.find(12345), nullptr);
    EXPECT_EQ(registry.remove(0), nullptr);
}

}  // namespace
}  // namespace mk::speech
