// A world with a UI system and one 1080x1920 overlay canvas (one canvas unit = one pixel).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"

namespace Engine::Testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture()
        : sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_) {
        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        canvasObject_ = &world_.CreateObject("Canvas");
        canvas_ = &canvasObject_->AddComponent<Canvas>();
        root_ = canvasObject_->GetComponent<RectTransform>();
    }

    /// A rect under parent (the canvas when null) at a centre position (canvas space is
    /// centred on the screen) with a size, anchored at the parent's centre.
    RectTransform& MakeRect(const std::string& name, RectTransform* parent, glm::vec2 center,
                            glm::vec2 size) {
        SceneObject& o =
            world_.CreateObject(name, &(parent != nullptr ? parent : root_)->GetSceneObject());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(center);
        rt.SetSizeDelta(size);
        return rt;
    }
    /// A rect with an Image raycast target.
    Image& MakeImage(const std::string& name, RectTransform* parent, glm::vec2 center,
                     glm::vec2 size) {
        return MakeRect(name, parent, center, size).GetSceneObject().AddComponent<Image>();
    }
    /// Screen point (y up) of a canvas point.
    static glm::vec2 Screen(glm::vec2 canvasPoint) {
        return canvasPoint + glm::vec2(540.0f, 960.0f);
    }

    void Frame() { world_.Step(1.0f / 60.0f); }
    void Tap(glm::vec2 canvasPoint) {
        input_.QueueClick(Screen(canvasPoint));
        Frame();
    }
    void Press(glm::vec2 canvasPoint) {
        input_.Queue(InputEvent::Move(Screen(canvasPoint)));
        input_.Queue(InputEvent::Down(Screen(canvasPoint)));
        Frame();
    }
    void MoveTo(glm::vec2 canvasPoint) {
        input_.Queue(InputEvent::Move(Screen(canvasPoint)));
        Frame();
    }
    void Release(glm::vec2 canvasPoint) {
        input_.Queue(InputEvent::Up(Screen(canvasPoint)));
        Frame();
    }
    SceneObject* HitAt(glm::vec2 canvasPoint) {
        ui_.UpdateLayout();
        return ui_.Raycast(Screen(canvasPoint));
    }

    World world_;
    Input input_;
    FontLibrary fonts_;
    SpriteLibrary sprites_;
    UiSystem ui_;
    SceneObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
    RectTransform* root_ = nullptr;
};

}  // namespace Engine::Testing
