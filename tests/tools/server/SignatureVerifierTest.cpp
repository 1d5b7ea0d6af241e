// Tests of the request signature against literal vectors that the game's client must match.
#include <gtest/gtest.h>

#include "tools/server/ServerSettings.h"
#include "tools/server/SignatureVerifier.h"

namespace Quarn::Tools {
namespace {

// Pins the signature to literal hex strings, then checks how Verify judges timestamps, age and
// reuse. The verifier's second argument is the window in seconds, with 0 switching the age check
// off, and Verify takes the current time as its last argument, so no clock is involved.
TEST(SignatureVerifierTest, SignMatchesLiteralVectors) {
    const SignatureVerifier verifier(ServerSettings::kDefaultSharedSecret, 0);
    EXPECT_EQ(verifier.Sign("3f2b8c1e-7a4d-4e5f-9b6a-0c1d2e3f4a5b", "1772445600", "123456"),
              "8240b488e87d3a4ba3f102b88cc1ffe5f0a9156198fd74be123cb7d807631313");
    // A missing player id signs as the empty text.
    EXPECT_EQ(verifier.Sign("", "1772445600", "123456"),
              "1a93f88c4a24c25b44230d427467af83d61be4219437feebf3217f54cabfc88e");
}

TEST(SignatureVerifierTest, MalformedTimestampsAreRefusedBeforeTheSignature) {
    SignatureVerifier verifier("secret", 0);
    // Each bad timestamp is signed as it stands, so the signature matches and only the timestamp
    // can cause the refusal.
    for (const std::string timestamp :
         {"", "-", "12a", "1e9", " 123", "99999999999", "3000000000"}) {
        EXPECT_EQ(
            verifier.Verify("p", timestamp, "123456", verifier.Sign("p", timestamp, "123456"), 0),
            SignatureCheck::Malformed)
            << timestamp;
    }
    // A leading minus is well formed when digits follow it.
    EXPECT_EQ(verifier.Verify("p", "-5", "123456", verifier.Sign("p", "-5", "123456"), 0),
              SignatureCheck::Ok);
}

TEST(SignatureVerifierTest, RemembersAcceptedRequestsOnlyForTheWindow) {
    SignatureVerifier verifier("secret", 300);
    const std::string sign = verifier.Sign("p", "1000", "123456");
    // At 1200 the request is 200 seconds old, inside the window of 300, so only the memory of its
    // first use can refuse it. At 1301 it is 301 seconds old and refused by age.
    EXPECT_EQ(verifier.Verify("p", "1000", "123456", sign, 1000), SignatureCheck::Ok);
    EXPECT_EQ(verifier.Verify("p", "1000", "123456", sign, 1200), SignatureCheck::Replayed);
    EXPECT_EQ(verifier.Verify("p", "1000", "123456", sign, 1301), SignatureCheck::Stale);
}

}  // namespace
}  // namespace Quarn::Tools
