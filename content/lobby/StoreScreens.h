// StoreScreens: the lobby's store page.
#pragma once

namespace Engine {
class SceneObject;
}

namespace Quarn::Content {

/// The store page on page: its title and the product list ("Products").
void BuildStorePage(Engine::SceneObject& page);

}  // namespace Quarn::Content
