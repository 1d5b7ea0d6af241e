// Tests of the bus catalogue as a whole: every name it lists is declared with its payload.
#include <gtest/gtest.h>

#include <string_view>

#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/events/BusEvents.h"
#include "lobby/mastery/MasteryEvents.h"
#include "lobby/tutorial/TutorialEvents.h"
#include "lobby/unlock/UnlockEvents.h"
#include "run/buffs/BuffEvents.h"
#include "run/world/AreaEvents.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/core/ScrollBookPresetEvents.h"

namespace Quarn::Bus {
namespace {

// Each event named for a feature is declared, with a payload, by that feature's catalogue; a
// name listed but declared nowhere (or twice, differently) fails to build here.
#define QUARN_CHECK_FEATURE_EVENT(id)                                \
    static_assert(DeclaredBusEvent<id>, #id " is declared nowhere"); \
    static_assert(id::name == std::string_view(#id));
QUARN_BUS_FEATURE_EVENTS(QUARN_CHECK_FEATURE_EVENT)
#undef QUARN_CHECK_FEATURE_EVENT

// The weapon choice carries the offer, its kinds and the two counts, as its senders send it.
static_assert(PayloadOf<StartSelectWeapon, ScrollList, ScrollTypeList, int, int>);
static_assert(!PayloadOf<StartSelectWeapon, ScrollList, ScrollTypeList>);

TEST(BusCatalogueTest, FeatureEventsKeepTheirTexts) {
    EXPECT_EQ(ScrollBook_ScrollViewOnly::name, "ScrollBook_ScrollViewOnly");
    EXPECT_EQ(StartSelectWeapon::payloadSize, 4u);
    EXPECT_TRUE(IsDeclared(RegisterLock::name));
}

}  // namespace
}  // namespace Quarn::Bus
