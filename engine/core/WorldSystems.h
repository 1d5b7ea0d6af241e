// Engine::WorldSystems: the one slot per system type that a World keeps for its systems.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Trackable.h"

namespace Engine {

class SceneObject;
class World;

/// The systems of one World (physics, sound, rendering, UI, effects, the data folder), one
/// slot per type, so a component finds its world's instance without a process-wide map keyed
/// by World*, which could outlive its world or hand a new world at the same address an old
/// world's system. The World owns the slots, not the systems:
///  - systems made on first use live on a hidden object of the persistent scene and come
///    from Get<T>(), which calls T::CreateIn(world) once (T installs itself there);
///  - systems made by the app (the renderer, the UI, the data folder) are installed with
///    Install and removed by their destructor with Remove; Find<T>() gives nullptr until then.
/// A slot holding a Trackable (a component) reads empty as soon as that object dies, so a
/// system being destroyed is never handed out.
///
/// Made on first use: PhysicsWorld::Of, AudioSystem::Of (or AudioSystem::Install with a
/// chosen back end), EffectPool::Of, AnimatorControllerLibrary::Of.
/// Installed by their maker: Renderer and UiSystem (their constructors; For gives nullptr
/// without one), DataFolder (the app, right after making the world, before any system that
/// reads files is made: those take it at creation).
class WorldSystems {
public:
    explicit WorldSystems(World& world) : world_(world) {}
    WorldSystems(const WorldSystems&) = delete;
    WorldSystems& operator=(const WorldSystems&) = delete;

    /// The installed T, or nullptr.
    template <class T>
    T* Find() const {
        const size_t index = SlotIndex<T>();
        if (index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[index];
        if (slot.system == nullptr || (slot.life && !slot.life->alive)) {
            return nullptr;
        }
        return static_cast<T*>(slot.system);
    }

    /// The installed T, made by T::CreateIn(World&) when there is none yet.
    template <class T>
    T& Get() {
        if (T* system = Find<T>()) {
            return *system;
        }
        T& made = T::CreateIn(world_);
        Install<T>(made);
        return made;
    }

    /// Makes system the T of this world, in place of any earlier one.
    template <class T>
    void Install(T& system) {
        static_assert(!std::is_const_v<T>, "a system is installed by non-const reference");
        const size_t index = SlotIndex<T>();
        if (index >= slots_.size()) {
            slots_.resize(index + 1);
        }
        Slot& slot = slots_[index];
        slot.system = &system;
        if constexpr (std::is_base_of_v<Trackable, T>) {
            slot.life = static_cast<const Trackable&>(system).Life();
        } else {
            slot.life.reset();
        }
    }

    /// A new hidden object of the persistent scene, for a system made on first use to live
    /// on: it survives scene loads and dies with the world.
    SceneObject& CreateHost(std::string name);

    /// Empties the T slot if it still holds system (a newer one stays).
    template <class T>
    void Remove(const T& system) {
        const size_t index = SlotIndex<T>();
        if (index < slots_.size() && slots_[index].system == &system) {
            slots_[index] = Slot{};
        }
    }

private:
    // Components look their world's systems up many times a frame (each effect renderer
    // finds the renderer on each draw): a slot per type at a fixed index, not a hash of the
    // type's name. The index comes from one registry for the process, so that every library
    // that names T agrees on it.
    static size_t IndexOfType(const std::type_info& type);
    template <class T>
    static size_t SlotIndex() {
        static const size_t index = IndexOfType(typeid(T));
        return index;
    }

    struct Slot {
        void* system = nullptr;
        std::shared_ptr<LifeFlag> life;  // set for components: the slot dies with them
    };

    World& world_;
    std::vector<Slot> slots_;
};

}  // namespace Engine
