// UITooltip: the one tooltip box, placed next to an anchor and kept inside the canvas.
#include "framework/dialogs/UITooltip.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "framework/values/TextFormat.h"

namespace Quarn::Dialog {

namespace {

// Where the box sits relative to the anchor: above it, or hanging below it.
constexpr float kAboveOffset = 31.0f;
constexpr float kBelowOffset = -35.0f;

// Moves the element so that its pivot lands on `local` in its parent's space.
void SetLocalPosition(Engine::RectTransform& rect, glm::vec2 local) {
    rect.SetAnchoredPosition(rect.AnchoredPosition() + (local - rect.LocalPosition()));
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void UITooltip::Setup(const std::string& title, const std::string& content,
                      const std::optional<Common::QuarnItem>& item) {
    if (titleText) {
        if (title.empty()) {
            titleText->GetSceneObject().SetActive(false);
        } else {
            titleText->GetSceneObject().SetActive(true);
            titleText->SetText(title);
        }
    }

    if (item) {
        SetActive(m_itemRoot, true);
        if (m_uiItem) {
            m_uiItem->Setup(*item, std::nullopt);
        }
        if (m_itemAmount) {
            const std::string amount = Framework::NumberFormat::Format(item->ItemAmount(), "N0");
            const std::string pattern = Localization::QuarnLocalization::Get("Common_HoldAmount");
            try {
                m_itemAmount->SetText(Framework::TextFormat::Format(pattern, {amount}));
            } catch (const std::invalid_argument& error) {
                Engine::Log::Error("UITooltip: the text \"{}\" cannot be filled: {}", pattern,
                                   error.what());
                m_itemAmount->SetText(pattern + " " + amount);
            }
        }
    } else {
        SetActive(m_itemRoot, false);
    }

    if (contentText) {
        contentText->SetText(content);
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(contentText->Rect());
    }
    if (body) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*body);
    }
}

void UITooltip::AdjustTooltipPosition(Engine::RectTransform& canvasRect) {
    if (!body) {
        Engine::Log::Error("UITooltip: no body to place");
        return;
    }
    Engine::RectTransform& box = *body;
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);

    const glm::vec2 canvasSize = canvasRect.Size();
    const Engine::Rect rect = box.GetRect();
    glm::vec2 root{0.0f};
    if (auto* own = GetSceneObject().GetComponent<Engine::RectTransform>()) {
        root = own->LocalPosition();
    }

    // Sideways: shift the box back inside by exactly the overflow, left edge first.
    const float left = canvasSize.x / 2.0f + rect.xMin() + root.x;
    if (left < 0.0f) {
        SetLocalPosition(box, {-left, box.LocalPosition().y});
    } else {
        const float right = rect.xMin() + rect.width + root.x - canvasSize.x / 2.0f;
        if (right > 0.0f) {
            SetLocalPosition(box, {-right, box.LocalPosition().y});
        }
    }

    // Upwards: a box that would pass the top hangs below the anchor instead.
    const float top = rect.yMin() + rect.height + root.y - canvasSize.y / 2.0f;
    const bool below = top > 0.0f;
    box.SetPivot({0.5f, below ? 1.0f : 0.0f});
    SetLocalPosition(box, {box.LocalPosition().x, below ? kBelowOffset : kAboveOffset});
    SetActive(m_arrow_upper, below);
    SetActive(m_arrow_lower, !below);
}

}  // namespace Quarn::Dialog
