// RunItemLooks: the slot through which the run tells item tables and views how its scrolls and pets
// look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Common {
class IItemData;
}  // namespace Quarn::Common

namespace Quarn::Game {
class PetConfig;
class ScrollContainer;
struct ScrollData;
}  // namespace Quarn::Game

namespace Quarn::Item {

/// What an item view shows of a scroll catalogue entry beside its display data.
struct ScrollLook {
    /// The frame table's key: the name of the scroll's kind.
    std::string frame;
    /// A weapon level chain counts in levels ("Lv. 3"), any other scroll in copies ("x3").
    bool levelChain = false;
};

/// Scroll catalogue entries and pet rows are run types that item tables and item views show.
/// The run fills this in at start-up (run/RunEntry.cpp), so that they show them without
/// knowing them; without a run linked in no name is a scroll or a pet. The tables passed in
/// are the callers' (the configuration assets' or their own).
struct RunItemLooks {
    /// The first entry of that name in catalogue order, or null.
    const Game::ScrollData* (*findScroll)(const Game::ScrollContainer& scrolls,
                                          std::string_view name) = nullptr;
    /// The entry's picture key (valid as long as the entry).
    const std::string& (*scrollIcon)(const Game::ScrollData& entry) = nullptr;
    /// The display data of an entry: its name coloured by its kind, its description at the
    /// player's book level, its icon and the rarity of its kind. Read at each call, and valid
    /// as long as the entry.
    const Common::IItemData& (*scrollItem)(const Game::ScrollData& entry) = nullptr;
    /// What a view shows of an entry.
    ScrollLook (*scrollLook)(const Game::ScrollData& entry) = nullptr;
    /// The pet of exactly that id, as item views show it, or null.
    const Common::IItemData* (*findPet)(const Game::PetConfig& pets, std::string_view id) = nullptr;
    /// The value text of the pet's battle effect grown by steps skill steps; none for a pet
    /// without a battle effect (or no pet of that id).
    std::optional<std::string> (*petSkillValue)(const Game::PetConfig& pets, std::string_view id,
                                                std::int32_t steps) = nullptr;

    /// Called once by the run at start-up.
    static void Provide(const RunItemLooks& looks);
    /// What the run provided (all null without a run).
    static const RunItemLooks& Provided();
    /// findScroll, or null without a catalogue or a run.
    static const Game::ScrollData* FindScroll(const Game::ScrollContainer* scrolls,
                                              std::string_view name);
    /// findPet, or null without pets or a run.
    static const Common::IItemData* FindPet(const Game::PetConfig* pets, std::string_view id);
};

}  // namespace Quarn::Item
