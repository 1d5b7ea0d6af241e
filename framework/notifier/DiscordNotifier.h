// DiscordNotifier: relays the operator-message events of the bus to the game server's chat relay.
#pragma once

#include <string>

#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Quarn::Notifier {

/// Hears the "NotifyDiscord_" events of the bus and posts each one's text to the chat-relay
/// channel that belongs to the event ("dev", "report", "transfer", "error") through the app's
/// server client. One event gives one post, at once; a payload whose first element is not a
/// text posts nothing. Its handlers live from its start to its destruction.
///
/// A global manager: the save keeper reports during login and the lobby and its panels report
/// later, so the notifier placed at the root of the start scene is kept across every scene load
/// for the app's life, and a second one (a start scene loaded again) removes itself instead of
/// doubling every post.
class DiscordNotifier : public Framework::GlobalSingleton<DiscordNotifier> {
public:
    /// Registers the four handlers on the bus.
    void OnStart() override;
    /// Removes them again, while the bus still exists.
    void OnDestroy() override;

    /// Posts msg to the relay channel category.
    static void NotifyDiscord(const std::string& category, const std::string& msg);

    /// The bus handlers, one per event.
    void NotifyDiscord_DEV(Event::EventArgs& args);
    void NotifyDiscord_Report(Event::EventArgs& args);
    void NotifyDiscord_Transfer(Event::EventArgs& args);
    void NotifyDiscord_Error(Event::EventArgs& args);

private:
    static void Relay(const char* channel, const Event::EventArgs& args);

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Notifier
