// ServerTimeManager: the trusted clock of the game, set from an NTP server or a time service.
#include "framework/online/ServerTimeManager.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Json.h"
#include "engine/services/UdpClient.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/online/NetworkClients.h"
#include "framework/online/OnlineSettings.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Main {

namespace {

// The time service answers a few hundred bytes of flat JSON.
constexpr Engine::Json::Limits kReplyLimits{64 * 1024, 8};

using Framework::DateTime;
using Framework::DateTimeKind;
using Framework::TimeSpan;

// The NTP road could not be used at all (no name, no socket, a short datagram): the caller
// moves on to the time service.
class NtpUnusable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Size of the request and the least size of a usable reply. ReadNtpReply reads up to byte 47, so
// its test against this number keeps those reads inside the buffer.
constexpr std::size_t kNtpPacketBytes = 48;

// A member of the time service's reply whose number does not fit its 32-bit field: the reply is
// unusable (converting such a float is undefined, and an integer would wrap silently).
struct NumberOutOfRange {};

// Expects a number of any JSON kind. The unsigned test must come first, because is_number_integer
// is true for unsigned values too, and 18446744073709551615 read as a signed 64-bit value would
// turn into -1 and pass.
bool FitsInt32(const nlohmann::ordered_json& number) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (number.is_number_unsigned()) {
        return number.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest);
    }
    if (number.is_number_integer()) {
        const auto value = number.get<std::int64_t>();
        return value >= lowest && value <= highest;
    }
    const double value = number.get<double>();
    // The later conversion cuts off the fraction, so the open bounds lie one beyond the integer
    // range: 2147483647.9 passes and becomes 2147483647, while 2147483648.0 is refused.
    return std::isfinite(value) && value > lowest - 1.0 && value < highest + 1.0;
}

// Reads four bytes, highest first: 01 02 03 04 give 0x01020304. The caller must make sure that at
// + 3 is inside the buffer. Each byte is widened to 32 unsigned bits before the shift, since a
// promoted signed int could not hold a byte of 128 or more shifted by 24.
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

}  // namespace

// A missing or null member keeps its default, so an empty object still parses and is only turned
// away later, when its dateTime is read as a date. A single unusable member drops the whole reply.
std::optional<ServerTimeManager::WorldTimeData> ServerTimeManager::WorldTimeData::Parse(
    std::string_view text) {
    const std::optional<nlohmann::ordered_json> parsed =
        Engine::Json::ParseObject(text, nullptr, kReplyLimits);
    if (!parsed) {
        return std::nullopt;
    }
    const nlohmann::ordered_json& json = *parsed;
    WorldTimeData data;
    try {
        auto readInt = [&json](const char* key, std::int32_t& target) {
            if (const auto it = json.find(key); it != json.end() && !it->is_null()) {
                // Only numbers are range-checked here. A string passes this test and makes the get
                // below throw the library's own exception, which ends in the same empty result.
                if (it->is_number() && !FitsInt32(*it)) {
                    throw NumberOutOfRange{};
                }
                target = it->get<std::int32_t>();
            }
        };
        auto readText = [&json](const char* key, std::string& target) {
            if (const auto it = json.find(key); it != json.end() && !it->is_null()) {
                target = it->get<std::string>();
            }
        };
        readInt("year", data.year);
        readInt("month", data.month);
        readInt("day", data.day);
        readInt("hour", data.hour);
        readInt("minute", data.minute);
        readInt("seconds", data.seconds);
        readInt("milliSeconds", data.milliSeconds);
        readText("dateTime", data.dateTime);
        readText("date", data.date);
        readText("time", data.time);
        readText("timeZone", data.timeZone);
        readText("dayOfWeek", data.dayOfWeek);
        if (const auto it = json.find("dstActive"); it != json.end() && !it->is_null()) {
            data.dstActive = it->get<bool>();
        }
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    } catch (const NumberOutOfRange&) {
        return std::nullopt;
    }
    return data;
}

