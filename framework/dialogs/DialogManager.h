// DialogManager: the app-wide factory of dialogs, toasts and the tooltip.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/QuarnItem.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class Input;
class RectTransform;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Dialog {

class Toast;
class UIDialog;

/// Makes the game's transient pop-ups by instantiating their templates under one full-screen
/// canvas: modal dialogs (several may be open, each on top of the earlier ones; the manager
/// keeps no list), toasts (stacking upwards, each newer one pushing the older ones up) and the
/// one tooltip (closed by the next press anywhere). It also shows a toast for every bus event
/// "Toast" [text].
///
/// Every creation is framed by the bus events "ShowLoadingIcon" and "HideLoadingIcon"; the hide
/// is sent also when the instantiation fails, and the awaitable then ends with the error (a
/// std::runtime_error with the template's message, also logged). The manager's authored
/// fields must be set before the first request, so the instance used is the start scene's (a
/// manager created on first use has no templates and fails every request). Main thread only.
class DialogManager : public Framework::GlobalSingleton<DialogManager> {
public:
    // --- authored references --------------------------------------------------------------
    /// Template keys of a dialog (root: UIDialog), a toast (root: Toast and a canvas group) and
    /// a tooltip (root: UITooltip and a rect transform).
    std::string dialogPrefab;
    std::string toastPrefab;
    std::string tooltipPrefab;
    /// Parent of every pop-up; its rectangle is the tooltips' placement frame.
    Engine::Ref<Engine::SceneObject> canvas;
    /// Where the templates are registered.
    Engine::TemplateRegistry* templates = nullptr;
    /// The input whose presses close the tooltip; none: the tooltip stays until replaced.
    Engine::Input* input = nullptr;

    /// A dialog without buttons; a close button when onClose is given. Gives the dialog once
    /// it is on screen and set up (not when it closes).
    Engine::Task<UIDialog*> Show(
        std::string title, std::string content, std::function<void(UIDialog*)> onClose,
        std::optional<std::vector<Common::QuarnItem>> items = std::nullopt);
    /// A dialog with buttons; a close button when onClose is given.
    Engine::Task<UIDialog*> Show(
        std::string title, std::string content, std::function<void(UIDialog*)> onClose,
        std::vector<DialogButtonSetting> buttonSettings,
        std::optional<std::vector<Common::QuarnItem>> items = std::nullopt);
    /// A dialog with buttons and never a close button.
    Engine::Task<UIDialog*> Show(
        std::string title, std::string content, std::vector<DialogButtonSetting> buttonSettings,
        std::optional<std::vector<Common::QuarnItem>> items = std::nullopt);
    /// A toast with the text; an empty text is a console error and shows nothing.
    Engine::Task<void> Toast(std::string text);
    /// Asks for a toast over the bus ("Toast" [text]), for code that holds no manager; the
    /// manager of the start scene shows it.
    static void SendToast(std::string text);
    /// A tooltip without a title at anchor.
    Engine::Task<void> ShowTip(Engine::SceneObject& anchor, std::string content,
                               std::optional<Common::QuarnItem> item = std::nullopt);
    /// A tooltip at anchor, replacing the one on screen (and any requested before it).
    Engine::Task<void> ShowTip(Engine::SceneObject& anchor, std::string title, std::string content,
                               std::optional<Common::QuarnItem> item);

    /// The tooltip on screen, or null.
    Engine::SceneObject* CurrentTooltip() const { return m_currentTooltip.Get(); }
    /// Toasts on screen (subscribed to the next toast's push).
    std::size_t ToastCount() const { return onNewToast.Count(); }

    /// Registers the "Toast" handler.
    void OnCreate() override;
    /// Preloads the dialog template.
    void OnStart() override;
    /// Closes the tooltip on a press.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    enum class DialogForm { NoButtons, ButtonsWithClose, ButtonsOnly };

    Engine::Task<UIDialog*> ShowDialog(DialogForm form, std::string title, std::string content,
                                       std::function<void(UIDialog*)> onClose,
                                       std::vector<DialogButtonSetting> buttonSettings,
                                       std::optional<std::vector<Common::QuarnItem>> items);
    /// Instantiates the template under canvas, framed by the loading icon events; throws
    /// std::runtime_error when it cannot be made.
    Engine::Task<Engine::SceneObject*> Instantiate(std::string key);
    void OnToastEvent(Event::EventArgs& args);
    void EndToast(Engine::Ref<Dialog::Toast> toast);
    Engine::RectTransform* CanvasRect() const;

    Engine::Ref<Engine::SceneObject> m_currentTooltip;
    Engine::Event<> onNewToast;
    // Bumped by each tooltip request, so a request overtaken by a later one drops its box.
    std::uint64_t m_tooltipRequest = 0;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Dialog
