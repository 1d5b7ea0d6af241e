// StoreScreens: the lobby's store page.
#pragma once

namespace Engine {
class SceneObject;
}

namespace Quarn::Content {

/// The store page on page: its title, the market buttons, and a scrolling column with the gem
/// offers ("GemList"), the daily, weekly and monthly packs ("Packs_Daily"...) and the product
/// list ("Products"). Gives the column's place for the scroll chests.
Engine::SceneObject& BuildStorePage(Engine::SceneObject& page);

}  // namespace Quarn::Content
