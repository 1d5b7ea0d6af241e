// FormulaHookScroll: a scroll whose whole effect is one term in a damage-formula hook list.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "run/formula/FuncList.h"
#include "run/formula/GameFormula.h"
#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// The base of the scrolls that add a term of their own to the damage or crit formulas of the
/// run they are granted in: each grant registers the class's function once in its hook list of
/// that run's formulas, each removal takes one registration back. The lists belong to the run
/// (a new run starts with empty ones); the asset remembers the run it registered in, so that a
/// removal or reset in a later run never touches a list of another run, and a reset lets go of
/// every registration still held. A hook that does not apply to a hit answers 0, so it adds
/// nothing. Main thread only.
class FormulaHookScroll : public BaseGameScroll {
public:
    explicit FormulaHookScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    ~FormulaHookScroll() override;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;

    /// Registrations now held in the run's list.
    int Registrations() const { return registrations_; }

protected:
    /// Binds the class's function into one of the formula's lists; called by each constructor.
    template <class Derived, class... Args>
    void Bind(FuncList<Args...> GameFormula::*list, float (Derived::*method)(Args...)) {
        Derived* self = static_cast<Derived*>(this);
        toggle_ = [self, list, method](GameFormula& formula, bool add) {
            if (add) {
                (formula.*list).Register(self, method);
            } else {
                (formula.*list).Unregister(self, method);
            }
        };
    }

private:
    void DropAll();

    std::function<void(GameFormula&, bool)> toggle_;
    Engine::Ref<GameManager> hookedRun_;
    int registrations_ = 0;
};

}  // namespace Quarn::Game
