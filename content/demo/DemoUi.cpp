// The demo's user interface: a panel with a title, rich text, a button and a recycled list.
#include <fmt/format.h>

#include <string>

#include "content/demo/DemoParts.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LoopListItem.h"
#include "engine/ui/widgets/LoopListView.h"
#include "engine/ui/widgets/ScrollRect.h"

namespace Quarn::Demo {

namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::SceneObject;

// Number of data rows in the list. The list recycles its row objects, so this is not the number of
// objects created.
constexpr int kRows = 40;

// Remembers what the player did, for the status line.
struct DemoUiState {
    int clicks = 0;
    std::string lastRow = "none";
    Engine::Ref<Engine::Text> status;

    void Show() const {
        // The label can be gone while a callback still holds this state; the counters stay valid
        // and the text update is skipped.
        if (Engine::Text* text = status.Get()) {
            text->SetText(fmt::format(
                "Clicked <b>{}</b> times; last row: <color=#FFD24A>{}</color>", clicks, lastRow));
        }
    }
};

// Every object made here gets a RectTransform, which is why callers use
// GetComponent<RectTransform>() on the result without a null check.
SceneObject& Child(Engine::Scene& scene, const char* name, SceneObject& parent) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<RectTransform>();
    return o;
}

Engine::Text& AddLabel(SceneObject& o, const std::string& text, float size,
                       Engine::TextAnchor anchor) {
    auto& label = o.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(anchor);
    // Labels lie on top of buttons and rows. Left as a target, the text would take the press meant
    // for the plate beneath it.
    label.raycastTarget = false;
    return label;
}

// Sets what the panel's column layout reads for this child. Only the list passes a flexible
// height, so it is the one that asks for spare room.
Engine::LayoutElement& Height(SceneObject& o, float preferred, float flexible = -1.0f) {
    auto& e = o.AddComponent<Engine::LayoutElement>();
    e.preferredHeight = preferred;
    e.flexibleHeight = flexible;
    return e;
}

// A button: a coloured plate with a centred label stretched over it.
Engine::Button& AddButton(Engine::Scene& scene, SceneObject& o, const std::string& text,
                          const Color& color) {
    auto& plate = o.AddComponent<Engine::Image>();
    plate.SetColor(color);
    auto& button = o.AddComponent<Engine::Button>();
    SceneObject& labelObject = Child(scene, "Label", o);
    labelObject.GetComponent<RectTransform>()->StretchToParent();
    AddLabel(labelObject, text, 44, Engine::TextAnchor::MiddleCenter);
    return button;
}

}  // namespace

