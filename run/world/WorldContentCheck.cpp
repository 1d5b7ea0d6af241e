// WorldContentCheck: the reachable nodes of every mode against the authored rows and assets.
#include "run/world/WorldContentCheck.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "framework/config/ConfigAssetReaders.h"
#include "run/world/AreaSettingLookup.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/AreaWeightedDraw.h"

namespace Quarn::Game {

namespace {

using Main::GameMode;

// The types the level draw of the event selector can give a node of that level.
std::set<EventType> DrawnTypes(std::int32_t level) {
    // BossElite joins the draw from level 11 on; the other three types are possible at every
    // level.
    if (level <= 10) {
        return {EventType::MassiveEnemy, EventType::ChestEnemy, EventType::BossNormal};
    }
    return {EventType::BossElite, EventType::MassiveEnemy, EventType::ChestEnemy,
            EventType::BossNormal};
}

// The event types a node of a story layer (numbers from 1) and width can get.
std::set<EventType> StoryEventTypes(std::int32_t layer, std::int32_t width) {
    const std::int32_t b = layer % 10;
    // Tested before the remainder, because layer 1 also leaves 1 and would otherwise count as a
    // BlackSmith layer like 11 or 21.
    if (layer == 1) {
        return {EventType::BossNormal};
    }
    if (b == 1) {
        return {EventType::BlackSmith};
    }
    if (b == 0) {
        return {EventType::BossLevel};
    }
    std::set<EventType> types;
    bool drawn = true;
    // The Merchant takes one node of the layer and the draw fills the rest, so layer 18 with a
    // width of 1 can only be a Merchant.
    if (b == 8) {
        types.insert(EventType::Merchant);
        drawn = width > 1;
    } else if (b == 6) {
        types.insert(EventType::Devil);
        // Up to layer 20 even a single node may be drawn instead: layer 16 with a width of 1 can
        // be a Devil or a drawn type, layer 26 with a width of 1 only a Devil.
        drawn = width > 1 || layer - 1 < 20;
    }
    if (drawn) {
        types.merge(DrawnTypes(layer));
    }
    return types;
}

// The path kinds a node of a story layer index (from 0) can get.
std::set<BaseAreaType> StoryBaseTypes(std::int32_t k) {
    // The bands are written for indices from 0, so k + 1 is the layer number: k = 34 is layer 35,
    // a multiple of 5 in the first band, and gives Elite alone.
    const bool eliteBand = (k >= 30 && k <= 39) || (k >= 50 && k <= 59);
    if (eliteBand && (k + 1) % 5 == 0) {
        return {BaseAreaType::Elite};
    }
    std::set<BaseAreaType> types = {BaseAreaType::Normal};
    if (k >= 10 && k <= 49) {
        types.insert(BaseAreaType::Mix);
    }
    // In this band the layers that are no multiple of 5 can be Normal or Elite, while 40 to 49 can
    // be Normal or Mix.
    if (k >= 50 && k <= 59) {
        types.insert(BaseAreaType::Elite);
    }
    return types;
}

// "3", "3-7" or "3-7, 9" of sorted levels.
std::string LevelRanges(const std::set<std::int32_t>& levelSet) {
    const std::vector<std::int32_t> levels(levelSet.begin(), levelSet.end());
    std::string text;
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t j = i;
        // Relies on the set's ascending order. For 3, 4, 5, 6, 7, 9 the first pass carries j to
        // the 7 and writes "3-7", and the next starts at the 9 and writes it alone.
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) {
            ++j;
        }
        text += text.empty() ? "" : ", ";
        text += levels[i] == levels[j] ? std::to_string(levels[i])
                                       : fmt::format("{}-{}", levels[i], levels[j]);
        i = j + 1;
    }
    return text;
}

// Walks the nodes each mode can reach and gathers the problems as text. Problems found once are
// reported at once; missing rows are first collected by message in missing_, so a gap over many
// levels becomes one line. An instance serves for one Run, which moves the reports out.
class Checker {
public:
    // The tables, modes and areas pointers must be set, which CheckWorldContent tests first. A
    // single absent table is allowed: its index stays null and CheckNode treats it as empty.
    explicit Checker(const WorldContentSources& sources)
        : sources_(sources),
          events_(sources.tables->gameEvent ? &sources.tables->gameEvent->byEventAndMode : nullptr),
          baseAreas_(sources.tables->baseArea ? &sources.tables->baseArea->byModeAndType
                                              : nullptr) {}

