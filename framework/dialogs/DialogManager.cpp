// DialogManager: the app-wide factory of dialogs, toasts and the tooltip.
#include "framework/dialogs/DialogManager.h"

#include <any>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "framework/dialogs/Toast.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/dialogs/UITooltip.h"
#include "framework/events/BusEvents.h"
#include "framework/panels/TemplateLoading.h"

namespace Quarn::Dialog {

namespace {

// The anchor's pivot as a screen point (y up), through the camera of the canvas that holds
// it; none when it cannot be seen (a world-space canvas or object without a camera).
std::optional<glm::vec2> AnchorScreenPoint(Engine::SceneObject& anchor) {
    // Looked up in the anchor's own world, so the camera asked further down belongs to the scene
    // that holds the anchor.
    Engine::UiSystem* ui = Engine::UiSystem::For(anchor.GetWorld());
    if (auto* rect = anchor.GetComponent<Engine::RectTransform>()) {
        if (ui != nullptr) {
            return ui->LocalToScreen(*rect, {0.0f, 0.0f});
        }
        const glm::vec3 position = rect->Position();  // the screen pixel on an overlay canvas
        return glm::vec2(position.x, position.y);
    }
    // An anchor without a rect is a scene object: its world position is projected through the UI
    // system's camera. Without a system, a camera or a projected point, the function ends with no
    // point.
    if (ui != nullptr && ui->Camera() != nullptr) {
        const glm::vec3 world = anchor.GetTransform().Position();
        if (auto point = ui->Camera()->WorldToScreen(world)) {
            // The projected pixel counts y from the top and the result counts it from the bottom.
            // On a screen 1080 high, a pixel y of 200 becomes 880.
            return glm::vec2(point->pixel.x,
                             static_cast<float>(ui->ScreenSize().y) - point->pixel.y);
        }
    }
    return std::nullopt;
}

}  // namespace

void DialogManager::OnCreate() {
    // The base class must run first: it decides whether this instance is a duplicate, which the
    // next check reads.
    GlobalSingleton<DialogManager>::OnCreate();
    if (GetSceneObject().IsDestroyed()) {
        return;  // a duplicate about to go
    }
    // Reached only by the instance that stays. A subscribed duplicate would answer the same event
    // too, and one request would show two toasts.
    subscriptions_.Add(Bus::Subscribe<Bus::Toast>(this, &DialogManager::OnToastEvent));
}

void DialogManager::OnStart() {
    // Warms the dialog template so the first dialog appears without the load.
    if (templates != nullptr && !dialogPrefab.empty()) {
        // Started without waiting for it. A dialog requested meanwhile still goes through
        // Instantiate and waits there for its own instance.
        templates->LoadAsync(dialogPrefab);
    }
}

void DialogManager::OnDestroy() {
    // The handlers are bound to this object, so they must be gone before it is.
    subscriptions_.Clear();
}

void DialogManager::OnUpdate() {
    if (input == nullptr || !input->GetPointerDown()) {
        return;
    }
    // Closes only a box already made. A request still loading keeps its number in m_tooltipRequest
    // and shows its tooltip after the press.
    if (Engine::SceneObject* tooltip = m_currentTooltip.Get()) {
        tooltip->Destroy();
    }
}

Engine::RectTransform* DialogManager::CanvasRect() const {
    return canvas ? canvas->GetComponent<Engine::RectTransform>() : nullptr;
}

// Shared by dialogs, toasts and tooltips. It checks the canvas before any loading starts, waits
// for the instance and throws on failure, so callers never receive null. The key is taken by value
// because the coroutine still needs it for the error text after the wait.
Engine::Task<Engine::SceneObject*> DialogManager::Instantiate(std::string key) {
    if (!canvas) {
        const std::string message = "DialogManager: no canvas to make \"" + key + "\" on";
        Engine::Log::Error("{}", message);
        throw std::runtime_error(message);
    }
    auto load = Framework::InstantiateBehindLoadingIcon(templates, key, canvas.Get(), true);
    Engine::InstanceHandle handle = co_await load;
    Engine::SceneObject* object = handle.Get();
    if (object == nullptr) {
        throw std::runtime_error("DialogManager: could not make \"" + key + "\"");
    }
    // Later siblings are drawn over earlier ones. This runs after the wait, so of two requests
    // under way the one that finishes last lies on top.
    object->SetAsLastSibling();
    co_return object;
}

Engine::Task<UIDialog*> DialogManager::Show(std::string title, std::string content,
                                            std::function<void(UIDialog*)> onClose,
                                            std::optional<std::vector<Common::QuarnItem>> items) {
    // The three public forms differ only in the DialogForm they pass, which later picks the
    // matching Setup overload.
    return ShowDialog(DialogForm::NoButtons, std::move(title), std::move(content),
                      std::move(onClose), {}, std::move(items));
}

Engine::Task<UIDialog*> DialogManager::Show(std::string title, std::string content,
                                            std::function<void(UIDialog*)> onClose,
                                            std::vector<DialogButtonSetting> buttonSettings,
                                            std::optional<std::vector<Common::QuarnItem>> items) {
    return ShowDialog(DialogForm::ButtonsWithClose, std::move(title), std::move(content),
                      std::move(onClose), std::move(buttonSettings), std::move(items));
}

Engine::Task<UIDialog*> DialogManager::Show(std::string title, std::string content,
                                            std::vector<DialogButtonSetting> buttonSettings,
                                            std::optional<std::vector<Common::QuarnItem>> items) {
    // The form is passed explicitly and not derived from the arguments, so an empty button list
    // still takes the overload for buttons.
    return ShowDialog(DialogForm::ButtonsOnly, std::move(title), std::move(content), {},
                      std::move(buttonSettings), std::move(items));
}

Engine::Task<UIDialog*> DialogManager::ShowDialog(
    DialogForm form, std::string title, std::string content, std::function<void(UIDialog*)> onClose,
    std::vector<DialogButtonSetting> buttonSettings,
    std::optional<std::vector<Common::QuarnItem>> items) {
    auto made = Instantiate(dialogPrefab);
    Engine::SceneObject* object = co_await made;
    UIDialog* dialog = object->GetComponent<UIDialog>();
    if (dialog == nullptr) {
        // The instance is already on the canvas, so it is removed before the throw; otherwise a
        // dialog that nobody set up would remain on screen.
        object->Destroy();
        const std::string message =
            "DialogManager: the template \"" + dialogPrefab + "\" has no UIDialog";
        Engine::Log::Error("{}", message);
        throw std::runtime_error(message);
    }
    switch (form) {
        case DialogForm::NoButtons:
            dialog->Setup(std::move(title), std::move(content), std::move(onClose),
                          std::move(items));
            break;
        case DialogForm::ButtonsWithClose:
            dialog->Setup(std::move(title), std::move(content), std::move(onClose),
                          std::move(buttonSettings), std::move(items));
            break;
        case DialogForm::ButtonsOnly:
            dialog->Setup(std::move(title), std::move(content), std::move(buttonSettings),
                          std::move(items));
            break;
    }
    co_return dialog;
}

void DialogManager::OnToastEvent(Event::EventArgs& args) {
    // The pointer form of any_cast gives null on another type where the value form would throw.
    // The text may arrive as a std::string or as a C string; anything else leaves value empty,
    // which Toast reports and does not show.
    const std::string* text = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    std::string value;
    if (text != nullptr) {
        value = *text;
    } else if (!args.empty()) {
        if (const char* const* raw = std::any_cast<const char*>(&args[0]); raw && *raw) {
            value = *raw;
        }
    }
    // A bus handler cannot await, so the task is detached and runs on by itself.
    Toast(std::move(value)).Detach();
}

Engine::Task<void> DialogManager::Toast(std::string text) {
    if (text.empty()) {
        Engine::Log::Error("DialogManager: a toast without text is not shown");
        co_return;
    }
    // Held as a reference for the end action below, which runs long after this coroutine has
    // finished and perhaps after the manager is gone.
    Engine::Ref<DialogManager> self(this);
    auto made = Instantiate(toastPrefab);
    Engine::SceneObject* object = co_await made;
    Dialog::Toast* toast = object->GetComponent<Dialog::Toast>();
    if (toast == nullptr) {
        object->Destroy();
        const std::string message =
            "DialogManager: the template \"" + toastPrefab + "\" has no Toast";
        Engine::Log::Error("{}", message);
        throw std::runtime_error(message);
    }
    // The order matters: the toasts already on screen are pushed up first, then the new one
    // starts, and only afterwards does it subscribe. Subscribed earlier, it would be pushed by its
    // own arrival.
    onNewToast.Invoke();
    Engine::Ref<Dialog::Toast> ref(toast);
    toast->Show(std::move(text), [self, ref] {
        if (self) {
            self->EndToast(ref);
        } else if (ref) {
            // Without a manager there is no subscription left to remove, so the toast's object is
            // destroyed directly.
            ref->GetSceneObject().Destroy();
        }
    });
    onNewToast.Add(toast, &Dialog::Toast::OnNewToast);
}

void DialogManager::EndToast(Engine::Ref<Dialog::Toast> toast) {
    if (Dialog::Toast* live = toast.Get()) {
        // Unsubscribing before the destruction keeps the next toast from calling a dead one, and
        // keeps ToastCount to the toasts still shown.
        onNewToast.Remove(live, &Dialog::Toast::OnNewToast);
        live->GetSceneObject().Destroy();
    }
}

Engine::Task<void> DialogManager::ShowTip(Engine::SceneObject& anchor, std::string content,
                                          std::optional<Common::QuarnItem> item) {
    // The other overload does the replacing, numbering and placing, so those rules hold for both.
    auto shown = ShowTip(anchor, std::string(), std::move(content), std::move(item));
    co_await shown;
}

Engine::Task<void> DialogManager::ShowTip(Engine::SceneObject& anchor, std::string title,
                                          std::string content,
                                          std::optional<Common::QuarnItem> item) {
    if (Engine::SceneObject* shown = m_currentTooltip.Get()) {
        shown->Destroy();
    }
    // The anchor may be destroyed during the wait below. After it only anchorRef is used, never
    // the plain reference.
    Engine::Ref<Engine::SceneObject> anchorRef(&anchor);
    // Each request takes the next number. If A takes 1 and B takes 2 while A still loads, A finds
    // 1 against 2 on waking and drops its box; B finds its own number and goes on.
    const std::uint64_t request = ++m_tooltipRequest;

    auto made = Instantiate(tooltipPrefab);
    Engine::SceneObject* object = co_await made;
    if (request != m_tooltipRequest) {
        // A later request is under way: it alone shows a box.
        object->Destroy();
        co_return;
    }
    if (Engine::SceneObject* shown = m_currentTooltip.Get(); shown != nullptr && shown != object) {
        shown->Destroy();
    }
    // From here on a press can close the box through OnUpdate, and the next request replaces it.
    m_currentTooltip = object;

    UITooltip* tooltip = object->GetComponent<UITooltip>();
    auto* tooltipRect = object->GetComponent<Engine::RectTransform>();
    if (tooltip == nullptr || tooltipRect == nullptr) {
        object->Destroy();
        const std::string message =
            "DialogManager: the template \"" + tooltipPrefab + "\" has no UITooltip with a rect";
        Engine::Log::Error("{}", message);
        throw std::runtime_error(message);
    }
    tooltip->Setup(title, content, item);

    Engine::RectTransform* frame = CanvasRect();
    if (frame == nullptr) {
        co_return;
    }
    // Zero is the frame's own origin. The tooltip goes there when the anchor is gone or cannot be
    // placed.
    glm::vec2 local{0.0f};
    std::optional<glm::vec2> screen = anchorRef ? AnchorScreenPoint(*anchorRef) : std::nullopt;
    Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    if (screen && ui != nullptr) {
        local = ui->ScreenToLocal(*frame, *screen).value_or(glm::vec2(0.0f));
    } else if (screen) {
        if (Engine::Canvas* root = frame->GetRootCanvas()) {
            local = frame->RootToLocal(root->ScreenToCanvas(*screen));
        }
    } else {
        Engine::Log::Warning("DialogManager: the tooltip's anchor cannot be placed on screen");
    }
    // The target is in the frame's local coordinates, while the anchored position counts from the
    // rect's anchors, so the difference is added instead of the target being assigned. With an
    // anchored position of (0, -50), a local one of (100, 200) and a target of (300, 250), the
    // shift is (200, 50) and the result (200, 0).
    tooltipRect->SetAnchoredPosition(tooltipRect->AnchoredPosition() +
                                     (local - tooltipRect->LocalPosition()));
    // Called last, when the box has both its content and its place at the anchor.
    tooltip->AdjustTooltipPosition(*frame);
}

void DialogManager::SendToast(std::string text) {
    Bus::Send<Bus::Toast>(std::move(text));
}

}  // namespace Quarn::Dialog