void AddDemoUi(Engine::World& /*world*/, Engine::Scene& scene) {
    // Shared by the button, the list template and every row's click handler. Each captures its own
    // copy of the pointer, so the state outlives this function and goes away with the last
    // callback.
    auto state = std::make_shared<DemoUiState>();

    SceneObject& canvasObject = scene.CreateObject("DemoCanvas");
    canvasObject.AddComponent<Engine::Canvas>();

    SceneObject& panel = Child(scene, "Panel", canvasObject);
    auto* panelRect = panel.GetComponent<RectTransform>();
    panelRect->SetSizeDelta({920, 1400});
    panel.AddComponent<Engine::Image>().SetColor(Color::FromBytes(22, 30, 48, 235));
    auto& column = panel.AddComponent<Engine::VerticalLayoutGroup>();
    column.padding = Engine::Padding{40, 40, 40, 40};
    column.spacing = 24;
    // Children keep the height they ask for. Of the 1400 units, padding takes 80 and four gaps
    // take 96; title, button, status and list ask for 880, which leaves 344 for the rich text and
    // for the list to grow into.
    column.childForceExpandHeight = false;

    SceneObject& title = Child(scene, "Title", panel);
    AddLabel(title, "<b>Quarn</b> <color=#FFD24A>demo</color> panel", 64,
             Engine::TextAnchor::MiddleCenter);
    Height(title, 90);

    SceneObject& rich = Child(scene, "RichText", panel);
    AddLabel(
        rich,
        "<size=120%>Rich text</size> with <color=#66CCFF>colour</color>, <b>bold</b>, an inline "
        "<sprite name=\"icons/gold\"> sprite and CJK \xe6\xb0\xb4\xe5\xbd\xa9.\n"
        "<line-height=60%>\n</line-height><align=\"right\"><size=28><color=#9AA4B8>right-aligned "
        "small print",
        36, Engine::TextAnchor::UpperLeft);

    SceneObject& buttonObject = Child(scene, "ClickButton", panel);
    Height(buttonObject, 130);
    Engine::Button& button =
        AddButton(scene, buttonObject, "Click me", Color::FromBytes(60, 160, 90));
    // Added before the status label exists. That is fine because the handler runs on a click, and
    // Show checks the label reference in any case.
    button.onClick.Add([state] {
        ++state->clicks;
        state->Show();
        Engine::Log::Info("demo: button clicked {} times", state->clicks);
    });

    SceneObject& statusObject = Child(scene, "Status", panel);
    Height(statusObject, 60);
    state->status = &AddLabel(statusObject, "", 36, Engine::TextAnchor::MiddleLeft);
    // Fills the empty label at once, so it reads 0 clicks and row "none" before the player has
    // done anything.
    state->Show();

    SceneObject& listObject = Child(scene, "List", panel);
    Height(listObject, 600, 1);
    listObject.AddComponent<Engine::Image>().SetColor(Color::FromBytes(12, 16, 28));
    // Rows scrolled partly out of the list are clipped to its rectangle, which also serves as the
    // viewport below.
    listObject.AddComponent<Engine::RectMask>();
    auto& scroll = listObject.AddComponent<Engine::ScrollRect>();
    SceneObject& content = Child(scene, "Content", listObject);
    auto* contentRect = content.GetComponent<RectTransform>();
    // Anchored along the viewport's top edge with the pivot at the top, so the content grows
    // downwards as its height is set. The width follows the viewport, less 20 units.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({-20, 0});
    scroll.viewport = listObject.GetComponent<RectTransform>();
    scroll.content = contentRect;

    auto& list = listObject.AddComponent<Engine::LoopListView>();
    list.itemSpacing = 8;
    // The template has to be added before Initialize, whose callback asks for "Row" by name. This
    // builder sets up a row's fixed parts; the text, which depends on the index, is filled in
    // later.
    list.AddTemplate("Row", 800, 96, [state](SceneObject& row) {
        auto& plate = row.AddComponent<Engine::Image>();
        plate.SetColor(Color::FromBytes(44, 58, 88));
        auto& rowButton = row.AddComponent<Engine::Button>();
        // The handler keeps the list item and not an index, because a row object is reused for
        // other indices as the list scrolls. ItemIndex() is read at the moment of the click and,
        // counting from 0, is shown plus one.
        Engine::Ref<Engine::LoopListItem> item = row.GetComponent<Engine::LoopListItem>();
        rowButton.onClick.Add([state, item] {
            if (Engine::LoopListItem* shown = item.Get()) {
                state->lastRow = fmt::format("row {}", shown->ItemIndex() + 1);
                state->Show();
            }
        });
        SceneObject& label = row.GetScene().CreateObject("Label", &row);
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.StretchToParent();
        // After stretching, a size delta of -40 leaves a margin of 20 units on the left and on the
        // right.
        labelRect.SetSizeDelta({-40, 0});
        AddLabel(label, "", 36, Engine::TextAnchor::MiddleLeft);
    });
    // Called for an index that needs a row. It takes a row object from the view and rewrites its
    // label, since a reused one still carries the text of its earlier index. With no row to be
    // had, it passes the null on.
    list.Initialize(kRows, [](Engine::LoopListView& view, int index) -> Engine::LoopListItem* {
        Engine::LoopListItem* row = view.NewListViewItem("Row");
        if (row == nullptr) {
            return nullptr;
        }
        // The name must match the one given in the template above; that builder also puts the Text
        // on it, so the component is used unchecked.
        if (SceneObject* label = row->GetSceneObject().FindChild("Label")) {
            label->GetComponent<Engine::Text>()->SetText(
                fmt::format("Row <b>{}</b> <color=#9AA4B8>of {}</color>", index + 1, kRows));
        }
        return row;
    });
}

}  // namespace Quarn::Demo