ServerTimeManager::Environment ServerTimeManager::DefaultEnvironment() {
    const Network::OnlineSettings& settings = Network::OnlineSettings::Current();
    Environment environment;
    environment.ntpHost = settings.ntpHost;
    environment.ntpPort = static_cast<std::uint16_t>(settings.ntpPort);
    environment.timeServiceUrl = settings.timeService + std::string(kTimeServicePath);
    environment.deviceUtcNow = [] { return DateTime::UtcNow(); };
    Network::NetworkClients* clients = Network::NetworkClients::Instance();
    environment.udp = &clients->Udp();
    environment.http = &clients->Http();
    environment.loadLoginScene = [](std::function<void()> onLoaded) {
        Engine::World* world = Framework::SingletonWorld::Get();
        // Without a world there is no scene to load, but onLoaded must still run, because GetNow
        // relies on it to clear isLoadingLoginScene.
        if (world == nullptr) {
            onLoaded();
            return;
        }
        const Engine::SceneLoadOperation load =
            world->GetSceneManager().LoadSceneAsync("Login", Engine::LoadMode::Single, 100);
        // The reported outcome is ignored, so the callback also runs for a load that ended badly
        // and a later stale read can try again.
        load.OnCompleted([onLoaded = std::move(onLoaded)](bool) { onLoaded(); });
    };
    return environment;
}

std::shared_ptr<ServerTimeManager> ServerTimeManager::Create(Environment environment) {
    // The constructor is private, so make_shared cannot call it. The object must be owned by a
    // shared pointer, since the fetches call shared_from_this.
    return std::shared_ptr<ServerTimeManager>(new ServerTimeManager(std::move(environment)));
}

ServerTimeManager::ServerTimeManager(Environment environment)
    : m_environment(std::move(environment)) {
    // DeviceNow calls this function without a test, and an empty std::function would throw there.
    if (!m_environment.deviceUtcNow) {
        m_environment.deviceUtcNow = [] { return DateTime::UtcNow(); };
    }
}

void ServerTimeManager::Init() {
    // This handler is what updates localTimeDiff. Without it a fetch would still renew
    // lastCheckServerTime, but GetNow would go on using the old difference.
    OnServerTimeUpdateSuccess.Add(this, &ServerTimeManager::UpdateTimeSuccess);
}

// Seconds 3913056000 with fraction 2147483648 give 2024-01-01 00:00:00.5 UTC: the fraction is half
// of 2^32 and so adds 5000000 ticks.
DateTime ServerTimeManager::FromNtpTimestamp(std::uint32_t seconds, std::uint32_t fraction) {
    // The fraction is 2^-32 s; whole ticks of it, computed apart from the seconds so that the
    // sum keeps every tick (a double of milliseconds times 10^4 would not).
    const std::int64_t fractionTicks =
        static_cast<std::int64_t>(static_cast<double>(fraction) *
                                  static_cast<double>(TimeSpan::kTicksPerSecond) / 4294967296.0);
    return DateTime(1900, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)
        .AddTicks(std::int64_t{seconds} * TimeSpan::kTicksPerSecond + fractionTicks);
}

std::optional<DateTime> ServerTimeManager::ReadNtpReply(const std::vector<std::uint8_t>& reply) {
    if (reply.size() < kNtpPacketBytes) {
        return std::nullopt;
    }
    // The transmit time is stored as seconds at byte 40 and the fraction at byte 44.
    return FromNtpTimestamp(BigEndian32(reply, 40), BigEndian32(reply, 44));
}

Engine::Task<bool> ServerTimeManager::FetchServerTime() {
    return RunFetch(shared_from_this());
}

// Static with its own shared pointer, so the coroutine keeps the clock alive until it ends, even
// when the owner has let go of it.
Engine::Task<bool> ServerTimeManager::RunFetch(std::shared_ptr<ServerTimeManager> self) {
    if (self->m_inFlight) {
        // A copy is needed, because the running fetch resets m_inFlight before it sets the result
        // that this caller waits for.
        const auto running = self->m_inFlight;
        co_return co_await running->GetTask();
    }
    const auto completion = std::make_shared<Engine::TaskCompletionSource<bool>>();
    // Set before the first wait, so a call that arrives while the fetch is suspended finds it and
    // joins.
    self->m_inFlight = completion;
    bool result = false;
    try {
        result = co_await self->FetchBothRoads();
    } catch (...) {
        result = false;
    }
    // Cleared before the result is set, so a joined caller that goes on to ask again starts a new
    // fetch instead of joining this finished one.
    self->m_inFlight.reset();
    completion->SetResult(result);
    co_return result;
}

