// The server clock against the local NTP responder and time service, with an injected device
// clock: both roads, their fallbacks, and the refetch and expiry ages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/online/ServerTimeManager.h"
#include "tests/framework/online/OnlineTestWorld.h"

namespace Quarn::Main {
namespace {

using Framework::DateTime;
using Framework::DateTimeKind;
using Framework::TimeSpan;
using Tools::NtpReplyMode;
using Tools::TimeServiceMode;

// The server's frozen time and the device's own, far apart so that every answer shows its road.
const DateTime kServerTime(2025, 3, 1, 10, 0, 0, 250, DateTimeKind::Utc);
// Both times have to pass IsPlausibleTime: the server's lies 259 days and an hour and a half ahead
// of the device's, inside the two years allowed. Move one of them past that window and fetches
// that should give the server's time fall back to the device's.
const DateTime kDeviceTime(2024, 6, 15, 8, 30, 0, 0, DateTimeKind::Utc);

// Counts how often each leave event arrives. The bus is given its address, so it has to outlive
// the subscriptions made on it.
struct LeaveListener {
    int lobby = 0;
    int game = 0;
    void OnLeaveInLobby(Event::EventArgs&) { ++lobby; }
    void OnLeaveInGame(Event::EventArgs&) { ++game; }
};

// The clock under test gets callbacks that capture this fixture, so clocks are locals of the test
// bodies and are gone before the fixture's members are.
class ServerTimeManagerTest : public ::testing::Test {
protected:
    ServerTimeManagerTest() {
        using namespace std::chrono;
        // ToUnixSeconds gives whole seconds (1740823200 here), so the 250 ms of kServerTime are
        // added by hand. Without them each comparison with kServerTime would be off by 250 ms, far
        // beyond the 1 ms that ExpectNear allows.
        online_.Server().Clock().Freeze(sys_seconds{seconds{kServerTime.ToUnixSeconds()}} +
                                        milliseconds{250});
    }

    // Returned by value, so a test can change single fields, such as the NTP host, before handing
    // it to Clock.
    ServerTimeManager::Environment Environment() {
        ServerTimeManager::Environment environment;
        environment.udp = &online_.Udp();
        environment.http = &online_.Http();
        environment.ntpHost = "127.0.0.1";
        environment.ntpPort = static_cast<std::uint16_t>(online_.Server().NtpPort());
        environment.timeServiceUrl =
            online_.Server().BaseUrl() + std::string(ServerTimeManager::kTimeServicePath);
        // The silent-server tests wait this timeout out in full, so it is kept short.
        environment.ntpReceiveTimeoutSeconds = 0.3;
        // Reads device_ anew at each call: a test moves the device clock by assigning to device_,
        // also after the clock was made.
        environment.deviceUtcNow = [this] { return device_; };
        // Keeps the callback instead of running it, so the login scene counts as still loading
        // until a test calls finishLoginLoad_.
        environment.loadLoginScene = [this](std::function<void()> onLoaded) {
            ++loginLoads_;
            finishLoginLoad_ = std::move(onLoaded);
        };
        return environment;
    }

    // Creates and initialises a clock but fetches nothing by itself; tests call Fetch when they
    // want a first time.
    std::shared_ptr<ServerTimeManager> Clock(ServerTimeManager::Environment environment) {
        auto clock = ServerTimeManager::Create(std::move(environment));
        clock->Init();
        return clock;
    }

    // Steps the online world until the fetch has ended, then gives its result. True means that the
    // clock took a time, not that a server answered: a fallback to the device's time returns true
    // as well.
    bool Fetch(ServerTimeManager& clock) {
        Engine::Task<bool> fetch = clock.FetchServerTime();
        EXPECT_TRUE(online_.Finish(fetch));
        return fetch.Result();
    }

    // Allows under 1 ms either way, room for the rounding of NTP fractions and parsed text.
    static void ExpectNear(const DateTime& actual, const DateTime& expected) {
        EXPECT_LT(std::abs((actual - expected).TotalMilliseconds()), 1.0)
            << actual.ToIsoString() << " vs " << expected.ToIsoString();
    }

