// GameSaveDeserializationContext: the per-thread flag that opens logged attributes to reading.
#pragma once

namespace Quarn::Framework {

/// Marks the thread that is reading a save text into a new save record: while it is set,
/// logged attributes (`PlayerAttributeWithLog`) accept plain assignment of their value, which
/// they otherwise refuse. Held per thread and false until set.
class GameSaveDeserializationContext {
public:
    /// Whether the calling thread is reading a save text.
    static inline thread_local bool IsDeserializing = false;

    /// Sets the flag for its lifetime and restores the previous state after, also when the
    /// reading throws.
    class Scope {
    public:
        Scope() : previous_(IsDeserializing) { IsDeserializing = true; }
        ~Scope() { IsDeserializing = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool previous_;
    };
};

}  // namespace Quarn::Framework
