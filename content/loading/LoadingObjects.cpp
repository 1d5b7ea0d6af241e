// LoadingObjects: the start scene's loading icon, global panel and operator-message objects.
#include "content/loading/LoadingObjects.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "content/loading/LoadingTemplates.h"
#include "content/ui/UiParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/loading/LoadingIconSpinner.h"
#include "framework/loading/LoadingManager.h"
#include "framework/notifier/DiscordNotifier.h"
#include "scrolls/PanelManager.h"

namespace Quarn::Content {

namespace {

using Ui::Child;
using Ui::Rect;

using Engine::Color;
using Engine::RectTransform;
using Engine::SceneObject;

constexpr int kDots = 8;
constexpr float kRingRadius = 90.0f;
constexpr float kDotSize = 44.0f;

// A screen-filling root canvas under a plain object.
SceneObject& OverlayCanvas(SceneObject& parent, std::string name, int sortingOrder) {
    SceneObject& object = Child(parent, std::move(name));
    object.AddComponent<Engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

}  // namespace

SceneObject& BuildLoadingManager(Engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("LoadingManager");
    auto& manager = root.AddComponent<Main::LoadingManager>();
    SceneObject& canvas = OverlayCanvas(root, "LoadingCanvas", kLoadingCanvasSortingOrder);

    // The overlay is the shade itself: while shown it takes every press meant for the screen.
    SceneObject& icon = Child(canvas, "LoadingIcon");
    Rect(icon).StretchToParent();
    auto& shade = icon.AddComponent<Engine::Image>();
    shade.SetColor(Color{0.0f, 0.0f, 0.0f, 0.45f});

    SceneObject& ring = Child(icon, "Ring");
    Rect(ring).SetSizeDelta({2.0f * kRingRadius + kDotSize, 2.0f * kRingRadius + kDotSize});
    auto& spinner = ring.AddComponent<Main::LoadingIconSpinner>();
    for (int i = 0; i < kDots; ++i) {
        const double angle = std::numbers::pi / 2.0 - 2.0 * std::numbers::pi * i / kDots;
        SceneObject& dot = Child(ring, "Dot" + std::to_string(i));
        Rect(dot).SetSizeDelta({kDotSize, kDotSize});
        Rect(dot).SetAnchoredPosition({kRingRadius * static_cast<float>(std::cos(angle)),
                                       kRingRadius * static_cast<float>(std::sin(angle))});
        auto& image = dot.AddComponent<Engine::Image>();
        image.SetColor(Color::FromBytes(255, 210, 74));
        image.raycastTarget = false;
        spinner.dots.emplace_back(&image);
    }

    // The time-out button covers the overlay. Once a load has taken too long, a press takes the
    // icon down, so a load that never reports its end cannot lock the player out for good.
    auto& button = icon.AddComponent<Engine::Button>();
    button.SetInteractable(false);
    button.onClick.Add([] {
        if (Event::Dispatcher::IsExist()) {
            Bus::Send<Bus::HideLoadingIcon>();
        }
    });

    manager.loadingIconObj = &icon;
    manager.loadingObjBtn = &button;
    icon.SetActive(false);
    return root;
}

SceneObject& BuildPanelManager(Engine::Scene& scene, Engine::TemplateRegistry* templates) {
    SceneObject& root = scene.CreateObject("PanelManager");
    auto& manager = root.AddComponent<Main::PanelManager>();
    SceneObject& canvas = OverlayCanvas(root, "PanelCanvas", kPanelCanvasSortingOrder);
    manager.m_panelRoot = &Rect(canvas);
    manager.m_scrollPreviewPrefab = kScrollPreviewTemplate;
    manager.templates = templates;
    return root;
}

SceneObject& BuildDiscordNotifier(Engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("DiscordNotifier");
    root.AddComponent<Notifier::DiscordNotifier>();
    return root;
}

}  // namespace Quarn::Content
