#include "managers/live_instance.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/recording.h"

namespace qm {
namespace {

// Polymorphic on purpose: registering must not treat the half-built object as the manager.
struct Manager final : LiveInstance<Manager> {
    Manager() : LiveInstance("Manager") {}
    virtual ~Manager() = default;
};

TEST(LiveInstance, TheFirstStaysAndASecondCopyRemovesItself) {
    test::LogCapture log;
    auto first = std::make_unique<Manager>();
    EXPECT_EQ(Manager::instance(), first.get());
    EXPECT_FALSE(first->removed());
    EXPECT_TRUE(log.lines.empty());

    auto second = std::make_unique<Manager>();
    EXPECT_TRUE(second->removed());
    EXPECT_EQ(Manager::instance(), first.get());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, log::Level::Warning);
    EXPECT_NE(log.lines[0].second.find("Manager"), std::string::npos);

    // Losing the removed copy changes nothing; losing the live one frees the slot.
    second.reset();
    EXPECT_EQ(Manager::instance(), first.get());
    first.reset();
    EXPECT_EQ(Manager::instance(), nullptr);

    Manager next;
    EXPECT_FALSE(next.removed());
    EXPECT_EQ(Manager::instance(), &next);
}

}  // namespace
}  // namespace qm