Engine::Task<bool> ServerTimeManager::FetchBothRoads() {
    try {
        const DateTime time = co_await GetServerTimeUDPAsync();
        // The check time is stored before the event is raised, so a handler that calls GetNow does
        // not find a stale check and start the return to "Login". A handler that throws also leads
        // on to the time service.
        lastCheckServerTime = time;
        OnServerTimeUpdateSuccess.Invoke(time);
        co_return true;
    } catch (...) {
        // Falls through to the time service.
    }
    try {
        const DateTime time = co_await GetServerTimeHTTPAsync();
        lastCheckServerTime = time;
        OnServerTimeUpdateSuccess.Invoke(time);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// Has three endings: the server's time, the device's time when the server gives no answer, or
// NtpUnusable. Only an exception makes FetchBothRoads go on to the time service; a returned device
// time counts as success.
Engine::Task<DateTime> ServerTimeManager::GetServerTimeUDPAsync() {
    if (m_environment.udp == nullptr) {
        throw NtpUnusable("no UDP client");
    }
    std::vector<std::uint8_t> request(kNtpPacketBytes, 0);
    request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    Engine::UdpClient::Options options;
    options.sendTimeoutSeconds = m_environment.ntpSendTimeoutSeconds;
    options.receiveTimeoutSeconds = m_environment.ntpReceiveTimeoutSeconds;
    options.family = Engine::UdpClient::Family::IPv4;
    const Engine::UdpExchangeResult result = co_await m_environment.udp->Exchange(
        m_environment.ntpHost, m_environment.ntpPort, std::move(request), options);
    using Status = Engine::UdpExchangeResult::Status;
    switch (result.status) {
        case Status::Ok:
            break;
        case Status::ResolveFailed:
        case Status::SocketFailed:
            throw NtpUnusable(result.error);
        default:
            // A silent, refusing or unreachable server: the device's clock is the answer.
            co_return DeviceNow();
    }
    const std::optional<DateTime> time = ReadNtpReply(result.reply);
    if (!time) {
        throw NtpUnusable("NTP reply shorter than 48 bytes");
    }
    if (!IsPlausibleTime(*time, DeviceNow())) {
        Engine::Log::Warning("The NTP server's time {} cannot be now; asking the time service",
                             time->ToIsoString());
        throw NtpUnusable("NTP time outside the plausible window");
    }
    co_return *time;
}

// The last road, so its own failures return the device's time instead of throwing. The fetch then
// counts as successful and the age of the check starts again from zero.
Engine::Task<DateTime> ServerTimeManager::GetServerTimeHTTPAsync() {
    if (m_environment.http == nullptr) {
        co_return DeviceNow();
    }
    const Engine::HttpResponse response =
        co_await m_environment.http->Get(m_environment.timeServiceUrl);
    if (!response.IsSuccess()) {
        co_return DeviceNow();
    }
    const auto data = WorldTimeData::Parse(response.body);
    if (!data) {
        co_return DeviceNow();
    }
    const auto parsed = DateTime::ParseIso(data->dateTime);
    if (!parsed) {
        co_return DeviceNow();
    }
    // The service writes UTC without a designator; a text with an offset is converted.
    const DateTime utc = parsed->Kind() == DateTimeKind::Local
                             ? parsed->ToUniversalTime()
                             : parsed->WithKind(DateTimeKind::Utc);
    if (!IsPlausibleTime(utc, DeviceNow())) {
        Engine::Log::Warning("The time service's time {} cannot be now; using the device's clock",
                             utc.ToIsoString());
        co_return DeviceNow();
    }
    co_return utc;
}

bool ServerTimeManager::IsPlausibleTime(const DateTime& time, const DateTime& deviceNow) {
    // No build of the game is older: a time before it is a broken or hostile server, and taking
    // it would stamp the save into the past (a negative stamp) or, from 2036, stop every reset.
    static const DateTime earliest(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    const DateTime device = deviceNow.WithKind(DateTimeKind::Utc);
    // The later of the two dates carries the upper limit. A device at 2025-06-01 accepts times up
    // to 2027-06-01; one reset to 1970 falls back to 2024-01-01 and accepts times up to
    // 2026-01-01.
    const DateTime base = device > earliest ? device : earliest;
    const DateTime stamped = time.WithKind(DateTimeKind::Utc);
    if (stamped < earliest) {
        return false;
    }
    try {
        return stamped <= base.AddYears(2);
    } catch (const std::out_of_range&) {
        return true;  // a device clock at the end of the calendar bounds nothing
    }
}

void ServerTimeManager::UpdateTimeSuccess(DateTime time) {
    lastCheckServerTime = time;
    // A server time of 12:00:05 against a device time of 12:00:00 stores plus 5 seconds, so GetNow
    // answers 12:10:05 when the device shows 12:10:00. When the fetch fell back to the device's
    // clock, the difference comes out near zero.
    localTimeDiff = time - DeviceNow();
}

DateTime ServerTimeManager::DeviceNow() const {
    return m_environment.deviceUtcNow();
}

// Gives the distance in minutes, whichever way the clock moved: a device clock set back three
// hours just after a check yields 180, not -180, and the time expires. The 0 before any fetch does
// not mean fresh, so callers test lastCheckServerTime first.
double ServerTimeManager::AgeMinutes(const DateTime& now) const {
    if (!lastCheckServerTime) {
        return 0.0;
    }
    // Single precision, as the ages were always compared.
    return std::fabs(static_cast<float>((now - *lastCheckServerTime).TotalMinutes()));
}

void ServerTimeManager::StartBackgroundFetch() {
    // Joining would only leave a detached coroutine waiting for a result that nobody reads.
    if (m_inFlight) {
        return;
    }
    RunFetch(shared_from_this()).Detach();
}

// The answer is worked out before anything is started, so a stale read still returns at once with
// the old difference. At an age of 20 minutes nothing else happens, at 45 a refetch starts, and at
// 130 a refetch starts and the return to "Login" as well.
DateTime ServerTimeManager::GetNow() {
    const DateTime now = (DeviceNow() + localTimeDiff).WithKind(DateTimeKind::Utc);
    // With no check there is no age to judge, so reads never start the first fetch;
    // FetchServerTime has to be called for it.
    if (!lastCheckServerTime) {
        return now;
    }
    const double age = AgeMinutes(now);
    if (age > CheckTimeIntervalMinute) {
        StartBackgroundFetch();
    }
    // The flag lets only the first expired read start the return; reads made during the load just
    // get the time.
    if (age < ValidMinute || isLoadingLoginScene) {
        return now;
    }
    // Set before the bus messages and the load, because a handler of either may read the clock
    // again and would otherwise start a second return from inside the first.
    isLoadingLoginScene = true;
    ReleaseAllResources();
    if (m_environment.loadLoginScene) {
        // The weak pointer keeps a pending load from holding a replaced clock alive; if the clock
        // is gone, the callback does nothing.
        std::weak_ptr<ServerTimeManager> weak = weak_from_this();
        m_environment.loadLoginScene([weak] {
            if (const auto self = weak.lock()) {
                self->isLoadingLoginScene = false;
            }
        });
    }
    return now;
}

// Not a plain query: it reads the time through GetNow, so asking can itself start a refetch or the
// return to "Login". An age of exactly 120 minutes is already invalid, which matches the limit in
// GetNow.
bool ServerTimeManager::IsValid() {
    if (!lastCheckServerTime) {
        return false;
    }
    return AgeMinutes(GetNow()) < ValidMinute;
}

// Sends both messages whichever of the two is active, the lobby's first, so listeners must cope
// with a leave message for a place the player is not in.
void ServerTimeManager::ReleaseAllResources() {
    auto& bus = *Event::Dispatcher::Instance();
    Bus::SendOn<Bus::OnLeaveInLobby>(bus);
    Bus::SendOn<Bus::OnLeaveInGame>(bus);
}

}  // namespace Quarn::Main
