// LobbyParts: the small building steps of the lobby's screens.
#include "content/lobby/LobbyParts.h"

#include <iterator>

#include "content/ui/UiParts.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/audio/ButtonScaleSoundEffect.h"
#include "framework/items/UIItem.h"
#include "framework/widgets/RepeatButton.h"
#include "lobby/reddot/RedDotUI.h"

namespace Quarn::Content::LobbyUi {

// Both anchors are the same point, so the size delta is the full size and the offset is measured
// from that point. For example, anchor (1, 1), size 90 and offset -55 cover 10 to 100 inward from
// the top right corner.
Engine::SceneObject& Box(Engine::SceneObject& parent, std::string name, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 offset) {
    Engine::SceneObject& object = Ui::Child(parent, std::move(name));
    Engine::RectTransform& rect = Ui::Rect(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return object;
}

// Puts the Text on object itself, with rich text and wrapping on; a caller that wants neither,
// such as PageIcon, turns them off afterwards.
Engine::Text& Caption(Engine::SceneObject& object, std::string text, float size, bool bold) {
    Engine::Text& label =
        Ui::Label(object, std::move(text), size, Engine::TextAnchor::MiddleCenter, bold);
    label.SetRichText(true);
    label.SetWrap(true);
    return label;
}

Engine::Text& ChildCaption(Engine::SceneObject& object, std::string text, float size, bool bold) {
    // GridButton finds this child by the name "Label", so the two must change together.
    Engine::SceneObject& label = Ui::Child(object, "Label");
    Ui::Rect(label).StretchToParent();
    return Caption(label, std::move(text), size, bold);
}

namespace {

// The shared body of TextButton and StepperButton, which differ in the button component alone.
// ButtonKind must derive from Engine::Button, as the result is returned as one.
template <class ButtonKind>
Engine::Button& LabelledButton(Engine::SceneObject& parent, const std::string& name,
                               const std::string& text, glm::vec2 anchor, glm::vec2 size,
                               const Engine::Color& color, glm::vec2 offset) {
    // An exact match: just the name "Close" gets the closing sound, whatever the button's text
    // says.
    const bool closes = name == "Close";
    Engine::SceneObject& object = Box(parent, name, anchor, size, offset);
    Ui::Plate(object, color);
    // Before the button: the press and release reach the effect first, the click still follows.
    object.AddComponent<Main::ButtonScaleSoundEffect>().soundType =
        closes ? Main::SoundType::close : Main::SoundType::click;
    auto& button = object.AddComponent<ButtonKind>();
    ChildCaption(object, text, 44, true);
    return button;
}

}  // namespace

Engine::Button& TextButton(Engine::SceneObject& parent, std::string name, const std::string& text,
                           glm::vec2 anchor, glm::vec2 size, const Engine::Color& color,
                           glm::vec2 offset) {
    return LabelledButton<Engine::Button>(parent, name, text, anchor, size, color, offset);
}

Engine::Button& StepperButton(Engine::SceneObject& parent, std::string name,
                              const std::string& text, glm::vec2 anchor, glm::vec2 size,
                              const Engine::Color& color) {
    return LabelledButton<Extensions::RepeatButton>(parent, name, text, anchor, size, color,
                                                    {0.0f, 0.0f});
}

// On a stretched rect the size delta is added to the parent's size, so the insets go in as a
// negative sum, and half their difference moves the centre. Insets of 8 left and 52 right in a 340
// wide cell give a width of 280 and a shift of -22, so the label covers 8 to 288.
void Inset(Engine::SceneObject& object, float left, float bottom, float right, float top) {
    Engine::RectTransform& rect = Ui::Rect(object);
    rect.StretchToParent();
    rect.SetSizeDelta({-(left + right), -(bottom + top)});
    rect.SetAnchoredPosition({(left - right) / 2.0f, (bottom - top) / 2.0f});
}

Engine::Button& GridButton(Engine::SceneObject& grid, std::string name, const std::string& text,
                           const Engine::Color& color) {
    // The anchor is a mere starting value, since the grid's layout places the button.
    Engine::Button& button =
        TextButton(grid, std::move(name), text, {0.5f, 0.5f}, kBattleCell, color);
    Engine::SceneObject& label = *button.GetSceneObject().FindChild("Label");
    // The right inset is the padlock's 44 plus 8, which keeps the text out from under a lock or
    // badge in the corner.
    Inset(label, 8.0f, 4.0f, kBattleLockSize + 8.0f, 4.0f);
    label.GetComponent<Engine::Text>()->SetFontSize(32.0f);
    return button;
}

// Does nothing for an object without a UIItem or without an amount label, so it has to run after
// the item view is built.
void FitItemAmount(Engine::SceneObject& item) {
    if (auto* view = item.GetComponent<Common::UIItem>(); view != nullptr && view->m_itemAmount) {
        view->m_itemAmount->SetFontSize(22.0f);
    }
}

// Callers add it before their frame; made later, it would lie over the frame and take its presses.
Engine::SceneObject& Backdrop(Engine::SceneObject& root) {
    Engine::SceneObject& backdrop = Ui::Child(root, "Backdrop");
    Ui::Rect(backdrop).StretchToParent();
    Ui::Plate(backdrop, Engine::Color::FromBytes(0, 0, 0, 170));
    return backdrop;
}

// The counterpart of PanelFrame for panels that close through any callable, such as the one Closer
// makes. The title is 200 narrower than the frame, so it ends 100 from the right edge, just where
// the close button begins.
Engine::SceneObject& ClosableFrame(Engine::SceneObject& root, glm::vec2 size,
                                   const std::string& title, std::function<void()> close) {
    if (root.GetComponent<Engine::RectTransform>() == nullptr) {
        root.AddComponent<Engine::RectTransform>();
    }
    Ui::Rect(root).StretchToParent();
    Backdrop(root);
    Engine::SceneObject& frame = Box(root, "Frame", {0.5f, 0.5f}, size);
    Ui::Plate(frame, kPanelColor);
    Caption(Box(frame, "Title", {0.5f, 1.0f}, {size.x - 200.0f, 100.0f}, {0.0f, -60.0f}), title, 54,
            true);
    TextButton(frame, "Close", "X", {1.0f, 1.0f}, {90.0f, 90.0f},
               Engine::Color::FromBytes(180, 60, 60), {-55.0f, -55.0f})
        .onClick.Add(std::move(close));
    return frame;
}

// The parts are given as fractions of size from the symbol's centre, with y upward, so one table
// serves any size.
Engine::SceneObject& LockSymbol(Engine::SceneObject& parent, std::string name, glm::vec2 anchor,
                                glm::vec2 size, glm::vec2 offset) {
    Engine::SceneObject& lock = Box(parent, std::move(name), anchor, size, offset);
    const Engine::Color metal = Engine::Color::FromBytes(214, 220, 232);
    const Engine::Color body = Engine::Color::FromBytes(236, 170, 40);
    // Parts in fractions of the symbol: the shackle's two legs and its top over a wide body.
    struct Part {
        glm::vec2 at;
        glm::vec2 extent;
        const Engine::Color* color;
    };
    // The legs run from 0.04 to 0.40, the top from 0.34 to 0.46 and the body from -0.46 to 0.10,
    // so neighbours overlap by 0.06 and no gap shows. The body comes last and covers the legs'
    // lower ends. At a size of 90 a leg is 10.8 by 32.4.
    const Part parts[] = {{{-0.24f, 0.22f}, {0.12f, 0.36f}, &metal},
                          {{0.24f, 0.22f}, {0.12f, 0.36f}, &metal},
                          {{0.0f, 0.40f}, {0.60f, 0.12f}, &metal},
                          {{0.0f, -0.18f}, {0.80f, 0.56f}, &body}};
    for (const Part& part : parts) {
        Engine::SceneObject& piece =
            Box(lock, "Part", {0.5f, 0.5f}, part.extent * size, part.at * size);
        Ui::Plate(piece, *part.color, false);
    }
    // Made after the body so that it shows on it; it runs from -0.31 to -0.09, within the body's
    // height.
    Engine::SceneObject& hole = Box(lock, "Keyhole", {0.5f, 0.5f}, glm::vec2{0.12f, 0.22f} * size,
                                    glm::vec2{0.0f, -0.2f} * size);
    Ui::Plate(hole, Engine::Color::FromBytes(40, 30, 20), false);
    return lock;
}

Engine::Text& PageIcon(Engine::SceneObject& icon, int page) {
    // Glyphs of the game's font (DejaVu Sans), so the bar needs no pictures of its own.
    static constexpr const char* kGlyphs[] = {"$",      "\u2699", "\u2694",
                                              "\u25B2", "\u265B", "\u00A7"};
    // The bound follows the table's length, so a new glyph needs no other change here. Pages -1
    // and 6 both fall outside and get the dot.
    const bool known = page >= 0 && page < static_cast<int>(std::size(kGlyphs));
    Engine::Text& glyph = ChildCaption(icon, known ? kGlyphs[page] : "\u2022", 44, true);
    // Caption turned both on; a single glyph needs neither line breaks nor markup.
    glyph.SetWrap(false);
    glyph.SetRichText(false);
    return glyph;
}

void AddBadge(Engine::SceneObject& object, const std::string& key, float size,
              std::optional<float> inset) {
    // The value is used as a signed offset on both axes, so a negative one moves the badge inward.
    // The default for size 40 is -30, which makes the dot cover 10 to 50 from each edge.
    const float offset = inset.value_or(-0.75f * size);
    Engine::SceneObject& dot = Box(object, "RedDot", {1.0f, 1.0f}, {size, size}, {offset, offset});
    Ui::Plate(dot, Engine::Color::FromBytes(230, 40, 40), false);
    // The dot starts hidden, while the RedDotUI sits on object and not on the dot, so hiding the
    // dot does not switch off the component that lights it.
    dot.SetActive(false);
    auto& badge = object.AddComponent<RedDot::RedDotUI>();
    badge.m_redDotKey.m_predefinedKey = key;
    badge.redDotIndicator = &dot;
}

}  // namespace Quarn::Content::LobbyUi
