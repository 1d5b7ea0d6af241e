// A headless world with a UI and a screen canvas, for the widget tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Testing {

// Tests derive from this to get a running world without a window: Element builds UI objects under
// the canvas, and Frame or the driver moves time on. The members are constructed in the order
// declared, so world_ must stay ahead of scope_, driver_ and ui_, and ui_ must stay behind the
// input, fonts and sprites it is given.
class WidgetFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    WidgetFixture()
        : sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_) {
        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        canvas_ = &world_.CreateObject("Canvas");
        canvas_->AddComponent<Engine::Canvas>();
        // One frame runs with the canvas in place before a test adds its own elements.
        Frame();
    }

    /// A UI object of the given size under parent (the canvas when none).
    Engine::SceneObject& Element(std::string name, glm::vec2 size,
                                 Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object =
            world_.CreateObject(std::move(name), parent != nullptr ? parent : canvas_);
        object.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
        return object;
    }

    // Advances exactly one frame; for a span of time the tests use driver_.RunSeconds.
    void Frame() { world_.Step(kFrame); }

    Engine::World world_;
    Framework::SingletonWorld::Scope scope_{world_};
    Engine::HeadlessDriver driver_{world_, kFrame};
    Engine::Input input_;
    Engine::FontLibrary fonts_;
    Engine::SpriteLibrary sprites_;
    Engine::UiSystem ui_;
    Engine::SceneObject* canvas_ = nullptr;
};

}  // namespace Quarn::Testing
