/*
 * Keeps one object pool per template key and runs effects through it in a loop. Spawn takes an
 * instance, places it and activates it, which plays it; Effect::End then calls the end action
 * installed here, which releases the instance to its pool. Callbacks reach the EffectPool through
 * a Ref and look entries up by key, since an effect can sit under another object and outlast it.
 */
#include "engine/render/fx/EffectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/fx/Effect.h"

namespace Engine {
EffectPool& EffectPool::Of(World& world) {
    return world.Systems().Get<EffectPool>();
}

EffectPool& EffectPool::CreateIn(World& world) {
    return world.Systems().CreateHost("[Effects]").AddComponent<EffectPool>();
}

EffectPool::~EffectPool() {
    GetWorld().Systems().Remove<EffectPool>(*this);
}

EffectPool::Entry* EffectPool::Find(std::string_view key) {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const EffectPool::Entry* EffectPool::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool EffectPool::HasTemplate(std::string_view key) const {
    return Find(key) != nullptr;
}

void EffectPool::RegisterTemplate(std::string key, Builder builder) {
    Entry& entry = entries_[key];
    entry.builder = std::move(builder);
    // The create callback reads the builder from the entry each time it runs, so replacing it
    // above is enough and the existing pool keeps its counts.
    if (entry.pool) {
        return;  // instances already made keep their parts; new ones use the new builder
    }
    const Ref<EffectPool> self(this);
    auto create = [self, key]() -> Ref<SceneObject> {
        EffectPool* pool = self.Get();
        SceneObject& object = pool->GetScene().CreateObject(key, &pool->GetSceneObject());
        // Inactive before the builder adds parts, so the effect does not start playing until Spawn
        // has placed it.
        object.SetActive(false);
        if (Entry* e = pool->Find(key); e != nullptr && e->builder) {
            e->builder(object);
        }
        Effect* effect = object.GetComponent<Effect>();
        // The end action needs an Effect to live on, so a builder that adds none gets a default
        // one, which ends after one second.
        if (effect == nullptr) {
            effect = &object.AddComponent<Effect>();
        }
        const Ref<SceneObject> handle(&object);
        effect->SetEndAction([self, key, handle](Effect& ended) {
            EffectPool* owner = self.Get();
            Entry* e = owner != nullptr ? owner->Find(key) : nullptr;
            // With the pool or its entry gone there is nowhere to return to, so the object is
            // destroyed as an unpooled effect would be.
            if (e == nullptr) {
                ended.GetSceneObject().Destroy();
                return;
            }
            e->pool->Release(handle);
        });
        return handle;
    };
    auto onRelease = [self](Ref<SceneObject>& item) {
        SceneObject* object = item.Get();
        EffectPool* pool = self.Get();
        if (object == nullptr || pool == nullptr) {
            return;
        }
        object->SetActive(false);
        // Moves the instance back under the pool's own object, so destroying the parent it was
        // spawned under no longer takes it along.
        object->SetParent(&pool->GetSceneObject(), false);
    };
    auto onDestroy = [](Ref<SceneObject>& item) {
        if (SceneObject* object = item.Get()) {
            object->Destroy();
        }
    };
    entry.pool =
        std::make_unique<ObjectPool<Ref<SceneObject>>>(create, nullptr, onRelease, onDestroy);
    // Lets the pool recognise instances destroyed from outside, for example together with their
    // parent.
    entry.pool->SetValidity(
        [](const Ref<SceneObject>& item) { return item && !item->IsDestroyed(); });
}

Effect* EffectPool::Spawn(std::string_view key, const glm::vec3& position,
                          const glm::quat& rotation, SceneObject* parent) {
    Entry* entry = Find(key);
    if (entry == nullptr) {
        Log::Error("[Effects] no effect template \"{}\"", key);
        return nullptr;
    }
    Ref<SceneObject> item = entry->pool->Get();
    SceneObject* object = item.Get();
    if (object == nullptr) {
        return nullptr;
    }
    // The order matters: the parent comes first because setting it afterwards, without keeping the
    // world placement, would shift the effect. Activation comes last because it triggers
    // Effect::OnEnable, and Play should clear trails and start particles at the new place.
    object->SetParent(parent != nullptr ? parent : &GetSceneObject(), false);
    object->GetTransform().SetPositionAndRotation(position, rotation);
    Effect* effect = object->GetComponent<Effect>();
    object->SetActive(true);
    // Normally OnEnable has already played it; this covers an activation that did not reach
    // OnEnable, without playing twice.
    if (effect != nullptr && !effect->IsPlaying()) {
        effect->Play();
    }
    return effect;
}

bool EffectPool::Release(Effect& effect) {
    // Without an end action, End would destroy the object instead of pooling it, so such an effect
    // is left untouched.
    if (!effect.HasEndAction()) {
        return false;
    }
    return effect.End();
}

// An unknown key counts as zero and is not logged, unlike in Spawn.
size_t EffectPool::CountInactive(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->pool ? entry->pool->CountInactive() : 0;
}

size_t EffectPool::CountActive(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->pool ? entry->pool->CountActive() : 0;
}

}  // namespace Engine
