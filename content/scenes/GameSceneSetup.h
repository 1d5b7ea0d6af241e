// GameSceneSetup: what the scene builders put into the scenes' authored references.
#pragma once

#include <filesystem>
#include <string>

#include "framework/playstate/AppServices.h"

namespace Quarn::Content {

/// The values a scene builder authors into its managers: the app's platform services and the
/// attribution service's developer key (a setting of the maker's account, never compiled in)
/// and the authored data folder the start scene's tables come from.
struct GameSceneSetup {
    Main::AppServices services;
    std::string attributionDevKey;
    std::filesystem::path dataFolder;
};

}  // namespace Quarn::Content
