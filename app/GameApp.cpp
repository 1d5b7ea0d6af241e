// GameApp: creation and teardown order of the services, the world and the scenes.
#include "app/GameApp.h"

#include <cstdlib>

#include "app/GameContent.h"
#include "app/SceneNames.h"
#include "engine/assets/ContentCatalogs.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/WallClockDriver.h"
#include "engine/core/World.h"
#include "engine/services/AttributionTracker.h"
#include "engine/services/Browser.h"
#include "engine/services/DesignAnalytics.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/JsonLinesAnalyticsSink.h"
#include "engine/services/Localization.h"
#include "engine/services/PlayerDataFolder.h"
#include "engine/services/Preferences.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "framework/ads/AdServices.h"
#include "framework/analytics/LogDispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn {

namespace {

// An unset variable reads as an empty string, because building a std::string from a null pointer
// is undefined.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

// Sets the two folders and the key only; analyticsInMemory and headless keep their default of
// false, so a caller that wants either sets it on the returned options.
GameAppOptions GameAppOptions::FromEnvironment() {
    GameAppOptions options;
    options.dataFolder =
        Engine::DataFolder::FromEnvironment(std::filesystem::path(QUARN_SOURCE_DIR) / "data")
            .Root();
    options.homeFolder = Engine::PlayerDataFolder::FromEnvironment().Path();
    options.attributionDevKey = Environment("QUARN_ATTRIBUTION_DEV_KEY");
    return options;
}

// Builds in dependency order: preferences first, then analytics, the world, and last the services
// made after it. A storage failure does not end construction, so World() and Services() stay
// usable, and Start is where the run is refused.
GameApp::GameApp(GameAppOptions options) : options_(std::move(options)) {
    const Engine::PlayerDataFolder home(options_.homeFolder);
    std::string error;
    if (!home.Ensure(&error)) {
        Engine::Log::Error("GameApp: the player's data folder is not usable: {}", error);
    }
    preferences_ = std::make_unique<Engine::Preferences>(home.File("prefs.db"));
    preferencesInPlace_.emplace(*preferences_);
    if (preferences_->Status().outcome == Engine::Preferences::OpenOutcome::Failed) {
        // In memory only, the game would make a new account, send its id to the server and lose
        // everything at the end: it stops instead, saying why.
        storageFailure_ = preferences_->Status().message;
        Engine::Log::Error("GameApp: the player's data cannot be kept: {}", *storageFailure_);
    }
    localization_ = std::make_unique<Engine::Localization>(options_.dataFolder / "localization");

    if (options_.analyticsInMemory) {
        auto recording = std::make_unique<Engine::RecordingAnalyticsSink>();
        // The plain pointer is taken before the move, since analyticsSink_ then owns the sink and
        // knows it only by its base type. It stays null when events go to a file.
        recording_ = recording.get();
        analyticsSink_ = std::move(recording);
    } else {
        analyticsSink_ = std::make_unique<Engine::JsonLinesAnalyticsSink>(home.File("analytics") /
                                                                          "events.jsonl");
    }
    // The three services share one sink, which is declared before them and so destroyed after
    // them.
    designAnalytics_ = std::make_unique<Engine::DesignAnalytics>(*analyticsSink_);
    eventAnalytics_ = std::make_unique<Engine::EventAnalytics>(*analyticsSink_);
    attribution_ = std::make_unique<Engine::AttributionTracker>(*analyticsSink_);
    // The user id is a callback because the save is loaded later: each call looks up the current
    // save and gives an empty string while there is no save or no id in it.
    Log::Internal::LogDispatcher::Bind(
        {designAnalytics_.get(), eventAnalytics_.get(), attribution_.get(), [] {
             const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
             return save != nullptr ? save->UserID.Value().value_or(std::string()) : std::string();
         }});

    // The other pointers follow once the world exists, as the asset store and the catalogs take
    // its queue. All must be set before Start copies services_ into the scene setup.
    services_.preferences = preferences_.get();
    services_.localization = localization_.get();
    Localization::QuarnLocalization::SetService(localization_.get());

    world_ = std::make_unique<Engine::World>();
    world_->MakeCurrent();
    world_->Systems().Install(dataFolder_);
    Framework::SingletonWorld::Set(world_.get());
    if (options_.headless) {
        // Nobody hears a headless game: its sounds keep their clocks on the silent back end,
        // with no device to open and no clip to convert for it.
        Engine::AudioSystem::Install(*world_, std::make_unique<Engine::NullAudioBackend>());
    }

    templates_ = std::make_unique<Engine::TemplateRegistry>(*world_);
    assets_ =
        std::make_unique<Engine::DataAssetStore>(options_.dataFolder, world_->GetMainThreadQueue());
    catalogs_ = std::make_unique<Engine::ContentCatalogs>(
        Engine::ContentCatalogs::Settings{options_.dataFolder / "content", home.File("content")},
        world_->GetMainThreadQueue());
    browser_ = std::make_unique<Engine::Browser>();
    services_.templates = templates_.get();
    services_.assets = assets_.get();
    services_.catalogs = catalogs_.get();
    services_.browser = browser_.get();
}

// Resets by hand what must go in a fixed order; analytics, localization and preferences are left
// to the members' own destruction, after this body.
GameApp::~GameApp() {
    // The queue-bound services go before the world that holds the queue; then the world, whose
    // managers' destroy hooks may still use the other services.
    adServices_.reset();
    browser_.reset();
    catalogs_.reset();
    assets_.reset();
    templates_.reset();
    world_.reset();
    // Both bindings are cleared only after the world is gone, so that destroy hooks run by its
    // reset still have them in place.
    Framework::SingletonWorld::Set(nullptr);
    Localization::QuarnLocalization::SetService(nullptr);
    // The readiness continuation of the second service must not outlive the binding.
    eventAnalytics_->WaitForDependencyCheck();
    // The dispatcher was given plain pointers to services that are destroyed right after this
    // body, so an empty binding replaces them.
    Log::Internal::LogDispatcher::Bind({});
}

// UseInput has to come first: the scene setup takes services_ by value, so an input set later
// would not reach it.
void GameApp::Start() {
    if (storageFailure_) {
        Engine::Log::Error("GameApp: the game does not start: the player's data cannot be kept");
        return;
    }
    // After the display: the advertisement view builds UI.
    adServices_ = std::make_unique<Main::AdServices>(
        *world_, options_.headless,
        Main::AdSettings::LoadFile(Main::AdSettings::FilePath(options_.dataFolder)));
    const Main::GameContent* content = Main::GameContent::Provided();
    // Localization is readied even without content; only the templates, the scenes and the load of
    // Init are left out.
    if (content == nullptr) {
        Engine::Log::Error("GameApp: no game content is linked into this program");
        localization_->Initialize();
        return;
    }
    content->registerTemplates(*templates_);
    content->registerScenes(world_->GetSceneManager(),
                            {services_, options_.attributionDevKey, options_.dataFolder});
    localization_->Initialize();
    world_->GetSceneManager().LoadScene(Main::SceneNames::Init);
}

// The frame count matters only when headless; the wall-clock driver is not given it. The app is a
// local, so its teardown starts after the driver has returned.
int RunGame(bool headless, std::int64_t frames) {
    GameApp app(GameAppOptions::FromEnvironment());
    app.Start();
    if (headless) {
        Engine::HeadlessDriver(app.World()).RunFrames(frames);
    } else {
        Engine::WallClockDriver(app.World()).Run();
    }
    return 0;
}

}  // namespace Quarn
