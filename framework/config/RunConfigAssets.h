// RunConfigAssets: the slot through which the run loads the configuration assets of its own types.
#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"

namespace Engine {
class DataAssetStore;
}  // namespace Engine

namespace Quarn::Game {
class PetConfig;
class ScrollContainer;
}  // namespace Quarn::Game

namespace Quarn::Res {

/// The scroll catalogue and the pets are configuration assets whose types belong to the run.
/// The run fills this in at start-up (run/RunEntry.cpp), so that the configuration assets load
/// and hold them without knowing them; without a run linked in neither loads.
struct RunConfigAssets {
    /// Loads the catalogue from the asset of that key; none when it cannot be read.
    Engine::Task<std::shared_ptr<Game::ScrollContainer>> (*loadScrolls)(
        Engine::DataAssetStore& store, std::string reference) = nullptr;
    /// Loads the pets from the asset of that key; none when it cannot be read.
    Engine::Task<std::shared_ptr<Game::PetConfig>> (*loadPets)(Engine::DataAssetStore& store,
                                                               std::string reference) = nullptr;
    /// Once every asset is loaded (either may be none): rebuilds the catalogue's indexes, points
    /// the pets' battle effects at its scrolls and tells the save record which names are
    /// scrolls.
    void (*link)(Game::ScrollContainer* scrolls, Game::PetConfig* pets) = nullptr;

    /// Called once by the run at start-up.
    static void Provide(const RunConfigAssets& assets);
    /// What the run provided (all null without a run).
    static const RunConfigAssets& Provided();
};

}  // namespace Quarn::Res
