// LoginScene: the content of the "Login" scene.
#include "content/login/LoginScene.h"

#include <string>

#include "app/login/LoginManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "framework/playstate/AppServices.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::SceneObject;

// The screen is authored for a 1080x1920 portrait window; the canvas scales it to the window.
constexpr float kButtonWidth = 720.0f;
constexpr float kButtonHeight = 140.0f;

// Gives every object made here a RectTransform, which is why callers can dereference
// GetComponent<RectTransform>() without a null check. Objects made directly through the scene lack
// that guarantee.
SceneObject& Child(Engine::Scene& scene, const char* name, SceneObject& parent) {
    SceneObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<RectTransform>();
    return object;
}

Engine::Text& AddLabel(SceneObject& object, const std::string& text, float size) {
    auto& label = object.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetWrap(true);
    // Keeps the text from taking presses, so a press on a caption still reaches the button behind
    // it.
    label.raycastTarget = false;
    return label;
}

// The caption sits on a child stretched over the button, apart from the button's own image. No
// press handler is bound here; the returned button is handed to the login manager.
Engine::Button& AddLoginButton(Engine::Scene& scene, SceneObject& group, const char* name,
                               const std::string& text, const Color& color) {
    SceneObject& object = Child(scene, name, group);
    object.GetComponent<RectTransform>()->SetSizeDelta({kButtonWidth, kButtonHeight});
    object.AddComponent<Engine::Image>().SetColor(color);
    auto& button = object.AddComponent<Engine::Button>();
    SceneObject& label = Child(scene, "Label", object);
    label.GetComponent<RectTransform>()->StretchToParent();
    AddLabel(label, text, 48);
    return button;
}

}  // namespace

// Builds the canvas first, then its children from back to front, and the manager last, once the
// widgets it points to exist. The manager lives on its own object outside the canvas. The scene
// owns the objects; the returned reference is valid while the manager's object lives.
Login::LoginManager& BuildLoginScene(Engine::Scene& scene, const Main::AppServices& services,
                                     Main::PlayState* app) {
    SceneObject& canvasObject = scene.CreateObject("LoginCanvas");
    canvasObject.AddComponent<RectTransform>();
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas.referenceResolution = {1080.0f, 1920.0f};

    // First child of the canvas, so the title, status and buttons lie over it.
    SceneObject& background = Child(scene, "Background", canvasObject);
    background.GetComponent<RectTransform>()->StretchToParent();
    background.AddComponent<Engine::Image>().SetColor(Color::FromBytes(18, 24, 40));

    SceneObject& title = Child(scene, "Title", canvasObject);
    auto* titleRect = title.GetComponent<RectTransform>();
    titleRect->SetAnchors({0.5f, 0.7f}, {0.5f, 0.7f});
    titleRect->SetSizeDelta({960.0f, 200.0f});
    // The bold tags work only with rich text on; AddLabel leaves that setting alone, so without
    // this call they could show as plain characters.
    AddLabel(title, "<b>QUARN</b>", 120).SetRichText(true);

    // Near the bottom, wide enough for the longest progress text on one or two lines.
    SceneObject& status = Child(scene, "StatusText", canvasObject);
    auto* statusRect = status.GetComponent<RectTransform>();
    statusRect->SetAnchors({0.5f, 0.12f}, {0.5f, 0.12f});
    statusRect->SetSizeDelta({960.0f, 160.0f});
    Engine::Text& statusLabel = AddLabel(status, "", 44);

    // The login-button group: authored but never shown (the login is always a device login).
    SceneObject& group = Child(scene, "LoginBtns", canvasObject);
    auto* groupRect = group.GetComponent<RectTransform>();
    groupRect->SetAnchors({0.5f, 0.4f}, {0.5f, 0.4f});
    // Room for exactly four buttons and the three gaps between them: 4 * 140 + 3 * 32 = 656. The
    // 32 is the column's spacing below, so a changed spacing or button count has to be changed
    // here as well.
    groupRect->SetSizeDelta({kButtonWidth, 4 * kButtonHeight + 3 * 32.0f});
    auto& column = group.AddComponent<Engine::VerticalLayoutGroup>();
    column.spacing = 32;
    // Stops the column from stretching its buttons to use up spare height.
    column.childForceExpandHeight = false;
    Engine::Button& google =
        AddLoginButton(scene, group, "GoogleLogin", "Google", Color::FromBytes(66, 133, 244));
    Engine::Button& apple =
        AddLoginButton(scene, group, "AppleLogin", "Apple", Color::FromBytes(40, 40, 40));
    Engine::Button& guest =
        AddLoginButton(scene, group, "GuestLogin", "Guest", Color::FromBytes(60, 160, 90));
    Engine::Button& offline =
        AddLoginButton(scene, group, "DebugOffline", "Offline", Color::FromBytes(120, 120, 120));
    // Deactivating the group hides the buttons without destroying them, so the pointers given to
    // the manager below stay valid.
    group.SetActive(false);

    SceneObject& managerObject = scene.CreateObject("LoginManager");
    auto& manager = managerObject.AddComponent<Login::LoginManager>();
    // The fields are filled after AddComponent has returned, so the manager's constructor cannot
    // rely on them. The browser, catalogues and app are passed on as received, without a null
    // check here.
    manager.statusText = &statusLabel;
    manager.googleLoginButton = &google;
    manager.appleLoginButton = &apple;
    manager.guestLoginButton = &guest;
    manager.debugOfflineButton = &offline;
    manager.loginBtns = &group;
    manager.browser = services.browser;
    manager.catalogs = services.catalogs;
    manager.app = app;
    return manager;
}

}  // namespace Quarn::Content
