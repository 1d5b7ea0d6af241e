// SingletonWorld: the one running world in which the game's managers are found.
#pragma once

namespace Engine {
class World;
}

namespace Quarn::Framework {

/// The game's single explicit global: the World whose loaded scenes the singleton bases search
/// and in which a global manager is created on first use. The engine keeps no globals of its
/// own, and the managers are reached from everywhere through their static Instance, so the
/// game needs one place that says which world that is.
///
/// The app sets it right after it creates its world (GameApp) and clears it before the world
/// dies; a test that builds a world sets it for the test's duration (Scope does both). While it
/// is unset, Instance finds nothing and a global manager cannot be created. Main thread only.
class SingletonWorld {
public:
    /// Makes world (or nobody, for nullptr) the world the managers live in.
    static void Set(Engine::World* world);
    /// The world the managers live in, or nullptr.
    static Engine::World* Get();

    /// Sets a world for its lifetime and puts the previous one back at the end.
    class Scope {
    public:
        explicit Scope(Engine::World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine::World* previous_;
    };

private:
    static Engine::World* world_;
};

}  // namespace Quarn::Framework
