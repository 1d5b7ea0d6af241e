// GameContent: the scenes and templates the app starts, as the content layer provides them.
#pragma once

#include <filesystem>
#include <string>

#include "framework/playstate/AppServices.h"

namespace Engine {
class SceneManager;
class TemplateRegistry;
class World;
}  // namespace Engine

namespace Quarn::Main {

/// The values a scene builder authors into its managers: the app's platform services and the
/// attribution service's developer key (a setting of the maker's account, never compiled in)
/// and the authored data folder the start scene's tables come from.
struct SceneSetup {
    AppServices services;
    std::string attributionDevKey;
    std::filesystem::path dataFolder;
};

/// What the app needs of the content layer, which sits above it: the content fills this in at
/// start-up (content/GameContentEntry.cpp, linked into every program that runs the game), so
/// the app starts scenes it never includes. Without it the app logs a console error and
/// starts nothing.
struct GameContent {
    /// Registers the templates the start scene's managers load (dialogs, buy buttons, the
    /// loading icon), in that order.
    void (*registerTemplates)(Engine::TemplateRegistry& templates) = nullptr;
    /// Registers every scene's builder; the setup is copied into the builders.
    void (*registerScenes)(Engine::SceneManager& scenes, const SceneSetup& setup) = nullptr;
    /// The engine's demo scene: registers it with a world, its name, and one line about it.
    void (*registerDemo)(Engine::World& world) = nullptr;
    const char* demoSceneName = nullptr;
    std::string (*demoSummary)(Engine::World& world) = nullptr;

    /// Called once by the content layer.
    static void Provide(const GameContent& content);
    /// The content provided, or null when none is linked in.
    static const GameContent* Provided();
};

}  // namespace Quarn::Main
