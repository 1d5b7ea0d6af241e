/*
 * Relays texts raised on the event bus to NetworkManager::SendDiscordMessage. OnStart subscribes
 * one handler per event name, and each handler adds its fixed category and hands the event's
 * arguments to Relay, which takes the text from the first one and passes it on through
 * NotifyDiscord. OnDestroy takes the same registrations off again, with registered_ telling it
 * whether OnStart got that far.
 */
#include "app/notifier/DiscordNotifier.h"

#include <any>

#include "app/online/NetworkManager.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Notifier {

void DiscordNotifier::OnStart() {
    // A duplicate is already on its way out; its handlers would post every message twice.
    if (GetSceneObject().IsDestroyed()) {
        return;
    }
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    bus->RegisterEvent("NotifyDiscord_DEV", this, &DiscordNotifier::NotifyDiscord_DEV);
    bus->RegisterEvent("NotifyDiscord_Report", this, &DiscordNotifier::NotifyDiscord_Report);
    bus->RegisterEvent("NotifyDiscord_Transfer", this, &DiscordNotifier::NotifyDiscord_Transfer);
    bus->RegisterEvent("NotifyDiscord_Error", this, &DiscordNotifier::NotifyDiscord_Error);
    registered_ = true;
}

void DiscordNotifier::OnDestroy() {
    // A notifier destroyed before it started has nothing registered; removing would find
    // nothing, but asking the bus must not create one during shutdown either.
    if (!registered_ || !Event::Dispatcher::IsExist()) {
        return;
    }
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    // Each name and handler pair here mirrors one in OnStart; an event added there needs its line
    // here too, or the bus keeps a registration for a destroyed notifier.
    bus->UnregisterEvent("NotifyDiscord_DEV", this, &DiscordNotifier::NotifyDiscord_DEV);
    bus->UnregisterEvent("NotifyDiscord_Report", this, &DiscordNotifier::NotifyDiscord_Report);
    bus->UnregisterEvent("NotifyDiscord_Transfer", this, &DiscordNotifier::NotifyDiscord_Transfer);
    bus->UnregisterEvent("NotifyDiscord_Error", this, &DiscordNotifier::NotifyDiscord_Error);
    registered_ = false;
}

void DiscordNotifier::NotifyDiscord(const std::string& category, const std::string& msg) {
    // The order turns round here: the message goes first and the category second.
    Network::NetworkManager::Instance()->SendDiscordMessage(msg, category);
}

void DiscordNotifier::NotifyDiscord_DEV(Event::EventArgs& args) {
    Relay("dev", args);
}
void DiscordNotifier::NotifyDiscord_Report(Event::EventArgs& args) {
    Relay("report", args);
}
void DiscordNotifier::NotifyDiscord_Transfer(Event::EventArgs& args) {
    Relay("transfer", args);
}
void DiscordNotifier::NotifyDiscord_Error(Event::EventArgs& args) {
    Relay("error", args);
}

void DiscordNotifier::Relay(const char* channel, const Event::EventArgs& args) {
    if (args.empty()) {
        return;
    }
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a first
    // argument that is neither std::string nor const char* is dropped silently. Later arguments
    // are ignored.
    if (const auto* text = std::any_cast<std::string>(&args.front())) {
        NotifyDiscord(channel, *text);
    } else if (const auto* literal = std::any_cast<const char*>(&args.front())) {
        // Building a std::string from a null pointer is undefined behaviour, so a null literal
        // ends here.
        if (*literal != nullptr) {
            NotifyDiscord(channel, *literal);
        }
    }
}

}  // namespace Quarn::Notifier
