// ConfigAssetReaders: the Load entries of configuration assets whose types live elsewhere.
#include "framework/config/ConfigAssetReaders.h"

#include <charconv>

#include "framework/tables/RowReader.h"

namespace Quarn::Res {

namespace {

// Turns parsed JSON documents into the scroll-slot and game-mode records. Each reader wraps its
// document in a root RowReader, whose row callback fills one fresh record and appends it to the
// result, then reads the members that stand outside the list. Scroll kinds in the slot rows pass
// through ParseScrollType, which uses the bound below for names and numbers alike, so a kind
// numbered above Immortal would be found by neither.
constexpr int kLastScrollType = static_cast<int>(Game::ScrollType::Immortal);

}  // namespace

std::optional<Game::ScrollType> ConfigAssetReaders::ParseScrollType(std::string_view text) {
    // Names are tried first and must match exactly, including case.
    for (int value = 0; value <= kLastScrollType; ++value) {
        if (Game::ToString(static_cast<Game::ScrollType>(value)) == text) {
            return static_cast<Game::ScrollType>(value);
        }
    }
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be one number in range: "0" is accepted, "0x" leaves a character over,
    // "-1" parses but fails the range test, and an empty text is a from_chars error.
    if (error == std::errc() && end == text.data() + text.size() && number >= 0 &&
        number <= kLastScrollType) {
        return static_cast<Game::ScrollType>(number);
    }
    return std::nullopt;
}

Game::ScrollSlotsConfig ConfigAssetReaders::ReadScrollSlots(const nlohmann::ordered_json& document,
                                                            Game::TableSource& source) {
    Game::ScrollSlotsConfig slots;
    Game::RowReader root(document, "", source);
    root.ReadRows("m_slotSettings", [&slots](Game::RowReader& row) {
        // A new slot for each row, so nothing carries over from the row before.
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
