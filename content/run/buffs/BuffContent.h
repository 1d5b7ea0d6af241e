// BuffContent: the map's haste and vigour triggers.
#pragma once

#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
class Text;
}  // namespace Engine

namespace Quarn::Content {

/// Zone keys of the map's buff triggers, placed along paths by the area content.
inline constexpr const char* kHasteTriggerKey = "TempBuffTrigger_Haste";
inline constexpr const char* kVigourTriggerKey = "BuffTrigger_Vigour";

/// A timed-buff trigger: quicker arrows for a while, its label floating above it.
Engine::ObjectTemplate HasteTriggerTemplate();
/// A buff trigger: more health for the rest of the run.
Engine::ObjectTemplate VigourTriggerTemplate();
/// A small world-space label floating over root (a trigger's, a buff chest's), empty.
Engine::Text& FloatingLabel(Engine::SceneObject& root);

}  // namespace Quarn::Content
