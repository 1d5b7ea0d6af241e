// GameApp: one run of the app: its world, its platform services and its scenes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/DataFolder.h"
#include "framework/online/AppPreferences.h"
#include "framework/playstate/AppServices.h"

namespace Engine {
class AnalyticsSink;
class AttributionTracker;
class Browser;
class ContentCatalogs;
class DataAssetStore;
class Input;
class TemplateRegistry;
class DesignAnalytics;
class EventAnalytics;
class Localization;
class Preferences;
class RecordingAnalyticsSink;
class World;
}  // namespace Engine

namespace Quarn {

namespace Main {
class AdServices;
}

/// Where an app run reads its data and writes the player's files.
struct GameAppOptions {
    /// The authored data folder (tables, localization).
    std::filesystem::path dataFolder;
    /// The player's data folder (prefs.db, analytics logs).
    std::filesystem::path homeFolder;
    /// Keep analytics in memory instead of appending them to the player's folder (tests).
    bool analyticsInMemory = false;
    /// The attribution service's developer key; empty leaves attribution off.
    std::string attributionDevKey;
    /// No display: advertisements end at once instead of counting down on screen.
    bool headless = false;

    /// Data from $QUARN_DATA_DIR (else the source tree's data/), home from $QUARN_HOME (else
    /// ~/.local/share/quarn), the developer key from $QUARN_ATTRIBUTION_DEV_KEY.
    static GameAppOptions FromEnvironment();
};

/// Owns one app run: the platform services (preferences, localization, the analytics and
/// attribution services), the World, and the game's scenes. The constructor creates the world
/// and makes it the one the managers live in; Start registers the scenes and loads the start
/// scene "Init", whose app root takes over from its first frame (culture, locale, analytics,
/// frame rate, then "Login"). The frame loop is the caller's: a headless or wall-clock driver
/// over World(). The services outlive the world, so no manager ever sees one die.
class GameApp {
public:
    explicit GameApp(GameAppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// The display's input, for the managers that watch presses (call before Start).
    void UseInput(Engine::Input* input) { services_.input = input; }
    /// Registers the templates and the scenes, readies localization and loads "Init". Does
    /// nothing (and logs why) when `StorageFailure` has a reason: a game that cannot keep the
    /// player's save must not play, make an account or talk to the servers.
    void Start();
    /// Why the player's data cannot be kept (the preferences store could not be opened: locked by
    /// another process, the disk full, the folder unwritable), or nothing when it can.
    const std::optional<std::string>& StorageFailure() const { return storageFailure_; }

    /// The running world.
    Engine::World& World() { return *world_; }
    /// The platform services handed to the start scene.
    const Main::AppServices& Services() const { return services_; }
    /// The analytics kept in memory, or null when they go to the player's folder.
    Engine::RecordingAnalyticsSink* RecordedAnalytics() { return recording_; }

private:
    GameAppOptions options_;
    // Installed in the world, for the systems it makes on first use; outlives the world.
    Engine::DataFolder dataFolder_{options_.dataFolder};
    std::unique_ptr<Engine::Preferences> preferences_;
    // The store in place for the game-server client, which is made on first use; gone before
    // the store.
    std::optional<Network::AppPreferences::Override> preferencesInPlace_;
    std::optional<std::string> storageFailure_;
    std::unique_ptr<Engine::Localization> localization_;
    std::unique_ptr<Engine::AnalyticsSink> analyticsSink_;
    Engine::RecordingAnalyticsSink* recording_ = nullptr;
    std::unique_ptr<Engine::DesignAnalytics> designAnalytics_;
    std::unique_ptr<Engine::EventAnalytics> eventAnalytics_;
    std::unique_ptr<Engine::AttributionTracker> attribution_;
    Main::AppServices services_;
    std::unique_ptr<Engine::World> world_;
    // Services that hand results back through the world's queue: made after the world and
    // gone before it, so no worker posts into a dead queue.
    std::unique_ptr<Engine::TemplateRegistry> templates_;
    std::unique_ptr<Engine::DataAssetStore> assets_;
    std::unique_ptr<Engine::ContentCatalogs> catalogs_;
    std::unique_ptr<Engine::Browser> browser_;
    std::unique_ptr<Main::AdServices> adServices_;
};

/// Creates the app from the environment, starts it and drives it: headless for a fixed number
/// of frames, else in real time until a quit is requested. Returns the process exit code.
int RunGame(bool headless, std::int64_t frames);

}  // namespace Quarn
