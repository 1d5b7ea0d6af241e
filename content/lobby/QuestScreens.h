// QuestScreens: the quest panel's template.
#pragma once

namespace Engine {
class TemplateRegistry;
}

namespace Quarn::Content {

/// Registers "QuestPanel", the panel the hub opens on "OpenQuest".
void RegisterQuestTemplates(Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
