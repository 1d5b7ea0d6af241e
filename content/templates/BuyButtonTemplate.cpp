/*
 * Builds the object tree of a buy button and hands its parts to the UIBuyButton on the root.
 * BuildOn does the whole job, and both public entry points go through it: one makes the object
 * under a given parent, the other registers the builder for roots made by the template registry.
 * The small helpers each make one kind of part and return it, so that BuildOn can store the
 * reference. The four layouts lie over each other on the same area and all start hidden, so a
 * fresh button shows no text or price until one of them is switched on.
 */
#include "content/templates/BuyButtonTemplate.h"

#include <utility>

#include "content/ui/UiParts.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "framework/audio/ButtonScaleSoundEffect.h"
#include "framework/buybuttons/UIBuyButton.h"

namespace Quarn::Content {

namespace {

using Ui::Child;

constexpr glm::vec2 kButtonSize{320.0f, 120.0f};
constexpr float kIconSize = 56.0f;

// A layout that fills the button; it starts hidden, Setup shows the one of its type.
Engine::SceneObject& Layout(Engine::SceneObject& button, std::string name) {
    // Child gives the new object a RectTransform, which is why it can be used unchecked here and
    // in the helpers below.
    Engine::SceneObject& layout = Child(button, std::move(name));
    layout.GetComponent<Engine::RectTransform>()->StretchToParent();
    layout.SetActive(false);
    return layout;
}

Engine::Text& Label(Engine::SceneObject& parent, std::string name, float fontSize) {
    Engine::SceneObject& object = Child(parent, std::move(name));
    object.GetComponent<Engine::RectTransform>()->StretchToParent();
    auto& text = object.AddComponent<Engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(Engine::TextAnchor::MiddleCenter);
    text.SetRichText(true);
    // A long text stays on one line instead of breaking into a second one, which a half-height
    // label has no room for.
    text.SetWrap(false);
    return text;
}

Engine::Image& Icon(Engine::SceneObject& parent, std::string name) {
    Engine::SceneObject& object = Child(parent, std::move(name));
    object.GetComponent<Engine::RectTransform>()->SetSizeDelta({kIconSize, kIconSize});
    auto& element = object.AddComponent<Engine::LayoutElement>();
    // Repeats the rect's size, so a layout group that does control its children's sizes would
    // arrive at the same 56 units.
    element.preferredWidth = kIconSize;
    element.preferredHeight = kIconSize;
    auto& image = object.AddComponent<Engine::Image>();
    // The icon lets presses through to what lies behind it, so it leaves no dead spot on the
    // button.
    image.raycastTarget = false;
    return image;
}

// An icon and a value side by side, centred.
Engine::SceneObject& PriceRow(Engine::SceneObject& parent, std::string name) {
    Engine::SceneObject& row = Child(parent, std::move(name));
    row.GetComponent<Engine::RectTransform>()->StretchToParent();
    auto& group = row.AddComponent<Engine::HorizontalLayoutGroup>();
    group.spacing = 8.0f;
    // Without this the spare width would be shared out between the children and pull the icon away
    // from its value.
    group.childForceExpandWidth = false;
    // The children keep the sizes set on their own rects. A full row takes 56 for the icon, 8 of
    // spacing and 220 for the plate: 284 of the button's 320 units.
    group.childControlWidth = false;
    group.childControlHeight = false;
    group.childAlignment = Engine::TextAnchor::MiddleCenter;
    return row;
}

// A price's value on the dark plate the button shows behind it while the price is more than
// the player owns (hidden until then).
Engine::Text& PriceValue(Engine::SceneObject& row, float fontSize,
                         Engine::Ref<Engine::Image>& plate) {
    Engine::SceneObject& holder = Child(row, "PricePlate");
    holder.GetComponent<Engine::RectTransform>()->SetSizeDelta({220.0f, kIconSize});
    auto& image = holder.AddComponent<Engine::Image>();
    image.SetColor(Engine::Color::FromBytes(18, 20, 30, 235));
    image.raycastTarget = false;
    // Only the image component is disabled, not the object: the value label is a child of this
    // object and must stay visible without the plate.
    image.SetEnabled(false);
    // The plate goes out through the reference parameter because the return value is already taken
    // by the label.
    plate = &image;
    return Label(holder, "Value", fontSize);
}

// Puts the button's parts on root and under it, every reference wired.
void BuildOn(Engine::SceneObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kButtonSize);
    root.AddComponent<Engine::Image>();
    // Before the button: the press and release reach the effect first, the click still follows.
    root.AddComponent<Main::ButtonScaleSoundEffect>().soundType = Main::SoundType::money;
    auto& button = root.AddComponent<BuyButton::UIBuyButton>();
    button.buttonSpriteYellow = "ui/button_yellow";
    button.buttonSpriteGreen = "ui/button_green";
    button.buttonSpriteBlue = "ui/button_blue";
    button.buttonSpriteRed = "ui/button_red";
    button.buttonSpriteGray = "ui/button_gray";
    button.adIcon = "icons/ad";
    button.testGemIcon = "icons/gem";
    button.testGoldIcon = "icons/gold";

    Engine::SceneObject& textOnly = Layout(root, "TextOnly");
    button.btnObjTextOnly = &textOnly;
    button.nbText = &Label(textOnly, "Text", 34.0f);

    Engine::SceneObject& price = Layout(root, "Price");
    button.btnObjPrice = &price;
    Engine::SceneObject& priceRow = PriceRow(price, "Row");
    button.pbCurrencyIcon = &Icon(priceRow, "Icon");
    button.pbText = &PriceValue(priceRow, 34.0f, button.pbPricePlate);

    Engine::SceneObject& priceWithText = Layout(root, "PriceWithText");
    button.btnObjPriceWithText = &priceWithText;
    Engine::Text& action = Label(priceWithText, "Action", 28.0f);
    // Label stretched the text over the whole layout; the new anchors keep it to the upper half,
    // 60 of the button's 120 units.
    action.GetComponent<Engine::RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    button.pwtbActionText = &action;
    Engine::SceneObject& lowerRow = PriceRow(priceWithText, "Row");
    // The row takes the lower 60 units, which just hold the 56 unit icon and plate.
    lowerRow.GetComponent<Engine::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
    button.pwtbCurrencyIcon = &Icon(lowerRow, "Icon");
    button.pwtbCurrencyValue = &PriceValue(lowerRow, 28.0f, button.pwtbPricePlate);

    Engine::SceneObject& textWithText = Layout(root, "TextWithText");
    button.btnObjTextWithText = &textWithText;
    Engine::Text& upper = Label(textWithText, "Action", 28.0f);
    upper.GetComponent<Engine::RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    button.twtbActionText = &upper;
    Engine::Text& lower = Label(textWithText, "Price", 28.0f);
    lower.GetComponent<Engine::RectTransform>()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
    button.twtbbPriceText = &lower;
}

}  // namespace

Engine::SceneObject& BuildBuyButton(Engine::SceneObject& parent, std::string name) {
    // Made through the world and not with Child, because BuildOn adds the RectTransform itself and
    // expects a root without one.
    Engine::SceneObject& root = parent.GetWorld().CreateObject(std::move(name), &parent);
    BuildOn(root);
    return root;
}

void RegisterBuyButtonTemplates(Engine::TemplateRegistry& registry) {
    registry.Register("UIBuyButton", [](Engine::SceneObject& root) { BuildOn(root); });
}

}  // namespace Quarn::Content
