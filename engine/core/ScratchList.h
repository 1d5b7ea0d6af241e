// Engine::ScratchList<T>: a vector lent for one call, whose storage outlives the call.
#pragma once

#include <vector>

namespace Engine {

/// A vector borrowed from its thread's spares for the scope of one call and given back emptied,
/// its storage kept. The frame loop's walks (an activity change's components, a destruction's
/// subtree) need a list each and nest (a hook they call may start another), so each takes its
/// own; once warm they allocate nothing.
template <class T>
class ScratchList {
public:
    ScratchList() {
        if (!Closed()) {
            std::vector<std::vector<T>>& spare = Spare();
            if (!spare.empty()) {
                items_ = std::move(spare.back());
                spare.pop_back();
            }
        }
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    ~ScratchList() {
        items_.clear();
        if (!Closed() && items_.capacity() != 0) {
            Spare().push_back(std::move(items_));
        }
    }

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

private:
    struct Spares {
        std::vector<std::vector<T>> lists;
        Spares() = default;
        Spares(const Spares&) = delete;
        Spares& operator=(const Spares&) = delete;
        ~Spares() { Closed() = true; }
    };
    // Trivial, so it can still be read after the thread's spares are gone (a world torn down
    // late still walks, then allocates as any vector does).
    static bool& Closed() {
        constinit thread_local bool closed = false;
        return closed;
    }
    static std::vector<std::vector<T>>& Spare() {
        thread_local Spares spares;
        return spares.lists;
    }

    std::vector<T> items_;
};

}  // namespace Engine
