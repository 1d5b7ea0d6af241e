// DrawSaveCadence: how often a run of draws writes the save.
#pragma once

namespace Quarn::Store {

/// Counts the draws of one kind since the app started and says whether this one writes the
/// save: the first three do, then every fifth (8, 13, 18, ...); the keeper's regular writes
/// cover the others, so a long session of draws does not write the save on every tap.
class DrawSaveCadence {
public:
    /// Counts one draw; whether it is due to write the save.
    bool Count() {
        ++times_;
        return times_ < 4 || times_ % 5 == 3;
    }
    int Times() const { return times_; }
    /// Forgets the count (a new app run).
    void Reset() { times_ = 0; }

private:
    int times_ = 0;
};

}  // namespace Quarn::Store
