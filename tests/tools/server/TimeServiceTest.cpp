// Tests of the HTTP time service: the reply's fields at known instants, the zone and the faults.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"
#include "tools/server/TimeService.h"

namespace Quarn::Tools::Testing {
namespace {

using std::chrono::sys_days;
using std::chrono::year;

// Checks the time reply in two ways: TimeService::Reply is called directly with chosen instants to
// test the formatting, and the HTTP route is asked through a running server to test the clock, the
// zone parameter and the fault modes. The route tests rely on the fixture's frozen clock, so every
// field has one exact expected value.
TEST(TimeServiceReply, FieldsMatchTheInstant) {
    struct Case {
        std::chrono::system_clock::time_point at;
        std::string dateTime;
        std::string date;
        std::string time;
        std::string dayOfWeek;
        int milliSeconds;
    };
    // The fraction has seven digits, so 1234 microseconds read ".0012340". Milliseconds are cut
    // and not rounded: 999,999 microseconds give 999, and 1234 give 1. The short date puts the
    // month first, and the short time drops the seconds, so 23:59:59 stays "23:59".
    const Case cases[] = {
        {sys_days{year{2024} / 1 / 1} + 500ms, "2024-01-01T00:00:00.5000000", "01/01/2024", "00:00",
         "Monday", 500},
        {sys_days{year{2024} / 2 / 29} + 23h + 59min + 59s + 999999us,
         "2024-02-29T23:59:59.9999990", "02/29/2024", "23:59", "Thursday", 999},
        {sys_days{year{2026} / 12 / 27} + 13h + 5min + 7s + 1234us, "2026-12-27T13:05:07.0012340",
         "12/27/2026", "13:05", "Sunday", 1},
    };
    for (const auto& c : cases) {
        const auto reply = nlohmann::json::parse(TimeService::Reply(c.at));
        EXPECT_EQ(reply["dateTime"], c.dateTime);
        EXPECT_EQ(reply["date"], c.date);
        EXPECT_EQ(reply["time"], c.time);
        EXPECT_EQ(reply["dayOfWeek"], c.dayOfWeek);
        EXPECT_EQ(reply["milliSeconds"], c.milliSeconds);
        EXPECT_EQ(reply["timeZone"], "UTC");
        EXPECT_EQ(reply["dstActive"], false);
    }
}

class TimeServiceTest : public ServerFixture {};

TEST_F(TimeServiceTest, AnswersTheGamesQueryWithTheServerClock) {
    const auto result = Get("/api/Time/current/zone?timeZone=UTC");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const auto reply = Body(result);
    EXPECT_EQ(reply["dateTime"], "2026-03-02T10:00:00.0000000");
    EXPECT_EQ(reply["year"], 2026);
    EXPECT_EQ(reply["month"], 3);
    EXPECT_EQ(reply["day"], 2);
    EXPECT_EQ(reply["hour"], 10);
    EXPECT_EQ(reply["minute"], 0);
    EXPECT_EQ(reply["seconds"], 0);
    EXPECT_EQ(reply["dayOfWeek"], "Monday");
    // The record's members in their declared order, nothing more.
    std::vector<std::string> keys;
    // Parsed again as ordered_json, because plain nlohmann::json sorts its keys and would hide the
    // order in which the server wrote them.
    const auto ordered = nlohmann::ordered_json::parse(result->body);
    for (const auto& item : ordered.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"year", "month", "day", "hour", "minute", "seconds",
                                              "milliSeconds", "dateTime", "date", "time",
                                              "timeZone", "dayOfWeek", "dstActive"}));
}

TEST_F(TimeServiceTest, OtherZonesAreRefused) {
    // Covers a missing parameter, another zone and an empty value. None of them falls back to UTC.
    for (const std::string query : {"", "?timeZone=Europe/Paris", "?timeZone="}) {
        const auto result = Get("/api/Time/current/zone" + query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << query;
    }
}

TEST_F(TimeServiceTest, FaultModesGiveAnErrorOrAnUnreadableBody) {
    // The mode is switched while the server runs and applies to the next request.
    Server().SetTimeServiceMode(TimeServiceMode::Error);
    EXPECT_EQ(Get("/api/Time/current/zone?timeZone=UTC")->status, 503);
    Server().SetTimeServiceMode(TimeServiceMode::Malformed);
    const auto malformed = Get("/api/Time/current/zone?timeZone=UTC");
    EXPECT_EQ(malformed->status, 200);
    // The status is 200, so a client can notice this fault only by parsing. Body parses without
    // exceptions and returns a discarded value for bad JSON, which differs from the null it gives
    // when there is no reply.
    EXPECT_TRUE(Body(malformed).is_discarded());
}

}  // namespace
}  // namespace Quarn::Tools::Testing
