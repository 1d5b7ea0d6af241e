// ProgressionScreens: the lobby's flag, talent, idle income, fast play and chapter quest screens.
#pragma once

#include <functional>

namespace Engine {
class Component;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Lobby {
enum class UnlockSys;
}
namespace Quarn::Main {
struct AppServices;
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Content {

/// Registers "UIEnhanceFlag", "UIEnhanceTalent", "IdleIncomePanel", "FastPlayPanel" and
/// "ChapterQuestPanel", the panels the hub opens on "OpenFlagPanel", "OpenTalentPanel",
/// "IdleIncome", "FastPlay" and "OpenChapterQuest"; the flag rows watch the pointer of services;
/// fast play pays the chapter rewards of app and the chapter quest panel keeps its chapter on it
/// (the app root; none without one).
void RegisterProgressionTemplates(Engine::TemplateRegistry& templates,
                                  const Main::AppServices& services, Main::PlayState* app);

/// How the scene locks a button behind a lobby system.
using LockButton = std::function<void(Engine::SceneObject&, Lobby::UnlockSys, Engine::Component*)>;

/// The flag and talent buttons on the gold enhancement page, each behind its system's lock.
void AddFlagAndTalentButtons(Engine::SceneObject& goldPage, const LockButton& lock);

/// The fill segments and full mark on the idle income button of the battle page's grid.
void AddIdleIncomeFill(Engine::SceneObject& battleGrid);

}  // namespace Quarn::Content
