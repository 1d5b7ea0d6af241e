// DropItemConfig: the object templates of a run's pick-up drops.
#include "framework/config/DropItemConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Item {

DropItemConfig DropItemConfig::Load(const nlohmann::ordered_json& document,
                                    Game::TableSource& source) {
    DropItemConfig config;
    Game::RowReader root(document, "", source);
    root.Read("items", config.items).Read("gold", config.gold).Read("exp", config.exp);
    return config;
}

}  // namespace Quarn::Item
