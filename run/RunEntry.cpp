// RunEntry: hands the shell what it asks of the run (the run's currencies, its sounds), at
// start-up. Linked as an object of its own into every program that links the run (a library
// would drop it, since nothing calls into it).
#include <cstdint>
#include <string_view>

#include "framework/audio/RunSoundHook.h"
#include "framework/buybuttons/RunCurrencies.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/audio/RunSoundHooks.h"

namespace Quarn::Game {

namespace {

Framework::PlayerAttribute<std::int64_t>* RunningAttribute(std::string_view name) {
    PlayerData* sheet = GameManager::RunningSheet();
    return sheet != nullptr ? &sheet->GetAttribute<std::int64_t>(name) : nullptr;
}

[[maybe_unused]] const bool kProvided =
    (BuyButton::RunCurrencies::Provide({&PlayerData::HasAttribute, &RunningAttribute}),
     Audio::RunSounds::Provide({&RunSoundHooks::HookRunning, &RunSoundHooks::RunningMode}), true);

}  // namespace

}  // namespace Quarn::Game