    std::vector<std::string> Run() {
        CheckRows();
        for (const Main::GameModeData& data : sources_.modes->modeDataList) {
            // Depends on the order of GameMode: a listed mode that sorts before Sub1 is walked as
            // a story mode, while the daily challenges and the tower have their own checks below.
            if (data.gameMode < GameMode::Sub1) {
                CheckStoryMode(data.gameMode, data.modeLength);
            }
        }
        for (GameMode mode : {GameMode::Sub1, GameMode::Sub2, GameMode::Sub3, GameMode::Sub4}) {
            CheckDailyChallenge(mode);
        }
        CheckTower();
        // Comes after all node checks, when the level sets are complete. Levels 3, 4, 5 and 9
        // without a row give one report ending in "at level 3-5, 9".
        for (const auto& [text, levels] : missing_) {
            Report(fmt::format("{} at level {}", text, LevelRanges(levels)));
        }
        return std::move(reports_);
    }

private:
    // Each problem goes both to the log and to the returned list.
    void Report(std::string text) {
        Engine::Log::Error("world content: {}", text);
        reports_.push_back(std::move(text));
    }

    // Reports rows whose type (read by typeOf, checked by isKnown) names no type, or whose
    // asset (checked by hasAsset) is not in the catalogue.
    template <class Row, class TypeOf, class IsKnown, class HasAsset>
    void CheckRowList(const std::vector<Row>& items, const std::string& file, TypeOf typeOf,
                      IsKnown isKnown, HasAsset hasAsset, std::string_view what) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Row& row = items[i];
            // The two tests are independent, so one row can give two reports. The index in the
            // text counts from 0, as in the file's list.
            if (!isKnown(typeOf(row))) {
                Report(fmt::format("{}: items[{}]: type '{}' names no {} type", file, i,
                                   typeOf(row), what));
            }
            if (!hasAsset(row.AreaConfigName)) {
                Report(fmt::format("{}: items[{}]: AreaConfigName '{}' names no {} area of {}",
                                   file, i, row.AreaConfigName, what, sources_.areasFile));
            }
        }
    }

    void CheckRows() {
        const AreaContentCatalog& areas = *sources_.areas;
        if (areas.baseFallback == nullptr || areas.eventFallback == nullptr) {
            Report(fmt::format("{}: a node without a row needs both fallback areas",
                               sources_.areasFile));
        }
        // An absent table is not reported here; it shows up as missing rows for the nodes that
        // need it.
        if (sources_.tables->gameEvent) {
            CheckRowList(
                sources_.tables->gameEvent->items, sources_.eventFile,
                [](const GameEventSetting& row) { return row.EventType; },
                [](const std::string& type) { return ParseEventType(type).has_value(); },
                [&areas](const std::string& name) { return areas.FindEventArea(name) != nullptr; },
                "event");
        }
        if (sources_.tables->baseArea) {
            CheckRowList(
                sources_.tables->baseArea->items, sources_.baseAreaFile,
                [](const BaseAreaSetting& row) { return row.BaseAreaType; },
                [](const std::string& type) { return ParseBaseAreaType(type).has_value(); },
                [&areas](const std::string& name) { return areas.FindBaseArea(name) != nullptr; },
                "base");
        }
    }

    void CheckNode(GameMode mode, std::int32_t level, EventType event, BaseAreaType base) {
        // Empty indices stand in for absent tables, so the lookups below need no case of their
        // own.
        static const EventSettingIndex noEvents;
        static const BaseAreaSettingIndex noBaseAreas;
        const auto* eventRows =
            FindCompatibleEvents(events_ ? *events_ : noEvents, event, mode, false);
        // A type with rows in this mode but none for this level counts as a gap just like a type
        // without rows. The message leaves the level out, so the same gap at other levels lands in
        // the same entry.
        if (RowsAtLevel(eventRows, level).empty()) {
            missing_[fmt::format("{}: no row for event {} in mode {}", sources_.eventFile,
                                 ToString(event), Main::ToString(mode))]
                .insert(level);
        }
        const auto* baseRows =
            FindBaseAreaSettings(baseAreas_ ? *baseAreas_ : noBaseAreas, base, mode, false);
        if (RowsAtLevel(baseRows, level).empty()) {
            missing_[fmt::format("{}: no row for base area {} in mode {}", sources_.baseAreaFile,
                                 ToString(base), Main::ToString(mode))]
                .insert(level);
        }
    }

    // The list must hold at least one entry per level; a missing table or mode counts as 0
    // entries, and a longer list is accepted.
    void CheckDifficulty(GameMode mode, std::int32_t levels) {
        const auto* table = sources_.tables->areaDifficulty.get();
        std::size_t have = 0;
        if (table != nullptr) {
            if (auto found = table->byMode.find(mode); found != table->byMode.end()) {
                have = found->second.size();
            }
        }
        if (have < static_cast<std::size_t>(levels)) {
            Report(
                fmt::format("{}: the difficulty list of mode {} has {} levels, the mode reaches {}",
                            sources_.difficultyFile, Main::ToString(mode), have, levels));
        }
    }

    void CheckStoryMode(GameMode mode, std::int32_t modeLength) {
        // A mode length of 0 or less still has its first layer checked.
        const std::int32_t layers = std::max(modeLength, 1);
        for (std::int32_t layer = 1; layer <= layers; ++layer) {
            // Layer 1 is a single node; later widths come from the tree generator, so the check
            // follows the same rule as the real tree.
            const std::int32_t width =
                layer == 1 ? 1
                           : AreaTreeGenerator::NodeAmountInLevel(layer, sources_.levelBossLayer);
            for (EventType event : StoryEventTypes(layer, width)) {
                // Layers count from 1 but StoryBaseTypes takes an index from 0. Going through
                // every pair looks up the same type repeatedly, which the level sets in missing_
                // absorb.
                for (BaseAreaType base : StoryBaseTypes(layer - 1)) {
                    CheckNode(mode, layer, event, base);
                }
            }
        }
        CheckDifficulty(mode, layers);
    }

    void CheckDailyChallenge(GameMode mode) {
        static const std::map<std::string, std::vector<ChallengeData>, std::less<>> none;
        const auto& byName =
            sources_.tables->subChallenge ? sources_.tables->subChallenge->ByName() : none;
        const auto found = byName.find(Main::ToString(mode));
        const std::size_t levels = found != byName.end() ? found->second.size() : 0;
        // Having no levels is itself a problem; the loop below then has nothing to check.
        if (levels == 0) {
            Report(fmt::format("{}: {} has no levels", sources_.subChallengeFile,
                               Main::ToString(mode)));
        }
        // The distance of mode from Sub1 is added to Challenge_Sub1, so both enums must keep these
        // entries in the same order and spacing.
        const auto event =
            static_cast<EventType>(static_cast<int>(EventType::Challenge_Sub1) +
                                   static_cast<int>(mode) - static_cast<int>(GameMode::Sub1));
        for (std::size_t level = 1; level <= levels; ++level) {
            CheckNode(mode, static_cast<std::int32_t>(level), event, BaseAreaType::Normal);
        }
    }

    void CheckTower() {
        // The tower's length is the generator's constant, so it is checked whether or not the mode
        // list names Main.
        for (std::int32_t level = 1; level <= AreaTreeGenerator::CHALLENGE_TOWER_TOTAL_LEVEL;
             ++level) {
            CheckNode(GameMode::Main, level, EventType::Challenge_Main, BaseAreaType::Normal);
        }
        CheckDifficulty(GameMode::Main, AreaTreeGenerator::CHALLENGE_TOWER_TOTAL_LEVEL);
    }

    // A reference, so the sources must outlive the checker.
    const WorldContentSources& sources_;
    const EventSettingIndex* events_;
    const BaseAreaSettingIndex* baseAreas_;
    // Message without its level, mapped to the levels it applies to. The ordered containers give
    // reports in a stable order and LevelRanges its sorted input.
    std::map<std::string, std::set<std::int32_t>> missing_;
    std::vector<std::string> reports_;
};

}  // namespace

