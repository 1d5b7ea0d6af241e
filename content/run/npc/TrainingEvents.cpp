// TrainingEvents: the event content of the training lane: a flag gate and the four characters.
#include "content/run/npc/TrainingEvents.h"

#include <array>
#include <string>

#include "content/run/flags/FlagContent.h"
#include "content/run/npc/NPCContent.h"
#include "creatures/npc/NPCConfig.h"
#include "creatures/npc/NPCSpawnManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"
#include "run/flags/FlagGroupCreator.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Content {

namespace {

// Fills the training lane with a flag group and four characters once the run starts.
// BuildTrainingEvents creates the component, registers the character templates, makes the flag
// creator and the character spawner, and links them all to the run. On start the component
// subscribes Place to the run's start event, or also calls it directly when the run is already
// initialised. Place may run more than once, so a flag keeps the characters from being placed
// twice. Destruction undoes the subscription.
struct Character {
    std::string_view id;
    const char* templateKey;
};

// The order counts twice: it is the order along the lane, and NPCConfigFor uses the same index for
// its own array.
constexpr std::array<Character, 4> kCharacters{{{"Angel", kAngelTemplate},
                                                {"Devil", kDevilTemplate},
                                                {"Merchant", kMerchantTemplate},
                                                {"BlackSmith", kBlackSmithTemplate}}};

// The template holds a key and no builder, so the body has to come from a registry that knows the
// key.
std::shared_ptr<const Creature::NPC::NPCConfig> MakeConfig(const char* templateKey) {
    auto config = std::make_shared<Creature::NPC::NPCConfig>();
    config->ID = templateKey;
    config->AssetRefPrefab3D = Engine::ObjectTemplate(templateKey, nullptr);
    return config;
}

}  // namespace

// The configurations are made on the first call and shared afterwards. The name must match
// exactly, so "blacksmith" does not find "BlackSmith"; an unknown one is logged and gives null.
std::shared_ptr<const Creature::NPC::NPCConfig> NPCConfigFor(std::string_view npcId) {
    static const std::array<std::shared_ptr<const Creature::NPC::NPCConfig>, 4> configs{
        MakeConfig(kAngelTemplate), MakeConfig(kDevilTemplate), MakeConfig(kMerchantTemplate),
        MakeConfig(kBlackSmithTemplate)};
    for (std::size_t i = 0; i < kCharacters.size(); ++i) {
        if (kCharacters[i].id == npcId) {
            return configs[i];
        }
    }
    Engine::Log::Error("TrainingEvents: no character is called '{}'", npcId);
    return nullptr;
}

TrainingEvents::TrainingEvents()
    : templates_(std::make_unique<Engine::TemplateRegistry>(GetSceneObject().GetWorld())) {
    RegisterNPCTemplates(*templates_, {});
}

// Defined here, where the template registry is a complete type, as its owning pointer needs for
// deletion.
TrainingEvents::~TrainingEvents() = default;

// The public fields are read here, so they must be set between adding the component and its start,
// as BuildTrainingEvents does.
void TrainingEvents::OnStart() {
    Game::GameManager* run = gameManager.Get();
    if (!placeContent || run == nullptr) {
        return;
    }
    run->OnGameStart.Add(this, &TrainingEvents::Place);
    subscribed_ = true;
    // The start event may already have passed for an initialised run, and waiting for it would
    // leave the lane empty.
    if (run->isInited) {
        Place();
    }
}

// The run can be gone before this component, hence the fresh lookup. Nothing is removed if OnStart
// returned before subscribing.
void TrainingEvents::OnDestroy() {
    if (Game::GameManager* run = gameManager.Get(); subscribed_ && run != nullptr) {
        run->OnGameStart.Remove(this, &TrainingEvents::Place);
    }
}

void TrainingEvents::Place() {
    if (Flag::FlagGroupCreator* creator = flags.Get()) {
        creator->CreateFlag(1, flagZ);
    }
    Creature::NPC::NPCSpawnManager* spawner = npcs.Get();
    // A missing spawner returns before the flag is set, so a later start can still place the
    // characters.
    if (charactersPlaced_ || spawner == nullptr) {
        return;
    }
    charactersPlaced_ = true;
    Engine::Ref<Engine::SceneObject> root;
    if (Game::GameManager* run = gameManager.Get()) {
        root = run->m_EnemyRoot;
    }
    // The characters stand in one line at x 0. With a first position of 10 and a spacing of 5 they
    // would be at 10, 15, 20 and 25.
    float z = firstNPCZ;
    for (const Character& character : kCharacters) {
        // The characters go with the scene; nothing waits for them or keeps them.
        spawner->CreateNPC(NPCConfigFor(character.id), root, {0.0f, 0.0f, z});
        z += npcSpacing;
    }
}

Flag::FlagGroupCreator& BuildTrainingEvents(Engine::Scene& scene, Game::GameManager& run,
                                            bool placeContent) {
    auto& events = scene.CreateObject("TrainingEvents").AddComponent<TrainingEvents>();
    events.placeContent = placeContent;
    events.gameManager = &run;
    // The blacksmith offers what the run's scroll manager draws.
    RegisterNPCTemplates(
        events.Templates(),
        [owner = Engine::Ref<Game::GameManager>(&run)](
            int amount, const Bus::ScrollTypeList& types) -> Bus::ScrollList {
            // The run and its scroll manager are looked up at each draw, not when the template is
            // registered, so either may appear or vanish in between. Without them the offer is an
            // empty list.
            Game::GameManager* live = owner.Get();
            Game::ScrollManager* scrolls = live != nullptr ? live->gameEventManager() : nullptr;
            return scrolls != nullptr ? scrolls->GetScrolls(amount, types) : Bus::ScrollList{};
        });
    // The creator starts without a bonus draw; the caller gets it back and can set one.
    Flag::FlagGroupCreator& creator = BuildFlagGroupCreator(scene, {});
    creator.gameManager = &run;
    // The spawner is given the registry that the events component owns, so it depends on that
    // component staying alive.
    Creature::NPC::NPCSpawnManager& spawner = BuildNPCSpawnManager(scene, events.Templates());
    events.flags = &creator;
    events.npcs = &spawner;
    return creator;
}

}  // namespace Quarn::Content