    Testing::OnlineTestWorld online_;
    DateTime device_ = kDeviceTime;
    int loginLoads_ = 0;
    // Empty until the clock asks for the login scene; calling it before that throws
    // std::bad_function_call.
    std::function<void()> finishLoginLoad_;
};

// GetNow adds a stored difference to the device clock instead of asking the server again. That is
// why it moves on by ten minutes here, to 10:10:00.250, when only device_ has moved and the
// server's clock is still frozen.
TEST_F(ServerTimeManagerTest, NtpRoadSetsTheDifferenceToTheServer) {
    auto clock = Clock(Environment());
    EXPECT_FALSE(clock->IsValid());
    EXPECT_TRUE(Fetch(*clock));
    // The server counts a query after its reply has left, so the count can trail the reply.
    ASSERT_TRUE(online_.StepUntil([&] { return online_.Server().NtpHandled() >= 1; }));
    // The wait above ends at one query or more; this line then checks that one fetch sent exactly
    // one.
    EXPECT_EQ(online_.Server().NtpHandled(), 1u);
    ExpectNear(*clock->LastCheckServerTime(), kServerTime);
    ExpectNear(clock->GetNow(), kServerTime);
    device_ = device_ + TimeSpan(0, 0, 10, 0);
    ExpectNear(clock->GetNow(), kServerTime + TimeSpan(0, 0, 10, 0));
    EXPECT_TRUE(clock->IsValid());
    EXPECT_EQ(clock->GetNow().Kind(), DateTimeKind::Utc);
}

// One row of the fallback table: how each of the two services behaves and whose time the clock
// must end up with.
struct RoadCase {
    const char* name;
    NtpReplyMode ntp;
    bool unresolvableNtpHost;
    TimeServiceMode service;
    bool expectServerTime;  // else the device's own time
};

// A useless reply or a name without an address leads on to the time service, while silence goes
// straight to the device time. In the silent row the service works normally, so if it were asked
// after all, the server's time would show and the row would fail.
const RoadCase kRoads[] = {
    {"a short NTP reply asks the time service", NtpReplyMode::Short, false, TimeServiceMode::Normal,
     true},
    {"an NTP name that does not resolve asks the time service", NtpReplyMode::Normal, true,
     TimeServiceMode::Normal, true},
    {"a silent NTP server gives the device time without asking the service", NtpReplyMode::Silent,
     false, TimeServiceMode::Normal, false},
    {"a failing time service gives the device time", NtpReplyMode::Short, false,
     TimeServiceMode::Error, false},
    {"a malformed time service answer gives the device time", NtpReplyMode::Short, false,
     TimeServiceMode::Malformed, false},
};

// Each row makes a new clock, so a difference found in one row cannot hide a failure in the next.
// The server is shared by the rows, which is why both of its modes are set every time.
TEST_F(ServerTimeManagerTest, FallbackRoads) {
    for (const RoadCase& road : kRoads) {
        SCOPED_TRACE(road.name);
        online_.Server().SetNtpReplyMode(road.ntp);
        online_.Server().SetTimeServiceMode(road.service);
        ServerTimeManager::Environment environment = Environment();
        if (road.unresolvableNtpHost) {
            environment.ntpHost = "";
        }
        auto clock = Clock(std::move(environment));
        EXPECT_TRUE(Fetch(*clock));
        ExpectNear(clock->GetNow(), road.expectServerTime ? kServerTime : kDeviceTime);
        // A check that ended in the device's time still counts as a valid one.
        EXPECT_TRUE(clock->IsValid());
    }
}

// Both services answer from the same frozen clock, so the first two rows offer a wrong year on
// either road. The last row spoils the NTP reply, which leaves the time service's answer as the
// one that must be refused.
TEST_F(ServerTimeManagerTest, ATimeThatCannotBeNowTakesTheRoadOfAFailedFetch) {
    const struct {
        const char* what;
        DateTime served;
        NtpReplyMode ntp;
    } cases[] = {
        {"NTP and the service both in 2036", DateTime(2036, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc),
         NtpReplyMode::Normal},
        {"NTP and the service both in 1940", DateTime(1940, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc),
         NtpReplyMode::Normal},
        {"the service alone in 2036", DateTime(2036, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc),
         NtpReplyMode::Short},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        using namespace std::chrono;
        // Replaces the time frozen by the constructor. The served times are whole seconds, so no
        // milliseconds are added; for 1940 the count of Unix seconds is negative.
        online_.Server().Clock().Freeze(sys_seconds{seconds{c.served.ToUnixSeconds()}});
        online_.Server().SetNtpReplyMode(c.ntp);
        auto clock = Clock(Environment());
        EXPECT_TRUE(Fetch(*clock));
        ExpectNear(clock->GetNow(), kDeviceTime);
    }
}

// The rows pin the window from both sides. Its start lies after 2023-12-31 and no later than
// 2025-06-01. Its end follows the device: two years on from 2026-12-29 is 2028-12-29, so
// 2028-12-01 passes. The moment 2036-02-07 06:28:16 is where the 32-bit seconds of NTP wrap round
// to zero.
TEST(ServerTimeManagerWindowTest, OnlyTimesFromTheFirstBuildToTwoYearsAheadCanBeNow) {
    const DateTime device(2026, 12, 29, 3, 0, 0, 0, DateTimeKind::Utc);
    // Two years after 1970 would end the window in 1972, yet 2025-06-01 has to pass with this
    // device. The window's end therefore cannot rest on the device's time alone.
    const DateTime resetDevice(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    const struct {
        DateTime time;
        // A reference to one of the two locals above, which have to be declared before the table
        // and outlive it.
        const DateTime& device;
        bool plausible;
    } cases[] = {
        {DateTime(2027, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc), device, true},
        {DateTime(2028, 12, 1, 0, 0, 0, 0, DateTimeKind::Utc), device, true},
        {DateTime(2036, 2, 7, 6, 28, 16, 0, DateTimeKind::Utc), device, false},
        {DateTime(1940, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), device, false},
        {DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), device, false},
        {DateTime(2023, 12, 31, 0, 0, 0, 0, DateTimeKind::Utc), device, false},
        // A device whose clock was reset still takes a real time.
        {DateTime(2025, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc), resetDevice, true},
        {DateTime(2036, 2, 7, 0, 0, 0, 0, DateTimeKind::Utc), resetDevice, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServerTimeManager::IsPlausibleTime(c.time, c.device), c.plausible)
            << c.time.ToIsoString();
    }
}

// An exception from a subscriber must come back as a false result and not escape through the task.
// The short NTP reply forces the time service road, where the handler runs.
TEST_F(ServerTimeManagerTest, AFailingSuccessHandlerOnTheTimeServiceRoadFailsTheFetch) {
    online_.Server().SetNtpReplyMode(NtpReplyMode::Short);
    auto clock = Clock(Environment());
    // Added before the fetch starts, because the handler is called in the course of it.
    clock->OnServerTimeUpdateSuccess.Add([](DateTime) { throw std::runtime_error("listener"); });
    EXPECT_FALSE(Fetch(*clock));
}

// A read of an old check returns at once and starts the refetch in the background. The age is
// measured on the device clock and has to exceed 30 minutes: 30:00 starts nothing, 30:01 does.
TEST_F(ServerTimeManagerTest, StaleReadsStartOneFetchAtATime) {
    auto clock = Clock(Environment());
    ASSERT_TRUE(Fetch(*clock));
    // The server counts a query after its reply has left, so the count can trail the reply.
    ASSERT_TRUE(online_.StepUntil([&] { return online_.Server().NtpHandled() >= 1; }));
    // The baseline from the first fetch; the refetch may add exactly one to it, however many reads
    // take place meanwhile.
    const std::uint64_t asked = online_.Server().NtpHandled();

    device_ = kDeviceTime + TimeSpan(0, 0, 30, 0);  // exactly 30 minutes: still fresh
    clock->GetNow();
    EXPECT_FALSE(clock->IsFetching());

    device_ = kDeviceTime + TimeSpan(0, 0, 30, 1);
    clock->GetNow();
    EXPECT_TRUE(clock->IsFetching());
    // These two reads find a fetch under way and must not start another. A second one would show
    // as asked + 2 below.
    clock->GetNow();
    clock->IsValid();
    // The fetch moves on only while the world is stepped, so a plain read of IsFetching would stay
    // true.
    ASSERT_TRUE(online_.StepUntil([&] { return !clock->IsFetching(); }));
    ASSERT_TRUE(online_.StepUntil([&] { return online_.Server().NtpHandled() >= asked + 1; }));
    EXPECT_EQ(online_.Server().NtpHandled(), asked + 1);
    // The refetch made the check fresh again.
    clock->GetNow();
    // The server is frozen, so the refetch put both the check and the present time back at
    // kServerTime, an age of zero.
    EXPECT_FALSE(clock->IsFetching());
}

// An expired check raises both leave events and loads the login scene, once, however often the
// time is read while that load is pending.
TEST_F(ServerTimeManagerTest, ExpiryReturnsToLoginOnce) {
    LeaveListener listener;
    auto& bus = *Event::Dispatcher::Instance();
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(bus.Subscribe("OnLeaveInLobby", &listener, &LeaveListener::OnLeaveInLobby));
    subscriptions.Add(bus.Subscribe("OnLeaveInGame", &listener, &LeaveListener::OnLeaveInGame));
    auto clock = Clock(Environment());
    ASSERT_TRUE(Fetch(*clock));

    // An age of 119.9 minutes is still valid, but it is past 30 minutes, so the read below also
    // starts a refetch. It has to end before the device clock moves again, or its answer would
    // land in the middle of the expiry steps.
    device_ = kDeviceTime + TimeSpan::FromMinutes(119.9);
    EXPECT_TRUE(clock->IsValid());
    EXPECT_EQ(loginLoads_, 0);
    ASSERT_TRUE(online_.StepUntil([&] { return !clock->IsFetching(); }));

    // The refetch reset the check to the frozen server time; move well past it.
    device_ = device_ + TimeSpan(0, 2, 0, 0);
    // The check is at kServerTime again and the device moved on by two hours, so the age is 120
    // minutes, which counts as expired.
    EXPECT_FALSE(clock->IsValid());
    clock->GetNow();
    clock->GetNow();
    EXPECT_EQ(loginLoads_, 1);
    EXPECT_EQ(listener.lobby, 1);
    EXPECT_EQ(listener.game, 1);
    // Plays the end of the scene load; a fetch still running after it is waited out before the
    // test ends.
    finishLoginLoad_();
    ASSERT_TRUE(online_.StepUntil([&] { return !clock->IsFetching(); }));
    // Done while listener still exists, since the bus holds its address.
    subscriptions.Clear();
}

// With the device time as the answer the difference is zero and the check stands at 08:30. Moving
// the device to 05:30 gives an age of minus three hours, which a plain test for more than two
// hours would take as fresh.
TEST_F(ServerTimeManagerTest, ADeviceClockMovedBackExpiresTheCheckToo) {
    online_.Server().SetNtpReplyMode(NtpReplyMode::Silent);  // fetches give the device time
    auto clock = Clock(Environment());
    ASSERT_TRUE(Fetch(*clock));
    device_ = kDeviceTime - TimeSpan(0, 3, 0, 0);
    EXPECT_FALSE(clock->IsValid());
    EXPECT_EQ(loginLoads_, 1);
    // Lets a fetch under way run into its timeout before the clock goes out of scope.
    ASSERT_TRUE(online_.StepUntil([&] { return !clock->IsFetching(); }));
}

// From 1900 to 1970 there are 2208988800 s, so 3913056000 becomes Unix second 1704067200. The
// input is above 2^31 and has to stay unsigned on its way. The seven digits of the result are
// steps of 100 ns.
TEST(ServerTimeManagerNtpTest, TransmitTimestampConvertsFrom1900) {
    // 2024-01-01 00:00:00 UTC is 3913056000 s after 1900-01-01; a fraction of 2^31 is half a
    // second.
    const DateTime time = ServerTimeManager::FromNtpTimestamp(3913056000u, 2147483648u);
    EXPECT_EQ(time.ToIsoString(), "2024-01-01T00:00:00.5000000Z");
}

// Fields may come in another order, be missing or be unknown, like the array here. A known field
// of the wrong type makes the whole parse fail with an empty result, just as text that is not JSON
// does.
TEST(ServerTimeManagerNtpTest, WorldTimeDataReadsByName) {
    const auto data = ServerTimeManager::WorldTimeData::Parse(
        R"({"year":2025,"dateTime":"2025-03-01T10:00:00.25","extra":[1],"dstActive":false})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->year, 2025);
    EXPECT_EQ(data->dateTime, "2025-03-01T10:00:00.25");
    EXPECT_FALSE(ServerTimeManager::WorldTimeData::Parse("{\"year\":\"x\"}"));
    EXPECT_FALSE(ServerTimeManager::WorldTimeData::Parse("not json"));
}

// The limits are those of a 32-bit int: 2147483647 passes and one more fails. Each kind of number
// is tried, because a parser may hold them differently: integers past 64 bits, floats, and 2^64 -
// 1, which a bare cast to int would turn into -1. A whole float such as 250.0 is still accepted.
TEST(ServerTimeManagerNtpTest, WorldTimeDataRefusesNumbersBeyondTheirField) {
    // Found by fuzzing: a float beyond int was converted with undefined behaviour.
    struct Case {
        // Kept as text and pasted into the JSON unchanged, since several of these values fit no
        // integer type and their spelling matters.
        const char* milliSeconds;
        bool usable;
    };
    for (const Case& c :
         {Case{"249000000000000000000000000000000000000", false}, Case{"2.49e38", false},
          Case{"-1e300", false}, Case{"2147483648", false}, Case{"-2147483649", false},
          Case{"18446744073709551615", false}, Case{"2147483647", true}, Case{"-2147483648", true},
          Case{"250.0", true}}) {
        const auto data = ServerTimeManager::WorldTimeData::Parse(
            std::string(R"({"dateTime":"2025-03-01T10:00:00.25","milliSeconds":)") +
            c.milliSeconds + "}");
        EXPECT_EQ(data.has_value(), c.usable) << c.milliSeconds;
    }
}

// The transmit time is stored with the most significant byte first, so the expected text also
// proves the byte order.
TEST(ServerTimeManagerNtpTest, AnNtpReplyNeedsAWholePacketAndGivesItsTransmitTime) {
    std::vector<std::uint8_t> reply(48, 0);
    reply[0] = 0x24;
    // Transmit time at bytes 40..47: 3913056000 s after 1900 and half a second.
    const std::uint8_t transmit[8] = {0xE9, 0x3C, 0x7F, 0x00, 0x80, 0x00, 0x00, 0x00};
    std::copy(std::begin(transmit), std::end(transmit), reply.begin() + 40);
    const auto time = ServerTimeManager::ReadNtpReply(reply);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->ToIsoString(), "2024-01-01T00:00:00.5000000Z");
    // At 47 bytes the last byte of the fraction is gone; reading it anyway would run past the end
    // of the buffer.
    reply.pop_back();
    EXPECT_FALSE(ServerTimeManager::ReadNtpReply(reply));
    EXPECT_FALSE(ServerTimeManager::ReadNtpReply({}));
}

}  // namespace
}  // namespace Quarn::Main