std::vector<std::string> CheckWorldContent(const WorldContentSources& sources) {
    // Answered before a Checker is built, since its constructor already reads through the tables
    // pointer.
    if (sources.tables == nullptr || sources.modes == nullptr || sources.areas == nullptr) {
        return {"world content: the check needs the tables, the mode list and the area catalogue"};
    }
    return Checker(sources).Run();
}

std::vector<std::string> CheckWorldContentFolder(const std::filesystem::path& dataFolder) {
    const GameDataTables tables = GameDataTables::LoadFolder(dataFolder);
    const AreaContentCatalog areas = AreaContentCatalog::LoadFolder(dataFolder);
    const std::filesystem::path modeFile = dataFolder / "config/game_mode_setting.json";
    Main::GameModeSetting modes;
    std::ifstream in(modeFile);
    // The last argument turns exceptions off: a missing file or broken JSON gives a discarded
    // value, which is no object and takes the else branch.
    const auto document = nlohmann::ordered_json::parse(in, nullptr, false);
    if (document.is_object()) {
        TableSource source(modeFile.string());
        modes = Res::ConfigAssetReaders::ReadGameModeSetting(document, source);
    } else {
        // The check goes on with a default mode list, so rows, daily challenges and the tower are
        // still covered.
        Engine::Log::Error("world content: {} is missing or no JSON object", modeFile.string());
    }
    WorldContentSources sources;
    // These point at locals of this function, which is enough because the result holds only
    // strings of its own.
    sources.tables = &tables;
    sources.modes = &modes;
    sources.areas = &areas;
    return CheckWorldContent(sources);
}

}  // namespace Quarn::Game
