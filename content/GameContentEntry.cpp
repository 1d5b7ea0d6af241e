// GameContentEntry: hands the game's scenes and templates to the app at start-up. Linked as an
// object of its own into every program that runs the game (a library would drop it, since
// nothing calls into it).
#include <string>

#include "app/GameContent.h"
#include "content/demo/DemoScene.h"
#include "content/loading/LoadingTemplates.h"
#include "content/scenes/GameScenes.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"

namespace Quarn::Content {

namespace {

void RegisterTemplates(Engine::TemplateRegistry& templates) {
    RegisterDialogTemplates(templates);
    RegisterBuyButtonTemplates(templates);
    RegisterLoadingTemplates(templates);
}

void RegisterScenes(Engine::SceneManager& scenes, const Main::SceneSetup& setup) {
    GameScenes::Register(scenes, setup);
}

void RegisterDemo(Engine::World& world) {
    Demo::DemoScene::Register(world);
}

std::string DemoSummary(Engine::World& world) {
    return Demo::DemoScene::Summary(world);
}

[[maybe_unused]] const bool kProvided = (Main::GameContent::Provide({
                                             &RegisterTemplates,
                                             &RegisterScenes,
                                             &RegisterDemo,
                                             Demo::DemoScene::kName,
                                             &DemoSummary,
                                         }),
                                         true);

}  // namespace

}  // namespace Quarn::Content
