// SceneNames: the names of the scenes the app moves between.
#pragma once

namespace Quarn::Main {

/// The scenes of the app by name. "Init" is the start scene; "Login", "Lobby" and
/// "PrototypeScene" are the scenes the app root and the run move between.
struct SceneNames {
    static constexpr const char* Init = "Init";
    static constexpr const char* Login = "Login";
    static constexpr const char* Lobby = "Lobby";
    static constexpr const char* Run = "PrototypeScene";
};

}  // namespace Quarn::Main
