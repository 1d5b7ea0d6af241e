// PetCard: one pet's card on the pet screen, in a slot, or on the slot's pet choice.
#include "lobby/pets/PetCard.h"

#include <any>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "lobby/pets/PetLobby.h"
#include "lobby/pets/PetRules.h"
#include "lobby/reddot/RedDotUI.h"

namespace Quarn::Lobby {

// Binds a card to one catalogue row and keeps it in step with the save. Setup by id looks the row
// up and passes it to the other Setup, which subscribes to the bus, attaches the red dot and draws
// what is fixed for the pet. Level, experience and deployment are read again from the save on each
// refresh, so the card holds no copy that could go stale. Events trigger those refreshes, and a
// tap sends an event of its own for other code to act on.
void PetCard::Setup(const std::string& petID, bool refreshView) {
    const Game::PetConfig::PetData* pet = PetLobby::Pet(petID);
    if (pet == nullptr) {
        Engine::Log::Error("PetCard: no pet row for {}", petID);
        return;
    }
    Setup(*pet, refreshView);
}

void PetCard::Setup(const Game::PetConfig::PetData& petConfig, bool refreshView) {
    // Dropping the old subscriptions first lets a card be set up again for another pet without
    // handling each event twice.
    subscriptions_.Clear();
    subscriptions_.Add(Bus::Subscribe<Bus::OnPetEquip>(this, &PetCard::UpdateEquipStatus));
    subscriptions_.Add(Bus::Subscribe<Bus::OnPetUpgraded>(this, &PetCard::OnPetUpgraded));
    if (RedDot::RedDotUI* badge = m_reddot.Get()) {
        // The badge leaves its former key before it takes the new pet's, since a card can be bound
        // again.
        badge->Unregister();
        badge->Setup("Enhance.Pet." + petConfig.ID, &badge->GetSceneObject());
    }
    // Only the address is kept, so the catalogue row must outlive the card's use of it.
    m_petConfig = &petConfig;
    if (Engine::Image* icon = m_icon.Get()) {
        icon->SetSprite(petConfig.pet2DImg);
    }
    ShowEquipStatus();
    for (auto& background : m_bgs) {
        if (Engine::SceneObject* object = background.Get()) {
            // The match is by object name, so a background whose name differs from "BG_" plus the
            // rarity's text stays hidden.
            object->SetActive(object->Name() == "BG_" + Common::ToString(petConfig.rarity));
        }
    }
    if (refreshView) {
        UpdateInfo();
    }
}

// Level 0 or below means the pet is not owned: the bar and level are hidden, the mark is shown,
// and the texts keep their former values. Otherwise the texts and bar are filled before they are
// made visible.
void PetCard::UpdateInfo() {
    const Common::GameSave* save = PetLobby::Save();
    if (m_petConfig == nullptr || save == nullptr) {
        return;
    }
    const int level = PetRules::Level(*save, m_petConfig->ID);
    const int exp = PetRules::Exp(*save, m_petConfig->ID);
    auto show = [this](bool owned) {
        if (m_expSlider) {
            m_expSlider->GetSceneObject().SetActive(owned);
        }
        if (m_Level) {
            m_Level->GetSceneObject().SetActive(owned);
        }
        if (m_NotOwned) {
            m_NotOwned->SetActive(!owned);
        }
    };
    if (level <= 0) {
        show(false);
        return;
    }
    const Game::PetConfig* config = PetLobby::Config();
    const auto* rarity = config != nullptr ? config->GetRarityConfig(m_petConfig->rarity) : nullptr;
    const bool full = level >= PetRules::kMaxLevel;
    const int need = PetRules::RequireExp(level, rarity);
    if (m_Level) {
        m_Level->SetText(PetLobby::Fill("LV.{0}", {level}));
    }
    if (m_Exp) {
        // With 3 copies and a need of 10 this reads "3 / 10"; at the top level it reads "3 / -",
        // as there is no next level.
        m_Exp->SetText(full ? PetLobby::Fill("{0} / -", {exp})
                            : PetLobby::Fill("{0} / {1}", {exp, need}));
    }
    if (m_expSlider) {
        // A full pet's bar stays all but empty however many copies it holds.
        m_expSlider->SetRange(0.0f, full ? static_cast<float>(std::numeric_limits<int>::max())
                                         : static_cast<float>(need));
        m_expSlider->SetValueWithoutNotify(static_cast<float>(exp));
    }
    show(true);
}

void PetCard::ShowEquipStatus() {
    const Common::GameSave* save = PetLobby::Save();
    if (m_DeployBattle && m_petConfig != nullptr && save != nullptr) {
        m_DeployBattle->SetActive(PetRules::EquipSlotID(*save, m_petConfig->ID) >= 0);
    }
}

// The arguments are ignored and the save is asked again, because deploying another pet may have
// pushed this one out of its slot.
void PetCard::UpdateEquipStatus(Event::EventArgs&) {
    ShowEquipStatus();
}

void PetCard::OnPetUpgraded(Event::EventArgs& args) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so an empty or
    // mistyped argument ends in the log below.
    const auto* id = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (id == nullptr) {
        Engine::Log::Error("Invalid arguments.");
        return;
    }
    if (m_petConfig != nullptr && *id == m_petConfig->ID) {
        UpdateInfo();
    }
}

void PetCard::OnClicked() {
    if (m_petConfig == nullptr) {
        return;
    }
    // In the slot's pet choice, a tap on a pet that is not owned does nothing; elsewhere its
    // detail still opens.
    if (m_isSelectingMode) {
        const Common::GameSave* save = PetLobby::Save();
        if (save != nullptr && PetRules::Owned(*save, m_petConfig->ID)) {
            Bus::Send<Bus::OpenEquipPet>(m_petConfig->ID);
        }
        return;
    }
    Bus::Send<Bus::OpenPetDetailPanel>(m_petConfig->ID);
}

std::string PetCard::GetPetID() const {
    return m_petConfig != nullptr ? m_petConfig->ID : std::string();
}

void PetCard::OnDestroy() {
    subscriptions_.Clear();
}

}  // namespace Quarn::Lobby
