// GameSceneSetup: what the scene builders put into the scenes' authored references.
#pragma once

#include "app/GameContent.h"

namespace Quarn::Content {

/// The app's setup of the scenes (services, attribution key, data folder), as the app hands it
/// to the builders.
using GameSceneSetup = Main::SceneSetup;

}  // namespace Quarn::Content
