// Tests of the admin interface's guard and of its fault and clock switches.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"

namespace Quarn::Tools::Testing {
namespace {

// Drives the admin routes over HTTP and checks their effect on the running server through its own
// objects or its public routes. Requests without the right X-Admin-Secret header must get 403 and
// change nothing; requests with it switch the clock offset and the time service's fault mode. A
// second fixture starts the server with an empty admin secret, where the same route must answer
// 404.
class AdminTest : public ServerFixture {};

TEST_F(AdminTest, RefusesAMissingOrWrongSecret) {
    httplib::Client client("127.0.0.1", Server().HttpPort());
    // The three cases are no header at all, a wrong value and an empty value; an empty header must
    // count as wrong, not as absent permission checks.
    const httplib::Headers cases[] = {{}, {{"X-Admin-Secret", "wrong"}}, {{"X-Admin-Secret", ""}}};
    for (const auto& headers : cases) {
        const auto bans = client.Get("/admin/bans", headers);
        ASSERT_TRUE(bans);
        EXPECT_EQ(bans->status, 403);
        const auto ban =
            client.Post("/admin/ban", headers, R"({"user_guid":"x"})", "application/json");
        ASSERT_TRUE(ban);
        EXPECT_EQ(ban->status, 403);
    }
    // A 403 alone would not show that the ban was dropped before it was stored, so the list itself
    // is read.
    EXPECT_TRUE(Server().Bans().List().empty());
}

TEST_F(AdminTest, SwitchesTheClockAndTheTimeServiceFaults) {
    httplib::Client client("127.0.0.1", Server().HttpPort());
    const httplib::Headers admin = {{"X-Admin-Secret", kAdminSecret}};
    // The expected value below comes from the system clock, so the server's clock has to run with
    // it instead of standing still.
    Server().Clock().Unfreeze();
    const auto clock =
        client.Post("/admin/clock", admin, R"({"offset_seconds":86400})", "application/json");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->status, 200);
    const auto systemSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    // Both clocks are read a moment apart, so five seconds of difference are allowed around now +
    // 86400, one day ahead.
    EXPECT_NEAR(static_cast<double>(Server().Clock().NowUnixSeconds()),
                static_cast<double>(systemSeconds + 86400), 5.0);

    const auto faults =
        client.Post("/admin/faults", admin, R"({"time_service":"error"})", "application/json");
    ASSERT_TRUE(faults);
    EXPECT_EQ(faults->status, 200);
    // The fault set through the admin route shows on the public time route as a 503.
    EXPECT_EQ(Get("/api/Time/current/zone?timeZone=UTC")->status, 503);
    // An unknown mode name is refused with 400.
    EXPECT_EQ(
        client.Post("/admin/faults", admin, R"({"ntp":"sometimes"})", "application/json")->status,
        400);
}

class NoAdminTest : public ServerFixture {
protected:
    void Configure(ServerSettings& settings) override { settings.adminSecret = ""; }
};

TEST_F(NoAdminTest, WithoutASecretThereIsNoAdminInterface) {
    httplib::Client client("127.0.0.1", Server().HttpPort());
    // The empty header equals the empty configured secret, so a plain comparison would let it in;
    // 404 rather than 403 shows that the route does not answer as a guarded one.
    const auto result = client.Post("/admin/ban", {{"X-Admin-Secret", ""}}, R"({"user_guid":"x"})",
                                    "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

}  // namespace
}  // namespace Quarn::Tools::Testing
