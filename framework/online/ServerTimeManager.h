// ServerTimeManager: the trusted clock of the game, set from an NTP server or a time service.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Event.h"
#include "framework/values/DateTime.h"
#include "framework/values/TimeSpan.h"

namespace Engine {
class HttpClient;
class UdpClient;
}  // namespace Engine

namespace Quarn::Main {

/// The game's trusted clock. It asks an NTP server (or, when the server's name does not resolve
/// or its reply is short, an HTTP time service) for the current UTC time once, remembers how far
/// that is from the device's UTC clock, and from then on answers the device's clock plus that
/// difference. A read made when the last check is over 30 minutes old starts a refetch in the
/// background; once it is 120 minutes old the time is no longer valid and the player is sent
/// back to the scene "Login", whose steps fetch the time again.
///
/// A failed exchange on either road gives the device's own UTC time, so a fetch yields false
/// only when a success handler throws. At most one fetch runs at a time: a read of a stale clock
/// while one is under way does not start another, and FetchServerTime called meanwhile joins
/// the running fetch. Name resolution and the sockets run off the main thread (UdpClient,
/// HttpClient); every state change happens on the main thread.
///
/// A plain object owned by TimeManager through a shared pointer (Create), so a fetch still in
/// flight when the owner replaces it finishes on the old instance without touching freed memory.
class ServerTimeManager : public std::enable_shared_from_this<ServerTimeManager> {
public:
    static constexpr int CheckTimeIntervalMinute = 30;
    static constexpr int ValidMinute = 120;
    /// Path and query of the time service, fixed by the service.
    static constexpr std::string_view kTimeServicePath = "/api/Time/current/zone?timeZone=UTC";

    /// The reply of the time service; only dateTime is used.
    struct WorldTimeData {
        std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, seconds = 0,
                     milliSeconds = 0;
        std::string dateTime, date, time, timeZone, dayOfWeek;
        bool dstActive = false;
        /// Reads the JSON reply by member name; nothing when it is no object or a member has
        /// an unusable type.
        static std::optional<WorldTimeData> Parse(std::string_view text);
    };

    /// What the clock talks to. Tests give their own peers, device clock and scene loader.
    struct Environment {
        Engine::UdpClient* udp = nullptr;    ///< NTP exchanges; none: the NTP road fails
        Engine::HttpClient* http = nullptr;  ///< time-service requests; none: device time
        std::string ntpHost;
        std::uint16_t ntpPort = 123;
        std::string timeServiceUrl;  ///< the full address, path and query included
        double ntpSendTimeoutSeconds = 2.0;
        double ntpReceiveTimeoutSeconds = 3.0;
        /// The device's UTC clock.
        std::function<Framework::DateTime()> deviceUtcNow;
        /// Starts the return to the scene "Login"; calls onLoaded when the load completed.
        std::function<void(std::function<void()> onLoaded)> loadLoginScene;
    };

    /// The environment of the running game: the online settings' addresses, the engine's
    /// clients and scene manager, and the device clock.
    static Environment DefaultEnvironment();
    /// A new clock over the environment (missing device clock: the system's).
    static std::shared_ptr<ServerTimeManager> Create(Environment environment);

    /// Subscribes the clock's own success handler; once, right after Create.
    void Init();
    /// One fetch of the server time (or joins the one under way); true when it was taken.
    Engine::Task<bool> FetchServerTime();
    /// The trusted current UTC time; may start a refetch or the return to "Login".
    Framework::DateTime GetNow();
    /// Whether the time may be relied on: fetched, and the check younger than 120 minutes.
    bool IsValid();
    /// Announces on the bus that the lobby and the run are being left.
    void ReleaseAllResources();

    /// Whether a fetch is under way.
    bool IsFetching() const { return m_inFlight != nullptr; }
    /// The time the last successful fetch returned, if any.
    const std::optional<Framework::DateTime>& LastCheckServerTime() const {
        return lastCheckServerTime;
    }
    /// Server time minus device time at the last success.
    Framework::TimeSpan LocalTimeDiff() const { return localTimeDiff; }

    /// Raised with the fetched time after every successful fetch.
    Engine::Event<Framework::DateTime> OnServerTimeUpdateSuccess;

    /// The UTC time of an NTP transmit timestamp (seconds and fraction since 1900).
    static Framework::DateTime FromNtpTimestamp(std::uint32_t seconds, std::uint32_t fraction);
    /// The transmit time of an NTP reply datagram; nothing when it is shorter than a packet.
    static std::optional<Framework::DateTime> ReadNtpReply(const std::vector<std::uint8_t>& reply);
    /// Whether a fetched time can be the present: not before this game was first built, and not
    /// more than two years past the device's clock (or that first build, for a device whose
    /// clock was reset to 1970). A time outside is refused as a failed fetch would be.
    static bool IsPlausibleTime(const Framework::DateTime& time,
                                const Framework::DateTime& deviceNow);

private:
    explicit ServerTimeManager(Environment environment);

    static Engine::Task<bool> RunFetch(std::shared_ptr<ServerTimeManager> self);
    Engine::Task<bool> FetchBothRoads();
    Engine::Task<Framework::DateTime> GetServerTimeUDPAsync();
    Engine::Task<Framework::DateTime> GetServerTimeHTTPAsync();
    void UpdateTimeSuccess(Framework::DateTime time);
    Framework::DateTime DeviceNow() const;
    double AgeMinutes(const Framework::DateTime& now) const;
    void StartBackgroundFetch();

    Environment m_environment;
    bool isLoadingLoginScene = false;
    std::optional<Framework::DateTime> lastCheckServerTime;
    Framework::TimeSpan localTimeDiff;
    std::shared_ptr<Engine::TaskCompletionSource<bool>> m_inFlight;
};

}  // namespace Quarn::Main
