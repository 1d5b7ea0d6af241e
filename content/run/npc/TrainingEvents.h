// TrainingEvents: the event content of the training lane: a flag gate and the four characters.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Creature::NPC {
class NPCConfig;
class NPCSpawnManager;
}  // namespace Quarn::Creature::NPC

namespace Quarn::Flag {
class FlagGroupCreator;
}

namespace Quarn::Game {
class GameManager;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// The configuration of the character an event area names ("Angel", "Devil", "Merchant",
/// "BlackSmith"); one shared object per character, so the spawner keeps one pool for each.
/// Null, with a console error, for any other id.
std::shared_ptr<const Creature::NPC::NPCConfig> NPCConfigFor(std::string_view npcId);

/// Places the lane's event content each time the run starts or restarts: one flag group
/// (dealt from the run's flag-bonus table, which exists only once the start-up has built it)
/// and, at the first start, the four characters under the run's enemy root. The world's
/// event areas will make the same calls at their own positions.
class TrainingEvents : public Engine::Component {
public:
    TrainingEvents();
    ~TrainingEvents() override;

    /// The characters' templates, kept for as long as the scene lives.
    Engine::TemplateRegistry& Templates() { return *templates_; }

    Engine::Ref<Flag::FlagGroupCreator> flags;
    Engine::Ref<Creature::NPC::NPCSpawnManager> npcs;
    /// The run whose starts place the content, under its enemy root.
    Engine::Ref<Game::GameManager> gameManager;
    /// Where the flag group stands and where the first character stands, then every next one.
    float flagZ = 26.0f;
    float firstNPCZ = 40.0f;
    float npcSpacing = 14.0f;
    /// Whether the flag group and the characters are placed at all.
    bool placeContent = true;

    void OnStart() override;
    void OnDestroy() override;

    /// The flag group and, the first time, the characters.
    void Place();

private:
    std::unique_ptr<Engine::TemplateRegistry> templates_;
    bool charactersPlaced_ = false;
    bool subscribed_ = false;
};

/// Adds the run scene's flag creator, character spawner and the training lane's event content
/// (the characters' panels are the run panel controller's), all handed run, and gives the
/// blacksmith the draw of run's scroll manager; returns the flag creator, which the run manager
/// holds. placeContent false builds the managers and templates only: the generated world of the
/// game's run scene has its own places for flags and characters.
Flag::FlagGroupCreator& BuildTrainingEvents(Engine::Scene& scene, Game::GameManager& run,
                                            bool placeContent = true);

}  // namespace Quarn::Content
