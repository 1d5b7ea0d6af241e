// ItemManager: the run's maker of named items and of gold and experience drops.
#include "run/ItemManager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/ObjectPoolRegistry.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Game {

namespace {

constexpr const char* kDropPool = "ItemPool";

}  // namespace

Engine::SceneObject* ItemManager::CreateItem(const std::string& itemName,
                                             const glm::vec3& position) {
    if (!m_itemSetting) {
        return nullptr;
    }
    for (const std::string& key : m_itemSetting->items) {
        if (key != itemName) {
            continue;
        }
        std::optional<Engine::ObjectTemplate> found;
        if (templates != nullptr) {
            found = templates->Find(key);
        }
        if (!found) {
            Engine::Log::Error("ItemManager: drop template '{}' is not registered", key);
            return nullptr;
        }
        std::string error;
        Engine::SceneObject* item = found->Instantiate(GetWorld(), m_ItemRoot.Get(), &error);
        if (item == nullptr) {
            Engine::Log::Error("ItemManager: creating '{}' failed: {}", key, error);
            return nullptr;
        }
        item->GetTransform().SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        createdItems.emplace_back(item);
        return item;
    }
    return nullptr;
}

std::vector<Engine::SceneObject*> ItemManager::CreateDropItem(const std::string& templateKey,
                                                              int amount,
                                                              const glm::vec3& position) {
    std::vector<Engine::SceneObject*> made;
    if (amount <= 0) {
        return made;
    }
    std::optional<Engine::ObjectTemplate> found;
    if (templates != nullptr && !templateKey.empty()) {
        found = templates->Find(templateKey);
    }
    if (!found) {
        Engine::Log::Error("ItemManager: drop template '{}' is not registered", templateKey);
        return made;
    }
    if (pools == nullptr) {
        Engine::Log::Error("ItemManager: no object pools to take '{}' drops from", templateKey);
        return made;
    }
    Engine::NamedObjectPool& pool = pools->Pool(kDropPool);
    made.reserve(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        Engine::SceneObject* drop =
            pool.Spawn(*found, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), m_ItemRoot.Get());
        if (drop == nullptr) {
            break;  // the pool logged why the template failed; the next one would fail alike
        }
        made.push_back(drop);
    }
    return made;
}

std::vector<Engine::SceneObject*> ItemManager::CreateGold(const glm::vec3& position, int coins) {
    if (!m_itemSetting) {
        return {};
    }
    return CreateDropItem(m_itemSetting->gold, coins, position);
}

std::vector<Engine::SceneObject*> ItemManager::CreateExp(const glm::vec3& position,
                                                         float totalExp) {
    if (!m_itemSetting || !std::isfinite(totalExp)) {
        return {};
    }
    // Half to even, as the orb count has always been computed.
    const float rounded = std::clamp(std::nearbyint(totalExp), -2147483520.0f, 2147483520.0f);
    const int exp = static_cast<int>(rounded);
    return CreateDropItem(m_itemSetting->exp, GetExpStoneCount(exp), position);
}

int ItemManager::GetExpStoneCount(int exp) {
    int count = 1;
    while (static_cast<long long>(count) * (count + 1) / 2 < exp) {
        ++count;
    }
    return count;
}

}  // namespace Quarn::Game
