// LoadingTemplates: the templates of the global panels (the scroll detail panel).
#pragma once

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Content {

/// Template key of the scroll detail panel.
inline constexpr const char* kScrollPreviewTemplate = "UIScrollPreview";

/// Registers "UIScrollPreview": a closed full-screen panel (shade, card with the scroll's icon,
/// name and description, equip and upgrade buttons, previous and next arrows).
void RegisterLoadingTemplates(Engine::TemplateRegistry& templates);

/// Builds the scroll detail panel on root (what the template does).
void BuildScrollPreview(Engine::SceneObject& root);

}  // namespace Quarn::Content
