// CountdownPresenterKeeper: keeps the countdown presenter alive as long as its view's object.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class CountdownAdPresenter;
}

namespace Quarn::Main {

/// Sits on the object of the `Engine::AdCountdownView` and shares the ownership of the presenter
/// that view draws. The view still uses the presenter when its object is destroyed (it ends a
/// showing advertisement), which the engine does at the end of a frame or when the world goes;
/// this keeps the presenter alive until then, whenever the app's advertisement services go.
class CountdownPresenterKeeper : public Engine::Component {
public:
    /// Shares the ownership of presenter.
    explicit CountdownPresenterKeeper(std::shared_ptr<Engine::CountdownAdPresenter> presenter)
        : presenter_(std::move(presenter)) {}

    /// The presenter kept.
    Engine::CountdownAdPresenter& Presenter() const { return *presenter_; }

private:
    std::shared_ptr<Engine::CountdownAdPresenter> presenter_;
};

}  // namespace Quarn::Main
