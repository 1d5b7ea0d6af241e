// ConfigAssetReaders: the Load entries of configuration assets whose types live elsewhere.
#include "framework/config/ConfigAssetReaders.h"

#include <charconv>

#include "framework/tables/RowReader.h"
#include "scrolls/core/ScrollAssetReader.h"

namespace Quarn::Res {

namespace {

constexpr int kLastScrollType = static_cast<int>(Game::ScrollType::Immortal);

}  // namespace

std::optional<Game::ScrollType> ConfigAssetReaders::ParseScrollType(std::string_view text) {
    for (int value = 0; value <= kLastScrollType; ++value) {
        if (Game::ToString(static_cast<Game::ScrollType>(value)) == text) {
            return static_cast<Game::ScrollType>(value);
        }
    }
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && number >= 0 &&
        number <= kLastScrollType) {
        return static_cast<Game::ScrollType>(number);
    }
    return std::nullopt;
}

Game::ScrollContainer ConfigAssetReaders::ReadScrollContainer(
    const nlohmann::ordered_json& document, Game::TableSource& source) {
    Game::ScrollContainer container;
    Game::RowReader root(document, "", source);
    root.ReadRows("AllEvents", [&container](Game::RowReader& row) {
        Game::ScrollData entry;
        row.Read("Name", entry.Name).Read("Icon", entry.Icon);
        row.ReadObject("Config", [&entry](Game::RowReader& config) {
            entry.Config = Game::ScrollAssetReader::Read(config);
        });
        if (!entry.Config) {
            row.Source().Warn(row.Path(), "scroll without a Config; read as a plain Normal scroll");
            entry.Config = std::make_shared<Game::BaseGameScroll>(entry.Name + "Scroll");
        }
        container.AllEvents.push_back(std::move(entry));
    });
    Game::ScrollAssetReader::ReadUnlockRules(root, container);
    return container;
}

Game::ScrollSlotsConfig ConfigAssetReaders::ReadScrollSlots(const nlohmann::ordered_json& document,
                                                            Game::TableSource& source) {
    Game::ScrollSlotsConfig slots;
    Game::RowReader root(document, "", source);
    root.ReadRows("m_slotSettings", [&slots](Game::RowReader& row) {
        Game::ScrollSlotSetting slot;
        row.ReadEnum("slotType", slot.slotType, &ParseScrollType)
            .Read("unlockSeconds", slot.unlockSeconds);
        slots.m_slotSettings.push_back(slot);
    });
    root.Read("unlockGemPricePerMinute", slots.unlockGemPricePerMinute);
    return slots;
}

Main::GameModeSetting ConfigAssetReaders::ReadGameModeSetting(
    const nlohmann::ordered_json& document, Game::TableSource& source) {
    Main::GameModeSetting setting;
    Game::RowReader root(document, "", source);
    root.ReadRows("modeDataList",
                  [&setting](Game::RowReader& row) {
                      Main::GameModeData data;
                      row.Read("gameMode", data.gameMode)
                          .Read("largeIcon", data.largeIcon)
                          .Read("bg", data.bg)
                          .Read("modeLength", data.modeLength);
                      setting.modeDataList.push_back(std::move(data));
                  })
        .Read("unknownModeSprite", setting.unknownModeSprite);
    return setting;
}

}  // namespace Quarn::Res
