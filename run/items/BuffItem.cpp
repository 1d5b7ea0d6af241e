// BuffItem: a pickup that gives the hero one buff for the rest of the run.
#include "run/items/BuffItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "run/BuffHelper.h"
#include "run/GameManager.h"
#include "run/buffs/BuffOrigin.h"
#include "run/buffs/HeroContact.h"

namespace Quarn::Game {

void BuffItem::Setup(const BuffData& buff) {
    m_buffData = buff;
    buffKey = buff.buffKey;
    buffValue = buff.buffValue;
    m_needRefresh = true;
}

void BuffItem::OnStart() {
    m_needRefresh = true;
}

void BuffItem::OnUpdate() {
    if (!m_needRefresh) {
        return;
    }
    m_needRefresh = false;
    RefreshLabel();
}

void BuffItem::RefreshLabel() {
    itemLabel = "<color=#" + m_buffData.GetBuffColorHex() + ">" +
                BuffHelper::GetBuffString(buffKey, buffValue);
    if (Engine::Text* label = labelText.Get()) {
        label->SetText(itemLabel);
    }
}

void BuffItem::GivePlayerBuff() {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;
    }
    run->m_PlayerData().GetBuffValue(buffKey, buffValue);
    run->OnPlayerGetBuffItem.Invoke(std::string(BuffOrigin::BuffItem), buffKey, buffValue);
}

void BuffItem::OnTriggerEnter(Engine::Collider& other) {
    // Destruction waits for the end of the frame; the item must not give twice meanwhile.
    if (used_ || !IsHeroContact(other)) {
        return;
    }
    used_ = true;
    GivePlayerBuff();
    GetSceneObject().Destroy();
}

}  // namespace Quarn::Game
