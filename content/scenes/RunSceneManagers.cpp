// RunSceneManagers: the run manager of the run scene and the managers beside it.
#include "content/scenes/RunSceneManagers.h"

#include "content/run/HeroContent.h"
#include "content/run/SpeedButtonContent.h"
#include "content/run/items/ItemContent.h"
#include "content/run/npc/TrainingEvents.h"
#include "content/run/pets/PetContent.h"
#include "content/run/weapons/ThunderEffectContent.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "content/run_ui/TimedBuffContent.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "economy/chapterquest/ChapterQuestManager.h"
#include "engine/core/Scene.h"
#include "run/FileSaveManager.h"
#include "run/GameManager.h"
#include "run/buffs/TempBuffManager.h"
#include "run/feedback/FeedbackManager.h"
#include "run/feedback/FrameManager.h"
#include "run/flags/FlagGroupCreator.h"
#include "run/pets/PetManager.h"
#include "run/speed/SpeedUpBtnController.h"
#include "run/stats/DamageStatistic.h"
#include "run/world/AreaPathRecorder.h"
#include "run_ui/UIManager.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Content {

namespace {

// A manager of the run on its own object under the run's managers.
template <class T>
T& AddManager(Engine::Scene& scene, Engine::SceneObject& parent, const char* name) {
    // Creates the object as a child of parent and returns the component on it. The scene keeps the
    // object; callers wire the returned reference or store its address, and do not delete it.
    return scene.CreateObject(name, &parent).AddComponent<T>();
}

}  // namespace

// The first of two steps. BuildRunManagers relies on what is set here: it reads the hero node and
// the app from the run manager, so it must be called afterwards with the returned reference.
Game::GameManager& BuildRunManager(Engine::Scene& scene, const GameSceneSetup& setup,
                                   Main::PlayState* app) {
    auto& run = scene.CreateObject("GameManager")
                    .AddComponent<Game::GameManager>(setup.services.preferences,
                                                     setup.services.localization, app);
    run.m_heroConfig = HeroConfigAsset();
    run.m_buffCategoryConfig = LoadBuffCategoryConfig(scene.GetWorld());
    run.templates = setup.services.templates;
    // Without a registry the pets' templates are not registered, and run.templates stays null as
    // well.
    if (setup.services.templates != nullptr) {
        RegisterPetTemplates(*setup.services.templates);
    }
    run.m_HeroNode = &scene.CreateObject("HeroNode");
    run.m_CastObjNode = &scene.CreateObject("CastObjNode");
    run.m_EnemyRoot = &scene.CreateObject("EnemyRoot");
    // The spawn point is copied once, so a later change to heroSpawnPos does not move this node.
    run.m_HeroNode->GetTransform().SetPosition(run.heroSpawnPos);
    return run;
}

// Links the managers with the run in both directions where both sides need it. Some are stored in
// a field of run, while others, such as the save manager and the damage statistic, just point back
// at run. A new manager has to be given gameManager here if its code uses it.
RunManagerObjects BuildRunManagers(Engine::Scene& scene, Game::GameManager& run,
                                   const GameSceneSetup& setup, Engine::SceneObject* cameraRoot) {
    Engine::SceneObject& managers = scene.CreateObject("RunManagers");
    auto& path = AddManager<Game::AreaPathRecorder>(scene, managers, "AreaPathRecorder");
    path.gameManager = &run;
    run.m_AreaPathRecorder = &path;
    auto& spawner = AddManager<Game::MonsterSpawnManager>(scene, managers, "MonsterSpawnManager");
    spawner.gameManager = &run;
    run.m_MonsterSpawnManager = &spawner;
    // Both branches leave m_UIManager set, so later code finds a controller even in a scene that
    // has no panel templates.
    run.m_UIManager =
        setup.services.templates != nullptr
            ? &BuildRunPanels(scene, *setup.services.templates, run.App(), run.m_HeroNode.Get())
            : &AddManager<UI::UIManager>(scene, managers, "UIManager");
    run.m_FlagManager = &BuildTrainingEvents(scene, run, /*placeContent=*/false);
    auto& feedback = AddManager<Game::FeedbackManager>(scene, managers, "FeedbackManager");
    // May be null, as a scene without a stage has no camera to shake.
    feedback.cameraRoot = cameraRoot;
    run.m_FeedBackManager = &feedback;
    auto& scrolls = AddManager<Game::ScrollManager>(scene, managers, "ScrollManager");
    scrolls.gameManager = &run;
    run.m_ScrollManager = &scrolls;
    // Fills the catalogue that belongs to the scroll manager just created, so it cannot move above
    // that step.
    AuthorThunderEffects(scrolls.Catalogue());
    run.m_PetManager = &AddManager<Game::PetManager>(scene, managers, "PetManager");
    BuildSpeedButton(scene).gameManager = &run;
    AddManager<Game::FrameManager>(scene, managers, "FrameManager");
    AddManager<Game::TempBuffManager>(scene, managers, "TempBuffManager").gameManager = &run;
    // The hero node is dereferenced here, which is why BuildRunManager must have created it.
    AddTimedBuffEffects(*run.m_HeroNode, run, setup.services.templates);
    AddManager<Game::FileSaveManager>(scene, managers, "FileSaveManager").gameManager = &run;
    AddManager<Game::ChapterQuestManager>(scene, managers, "ChapterQuestManager").gameManager =
        &run;
    AddManager<Utility::DamageStatistic>(scene, managers, "DamageStatistic").gameManager = &run;
    // The values follow the field order of RunManagerObjects, the spawner first and then the
    // items. Both are plain pointers to components that the scene keeps.
    return {&spawner, BuildItemDrops(scene, &run)};
}

}  // namespace Quarn::Content
