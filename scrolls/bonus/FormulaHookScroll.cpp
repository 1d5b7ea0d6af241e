// FormulaHookScroll: a scroll whose whole effect is one term in a damage-formula hook list.
#include "scrolls/bonus/FormulaHookScroll.h"

#include "run/GameManager.h"

namespace Quarn::Game {

FormulaHookScroll::~FormulaHookScroll() {
    // The run's formulas would otherwise call into a freed asset.
    DropAll();
}

void FormulaHookScroll::OnTrigger() {
    GameManager* run = gameManager.Get();
    if (run == nullptr || !toggle_) {
        return;
    }
    if (hookedRun_.Get() != run) {
        DropAll();
        hookedRun_ = run;
    }
    toggle_(run->Formula(), true);
    ++registrations_;
}

void FormulaHookScroll::Remove(int /*activeTimes*/) {
    GameManager* run = hookedRun_.Get();
    if (run == nullptr || registrations_ <= 0) {
        return;
    }
    toggle_(run->Formula(), false);
    --registrations_;
}

void FormulaHookScroll::ResetValue() {
    DropAll();
}

void FormulaHookScroll::DropAll() {
    if (GameManager* run = hookedRun_.Get()) {
        for (; registrations_ > 0; --registrations_) {
            toggle_(run->Formula(), false);
        }
    }
    registrations_ = 0;
    hookedRun_ = nullptr;
}

}  // namespace Quarn::Game
