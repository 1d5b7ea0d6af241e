// AssetStatus: where an asynchronous asset operation stands.
#pragma once

namespace Engine {

/// The state of an asset load, instantiation or content operation.
enum class AssetStatus {
    None,       ///< nothing was started (an empty handle)
    Loading,    ///< under way
    Succeeded,  ///< finished with a result
    Failed,     ///< finished without one; the handle's error says why
};

/// The status as text, for logs and toasts.
inline const char* ToString(AssetStatus status) {
    switch (status) {
        case AssetStatus::None:
            return "None";
        case AssetStatus::Loading:
            return "Loading";
        case AssetStatus::Succeeded:
            return "Succeeded";
        case AssetStatus::Failed:
            return "Failed";
    }
    return "None";
}

}  // namespace Engine
