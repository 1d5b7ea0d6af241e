// ChallengeScreens: the lobby's challenge page and the challenge panel's template.
#pragma once

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Main {
class PlayState;
}

namespace Quarn::Content {

/// The challenge page on page: the tower's card, the four daily cards and the tower rank.
void BuildChallengePage(Engine::SceneObject& page);
/// Registers "ChallengePanel", the panel the hub opens for a card, showing the challenge table
/// and rewards of app (the app root; none without one).
void RegisterChallengeTemplates(Engine::TemplateRegistry& templates, Main::PlayState* app);

}  // namespace Quarn::Content
