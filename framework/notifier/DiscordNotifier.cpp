/*
 * Four bus handlers each pass a fixed channel name to one shared relay step, which takes a text
 * out of the event's first argument and hands it to the network manager. The subscriptions are
 * made at start and held in one list, which destruction clears so that the bus keeps no handler
 * bound to a dead object. Posting itself is static and needs no notifier instance.
 */
#include "framework/notifier/DiscordNotifier.h"

#include <any>

#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/online/NetworkManager.h"

namespace Quarn::Notifier {

void DiscordNotifier::OnStart() {
    // A duplicate is already on its way out; its handlers would post every message twice.
    if (GetSceneObject().IsDestroyed()) {
        return;
    }
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    subscriptions_.Add(
        Bus::Subscribe<Bus::NotifyDiscord_DEV>(*bus, this, &DiscordNotifier::NotifyDiscord_DEV));
    subscriptions_.Add(Bus::Subscribe<Bus::NotifyDiscord_Report>(
        *bus, this, &DiscordNotifier::NotifyDiscord_Report));
    subscriptions_.Add(Bus::Subscribe<Bus::NotifyDiscord_Transfer>(
        *bus, this, &DiscordNotifier::NotifyDiscord_Transfer));
    subscriptions_.Add(Bus::Subscribe<Bus::NotifyDiscord_Error>(
        *bus, this, &DiscordNotifier::NotifyDiscord_Error));
}

void DiscordNotifier::OnDestroy() {
    subscriptions_.Clear();
}

void DiscordNotifier::NotifyDiscord(const std::string& category, const std::string& msg) {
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
    // any_cast matches the exact stored type, so a std::string and a literal stored as const char*
    // need separate tests. The pointer form returns null on a mismatch instead of throwing.
    if (const auto* text = std::any_cast<std::string>(&args.front())) {
        NotifyDiscord(channel, *text);
    } else if (const auto* literal = std::any_cast<const char*>(&args.front())) {
        if (*literal != nullptr) {
            NotifyDiscord(channel, *literal);
        }
    }
}

}  // namespace Quarn::Notifier
