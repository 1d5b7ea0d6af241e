// The shipped catalogue holds one asset of every weapon stat class, with factors that can be
// taken back, and the fixed first offer is made of real weapon stat scrolls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "framework/tables/TableSource.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/families/WeaponStatScroll.h"

namespace Quarn::Game {
namespace {

TEST(WeaponStatCatalogueTest, EveryClassIsAuthoredOnceWithUsableFactors) {
    std::ifstream in(std::filesystem::path(QUARN_SOURCE_DIR) / "data/config/scroll_container.json");
    TableSource source{"scroll_container.json"};
    ScrollContainer catalogue =
        Game::ScrollContainer::Load(nlohmann::ordered_json::parse(in), source);
    catalogue.InitDict();
    EXPECT_EQ(source.ProblemCount(), 0);

    std::multiset<std::string> authored;
    for (const ScrollData& entry : catalogue.AllEvents) {
        auto* scroll = dynamic_cast<WeaponStatScroll*>(entry.Config.get());
        if (scroll == nullptr) {
            continue;
        }
        authored.insert(scroll->ClassName());
        for (const StatChange& change : scroll->Changes()) {
            if (change.op == StatChange::Op::MultiplyField) {
                EXPECT_NE(scroll->FieldValue(), 0.0f) << entry.Name;
            }
            if (change.op == StatChange::Op::MultiplyValue) {
                for (int level = 1; level <= scroll->maxUpgradeLevel; ++level) {
                    const float factor = scroll->ValueAtLevel(level);
                    EXPECT_GT(factor, 0.0f) << entry.Name << " level " << level;
                    EXPECT_LT(factor, 1.0f) << entry.Name << " shortens the cooldown";
                }
            }
        }
    }
    // Every class is authored; the split arrow and the flying sword share the classes of the
    // arrow-count and sword-count cards.
    const std::vector<std::string> all = WeaponStatScrollClasses();
    std::multiset<std::string> expected(all.begin(), all.end());
    expected.insert("ArrowRainBoostScroll");
    expected.insert("SwordCountRareUpScroll");
    EXPECT_EQ(authored, expected);

    for (const char* name : {"LongRangeShot", "ArrowRareCDBoost", "ArrowDamageUp"}) {
        const ScrollData* entry = catalogue.GetByName(name);
        ASSERT_NE(entry, nullptr) << name;
        auto* scroll = dynamic_cast<WeaponStatScroll*>(entry->Config.get());
        ASSERT_NE(scroll, nullptr) << name;
        EXPECT_EQ(scroll->ClassName(), std::string(name) + "Scroll");
    }
}

}  // namespace
}  // namespace Quarn::Game
