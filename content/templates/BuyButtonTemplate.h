// BuyButtonTemplate: the object tree of one buy button, built in code.
#pragma once

#include <string>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Content {

/// Builds a buy button under parent: a rect with a background image, the UIBuyButton and its
/// four layouts with their labels and icons, every reference wired. Returns the button's object.
Engine::SceneObject& BuildBuyButton(Engine::SceneObject& parent, std::string name);

/// Registers the template "UIBuyButton" (a button built into the template's root).
void RegisterBuyButtonTemplates(Engine::TemplateRegistry& registry);

}  // namespace Quarn::Content
