// The game-data table reader: any JSON object read as each table type gives a table (at worst
// an empty one, with console notes), never a fault. Texts that are no JSON object are refused
// by the engine's JSON reader before the tables see them, as a table file load does.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/services/Json.h"
#include "framework/tables/AngelRouletteConfigs.h"
#include "framework/tables/AreaDifficultyConfigs.h"
#include "framework/tables/BaseAreaConfigs.h"
#include "framework/tables/DevilConfigs.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "framework/tables/GameEventConfigs.h"
#include "framework/tables/GoldUpgradeLevelConfig.h"
#include "framework/tables/IngameExpConfig.h"
#include "framework/tables/MerchantItemConfigs.h"
#include "framework/tables/QuestConfig.h"
#include "framework/tables/QuestRewardConfig.h"
#include "framework/tables/ScrollChanceConfig.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "framework/tables/TableLoader.h"
#include "framework/tables/TalentConfig.h"
#include "fuzz/FuzzInput.h"

namespace {

using namespace Quarn::Game;

template <class... Tables>
void ReadAs(const nlohmann::ordered_json& document) {
    (TableLoader::FromDocument<Tables>(document, "fuzz.json"), ...);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quarn::Fuzz::QuietConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = Engine::Json::ParseObject(Quarn::Fuzz::TextOf(data, size));
    if (!document) {
        return 0;
    }
    ReadAs<AngelRouletteConfigs, AreaDifficultyConfigs, BaseAreaConfigs, DevilConfigs,
           EnhanceFlagConfig, EnhanceGoldConfig, GachaLevelConfigs, GameEventConfigs,
           GoldUpgradeLevelConfig, IngameExpConfig, MerchantItemConfigs, QuestConfig,
           QuestRewardConfig, ScrollChanceConfig, SubChallengeConfigs, TalentConfig>(*document);
    return 0;
}
