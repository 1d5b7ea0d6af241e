// NPCPanelTemplates: the characters' panels, drawn as placeholders.
#include "content/run/npc/NPCPanelTemplates.h"

#include <string>

#include "content/ui/UiParts.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"

namespace Quarn::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using Ui::Child;
using Ui::Label;
using Ui::Placed;
using Ui::Plate;
using Ui::Rect;

// Builds the characters' panels from plain plates, labels and buttons. A registered builder fills
// an empty root: Frame adds the shade and the body, TextAt and ButtonAt place parts on the body,
// and the panel component is given the labels it has to fill. OnClick then ties a button to a
// panel method. Three panels share BuildLevelPanel, while the blacksmith's adds a column of
// offers. The finished root is left inactive, so a panel stays hidden until it is activated.
const Color kBody = Color::FromBytes(48, 40, 58);
const Color kOffer = Color::FromBytes(70, 150, 230);
const Color kLeave = Color::FromBytes(120, 120, 130);
// The blacksmith offers two scrolls; two more slots leave room for a larger authored offer.
constexpr int kOfferSlots = 4;

// The text starts empty and is filled through the pointer the panel keeps. At 760 wide it leaves
// 50 on each side of the 860-wide body.
Engine::Text& TextAt(SceneObject& parent, std::string name, glm::vec2 position, float fontSize) {
    return Label(Placed(parent, std::move(name), position, {760.0f, 110.0f}), "", fontSize,
                 TextAnchor::MiddleCenter, true);
}

// A flat button with a label of its own; the label is returned through label.
Engine::Button& ButtonAt(SceneObject& parent, std::string name, glm::vec2 position,
                         const Color& color, Engine::Text*& label) {
    SceneObject& object = Placed(parent, std::move(name), position, {560.0f, 110.0f});
    Plate(object, color);
    SceneObject& text = Child(object, "Label");
    Rect(text).StretchToParent();
    label = &Label(text, "", 40.0f, TextAnchor::MiddleCenter, true);
    return object.AddComponent<Engine::Button>();
}

// A full-screen shade with the panel's body; returns the body.
SceneObject& Frame(SceneObject& root, float height) {
    // The root needs its own RectTransform first, since the shade stretches to it and the body is
    // placed within it.
    root.AddComponent<Engine::RectTransform>().StretchToParent();
    SceneObject& shade = Child(root, "Shade");
    Rect(shade).StretchToParent();
    Plate(shade, Color{0.0f, 0.0f, 0.0f, 0.7f});
    SceneObject& body = Child(root, "Body");
    Rect(body).SetSizeDelta({860.0f, height});
    Plate(body, kBody);
    return body;
}

// Fits methods without arguments. The handler holds a Ref instead of the reference it was given,
// so a click that comes after the panel is destroyed does nothing.
template <class Panel>
void OnClick(Engine::Button& button, Panel& panel, void (Panel::*method)()) {
    Engine::Ref<Panel> self(&panel);
    button.onClick.Add([self, method] {
        if (self) {
            ((*self).*method)();
        }
    });
}

// Panel must derive from UINPCLevelPanel and offer the title, level and leave labels.
template <class Panel>
void BuildLevelPanel(SceneObject& root) {
    SceneObject& body = Frame(root, 700.0f);
    auto& panel = root.AddComponent<Panel>();
    panel.titleLabel = &TextAt(body, "Title", {0.0f, 220.0f}, 72.0f);
    panel.levelLabel = &TextAt(body, "Level", {0.0f, 40.0f}, 48.0f);
    Engine::Text* leave = nullptr;
    // The base type is spelled out because OnLeave belongs to it: the panel argument would deduce
    // Panel, the method pointer the base, and the call would not compile. ButtonAt fills leave
    // during this statement, so the label can be stored only afterwards.
    OnClick<UI::UINPCLevelPanel>(ButtonAt(body, "Leave", {0.0f, -220.0f}, kLeave, leave), panel,
                                 &UI::UINPCLevelPanel::OnLeave);
    panel.leaveLabel = leave;
    root.SetActive(false);
}

// The slot and label lists grow in step, so index i means the same offer in both and in the call
// to OnTake.
void BuildBlackSmithPanel(SceneObject& root) {
    SceneObject& body = Frame(root, 1100.0f);
    auto& panel = root.AddComponent<UI::UIBlackSmithPanel>();
    panel.titleLabel = &TextAt(body, "Title", {0.0f, 420.0f}, 72.0f);
    for (int i = 0; i < kOfferSlots; ++i) {
        Engine::Text* label = nullptr;
        // The slots sit 140 apart at 240, 100, -40 and -180. Being 110 high, they leave gaps of
        // 30, and the last ends at -235, clear of the leave button whose top is at -365. A fifth
        // slot would reach -375 and overlap it.
        Engine::Button& offer =
            ButtonAt(body, "Offer" + std::to_string(i),
                     {0.0f, 240.0f - 140.0f * static_cast<float>(i)}, kOffer, label);
        // OnTake needs the slot's index, which OnClick cannot pass, so the same guarded handler is
        // written out here with i captured by value.
        Engine::Ref<UI::UIBlackSmithPanel> self(&panel);
        offer.onClick.Add([self, i] {
            if (self) {
                self->OnTake(i);
            }
        });
        panel.offerSlots.emplace_back(&offer.GetSceneObject());
        panel.offerLabels.emplace_back(label);
    }
    Engine::Text* leave = nullptr;
    OnClick(ButtonAt(body, "Leave", {0.0f, -420.0f}, kLeave, leave), panel,
            &UI::UIBlackSmithPanel::OnLeave);
    panel.leaveLabel = leave;
    root.SetActive(false);
}

}  // namespace

// The builders are plain functions without state, so the registry may keep them for as long as it
// likes.
void RegisterNPCPanelTemplates(Engine::TemplateRegistry& templates) {
    templates.Register("UIAngelPanel", &BuildLevelPanel<UI::UIAngelPanel>);
    templates.Register("UINPCDevilPanel", &BuildLevelPanel<UI::UINPCDevilPanel>);
    templates.Register("UIMerchantPanel", &BuildLevelPanel<UI::UIMerchantPanel>);
    templates.Register("UIBlackSmithPanel", &BuildBlackSmithPanel);
}

}  // namespace Quarn::Content
