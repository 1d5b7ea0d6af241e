// RunEntry: hands the shell what it asks of the run (the run's currencies, its sounds, its
// configuration assets and how its scrolls and pets look in item views), at start-up. Linked
// as an object of its own into every program that links the run (a library would drop it,
// since nothing calls into it).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/audio/RunSoundHook.h"
#include "framework/buybuttons/RunCurrencies.h"
#include "framework/config/RunConfigAssets.h"
#include "framework/config/RunItemLooks.h"
#include "framework/save/GameSave.h"
#include "framework/tables/TableLoader.h"
#include "run/GameManager.h"
#include "run/PetConfig.h"
#include "run/PlayerData.h"
#include "run/audio/RunSoundHooks.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollItemData.h"

namespace Quarn::Game {

namespace {

// Registers this file's functions with four framework classes as a side effect of initialising
// kProvided. Through them the framework can look up an attribute on the running sheet, which gives
// null when no sheet is running, and can load the scroll and pet assets. LinkConfigAssets then
// joins the loaded assets and gives the save a test for scroll names. The item looks are small
// lookups that work on whichever container is passed in.
Framework::PlayerAttribute<std::int64_t>* RunningAttribute(std::string_view name) {
    PlayerData* sheet = GameManager::RunningSheet();
    return sheet != nullptr ? &sheet->GetAttribute<std::int64_t>(name) : nullptr;
}

Engine::Task<std::shared_ptr<ScrollContainer>> LoadScrolls(Engine::DataAssetStore& store,
                                                           std::string reference) {
    return TableLoader::LoadAsyncWith<ScrollContainer>(store, std::move(reference),
                                                       &ScrollContainer::Load);
}

Engine::Task<std::shared_ptr<PetConfig>> LoadPets(Engine::DataAssetStore& store,
                                                  std::string reference) {
    return TableLoader::LoadAsyncWith<PetConfig>(store, std::move(reference), &PetConfig::Load);
}

void LinkConfigAssets(ScrollContainer* scrolls, PetConfig* pets) {
    // Clearing the catalogue drops the function set by an earlier call, which would otherwise keep
    // using the earlier container.
    if (scrolls == nullptr) {
        Common::GameSave::SetScrollCatalogue(nullptr);
        return;
    }
    // InitDict comes first, so the pets and the save's name test only ever get a container whose
    // dictionary has been set up.
    scrolls->InitDict();
    if (pets != nullptr) {
        pets->LinkBattleEffects(*scrolls);
    }
    // The function holds a plain pointer and doesn't keep the container alive, so the container
    // must last until another call replaces or clears the catalogue.
    Common::GameSave::SetScrollCatalogue(
        [scrolls](std::string_view name) { return scrolls->IsScroll(name); });
}

Item::RunItemLooks ItemLooks() {
    Item::RunItemLooks looks;
    looks.findScroll = [](const ScrollContainer& scrolls, std::string_view name) {
        return scrolls.FindFirst(name);
    };
    // The return type is written out because a lambda would otherwise deduce a plain string and
    // return a copy instead of a reference to the entry's own icon.
    looks.scrollIcon = [](const ScrollData& entry) -> const std::string& { return entry.Icon; };
    looks.scrollItem = [](const ScrollData& entry) -> const Common::IItemData& {
        return Item::ScrollItemData::Of(entry);
    };
    looks.scrollLook = &Item::ScrollItemData::LookOf;
    // The written type turns the pet pointer into its item interface; an unknown id stays null.
    looks.findPet = [](const PetConfig& pets, std::string_view id) -> const Common::IItemData* {
        return pets.GetPet(id);
    };
    looks.petSkillValue = [](const PetConfig& pets, std::string_view id,
                             std::int32_t steps) -> std::optional<std::string> {
        const PetConfig::PetData* pet = pets.GetPet(id);
        // An unknown pet gives no value at all, which a caller can tell apart from an empty text.
        return pet != nullptr ? pet->GetSkillValueText(steps) : std::nullopt;
    };
    return looks;
}

// The comma operator runs the four calls from left to right and leaves true as the value, which
// nothing reads. The order of start-up between source files isn't fixed, so these calls can't
// count on globals in other files being ready.
[[maybe_unused]] const bool kProvided =
    (BuyButton::RunCurrencies::Provide({&PlayerData::HasAttribute, &RunningAttribute}),
     Audio::RunSounds::Provide({&RunSoundHooks::HookRunning, &RunSoundHooks::RunningMode}),
     Res::RunConfigAssets::Provide({&LoadScrolls, &LoadPets, &LinkConfigAssets}),
     Item::RunItemLooks::Provide(ItemLooks()), true);

}  // namespace

}  // namespace Quarn::Game
