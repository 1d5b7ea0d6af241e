// AreaSettingLookup: key building and matching over the event and base-area indexes.
#include "run/world/AreaSettingLookup.h"

#include "engine/core/Log.h"
#include "framework/playstate/GameModeHelper.h"
#include "framework/playstate/PlayState.h"

namespace Quarn::Game {

AreaSettingTables AreaSettingTables::Of(const Main::PlayState* app) {
    if (app == nullptr) {
        return {};
    }
    return {&app->GameEventsSettings(), &app->BaseAreaSettings()};
}

const EventSettingIndex& AreaSettingTables::Events() const {
    // A function-local static outlives the call, so the returned reference stays valid; a search
    // in it simply finds nothing.
    static const EventSettingIndex none;
    return events != nullptr ? *events : none;
}

const BaseAreaSettingIndex& AreaSettingTables::BaseAreas() const {
    static const BaseAreaSettingIndex none;
    return baseAreas != nullptr ? *baseAreas : none;
}

const std::vector<GameEventSetting>* FindCompatibleEvents(const EventSettingIndex& index,
                                                          EventType type, Main::GameMode mode,
                                                          bool log) {
    const Main::GameMode loopMode = Main::GameModeHelper::GetStoryModeLoopMode(mode);
    const std::string key = ToString(type) + "_" + Main::ToString(loopMode);
    for (const auto& [indexKey, rows] : index) {
        // The index key is sought inside the built key, not the other way round, and the first hit
        // ends the search. The map iterates in sorted order, so a shorter key comes before a
        // longer one that starts with it: with both "A" and "A_B" present, a built key holding
        // "A_B" gets the rows of "A". An empty index key would match every built key.
        if (key.find(indexKey) != std::string::npos) {
            return &rows;
        }
    }
    if (log) {
        Engine::Log::Error("cannot find event. EventType:{},  GameMode:{}", ToString(type),
                           Main::ToString(loopMode));
    }
    return nullptr;
}

const std::vector<BaseAreaSetting>* FindBaseAreaSettings(const BaseAreaSettingIndex& index,
                                                         BaseAreaType type, Main::GameMode mode,
                                                         bool log) {
    // The mode comes first here, the reverse of the event key, and only an exact match counts.
    const std::string key =
        Main::ToString(Main::GameModeHelper::GetStoryModeLoopMode(mode)) + "_" + ToString(type);
    if (auto found = index.find(key); found != index.end()) {
        return &found->second;
    }
    if (log) {
        Engine::Log::Error("GetBaseAreaSetting ({}) not found", key);
    }
    return nullptr;
}

}  // namespace Quarn::Game
