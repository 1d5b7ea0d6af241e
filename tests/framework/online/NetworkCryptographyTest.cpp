// The save cipher against vectors computed independently (openssl enc -aes-128-cbc).
#include <gtest/gtest.h>

#include "engine/services/Crypto.h"
#include "framework/online/NetworkCryptography.h"
#include "framework/online/OnlineSettings.h"

namespace Quarn::Network {
namespace {

// Pins the stored form of encrypted save text: hexadecimal AES-128-CBC output under a key made
// from user id and timestamp, with an IV that comes from the installed settings or is handed to
// SaveTextCipher. OnlineSettings is shared by the whole process, so the fixture installs a fixed
// IV before each test and puts the earlier settings back afterwards. A table of known texts is run
// in both directions, and damaged input or an unusable IV has to end in CryptoError.
class NetworkCryptographyTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = OnlineSettings::Current();
        OnlineSettings settings = saved_;
        settings.cipherIv = "abcdefghijklmnop";
        OnlineSettings::Install(settings);
    }
    // Runs after a failed assertion too, so a test may install settings of its own without
    // restoring them.
    void TearDown() override { OnlineSettings::Install(saved_); }

private:
    OnlineSettings saved_;
};

// cipher is upper-case hexadecimal, two digits per byte. Padding is always added: the empty text
// fills one block of 16 bytes, 32 digits, and the 16-byte text needs a second block, 64 digits.
// The last text is four characters but 12 bytes in UTF-8, so it fits in one block.
struct Vector {
    const char* plain;
    const char* cipher;
};

// Key = MD5("user-1" "1700000000"), IV = the ASCII bytes of "abcdefghijklmnop".
const Vector kVectors[] = {
    {"", "B44FC9B5078A6F4D50854F3A2C35F75B"},
    {"0123456789abcdef", "0E30900F97AFC827AF665E4DDA5CD66A7472920C5730AD91B4B6A6736F41ED17"},
    {"{\"Value\":\"Ferno\"}", "54B121E31A20127ADF407BDD25E6A6AACB53012C500DEFE7845FCFD3FE24E4E0"},
    {"\xE7\x8E\xA9\xE5\xAE\xB6\xE5\x90\x8D\xE5\xAD\x97", "C17E9D93CC0DA03F596D2C87C5017676"},
};

TEST_F(NetworkCryptographyTest, EncryptsToTheKnownVectorsAndBack) {
    for (const Vector& vector : kVectors) {
        SCOPED_TRACE(vector.plain);
        EXPECT_EQ(NetworkCryptography::EncryptAes(vector.plain, "user-1", "1700000000"),
                  vector.cipher);
        EXPECT_EQ(NetworkCryptography::DecryptAes(vector.cipher, "user-1", "1700000000"),
                  vector.plain);
    }
}

// The two parts are joined without a separator. Both pairs below give "user-11700000000" and so
// the same key.
TEST_F(NetworkCryptographyTest, KeyIsTheDigestOfUserIdFollowedByTimestamp) {
    const auto key = NetworkCryptography::GenerateAesKey("user-1", "1700000000");
    const auto same = NetworkCryptography::GenerateAesKey("user-11700", "000000");
    EXPECT_EQ(key, same);
    // The first and last of the 16 bytes, which also fixes the order in which the digest is
    // stored.
    EXPECT_EQ(key[0], 0xb4);
    EXPECT_EQ(key[15], 0x7d);
    // A default string_view has a null data pointer; it has to hash like an empty text.
    EXPECT_EQ(NetworkCryptography::GenerateAesKey("", ""),
              NetworkCryptography::GenerateAesKey(std::string_view{}, std::string_view{}));
}

// The timestamp goes into the key, so even the first block differs from the table's entry for the
// same text.
TEST_F(NetworkCryptographyTest, OneTimestampDigitChangesTheWholeCipherText) {
    EXPECT_EQ(NetworkCryptography::EncryptAes("{\"Value\":\"Ferno\"}", "user-1", "1700000001"),
              "324140CA3B2AFFB6F7D52EDAFD1FF4F2209471F3B3647700724DFA50D81B5FFD");
}

TEST_F(NetworkCryptographyTest, LowerCaseHexDecryptsLikeUpperCase) {
    EXPECT_EQ(
        NetworkCryptography::DecryptAes("b44fc9b5078a6f4d50854f3a2c35f75b", "user-1", "1700000000"),
        "");
}

TEST_F(NetworkCryptographyTest, DamagedCipherTextsThrow) {
    // The last entry is valid hexadecimal, but its 28 digits make 14 bytes, short of the 16 that a
    // block needs.
    const char* damaged[] = {
        "",                                  // no block at all
        "B44FC9B5078A6F4D50854F3A2C35F75",   // odd length
        "B44FC9B5078A6F4D50854F3A2C35F7ZZ",  // not hexadecimal
        "B44FC9B5078A6F4D50854F3A2C35",      // not whole blocks
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_THROW(NetworkCryptography::DecryptAes(text, "user-1", "1700000000"),
                     Engine::CryptoError);
    }
    // Another key pair: the padding check refuses it (for this vector).
    EXPECT_THROW(NetworkCryptography::DecryptAes(kVectors[2].cipher, "user-2", "1700000000"),
                 Engine::CryptoError);
}

TEST_F(NetworkCryptographyTest, AMissingIvRefusesToEncrypt) {
    OnlineSettings settings = OnlineSettings::Current();
    settings.cipherIv.clear();
    OnlineSettings::Install(settings);
    EXPECT_THROW(NetworkCryptography::EncryptAes("x", "u", "1"), Engine::CryptoError);
    // This text decrypts under the fixture's settings, so the missing IV alone makes it fail.
    EXPECT_THROW(NetworkCryptography::DecryptAes(kVectors[0].cipher, "user-1", "1700000000"),
                 Engine::CryptoError);
}

// The keeper's cipher carries its IV and reads no settings: it gives the same stored text as the
// configured cipher, even after the settings lose their IV.
TEST_F(NetworkCryptographyTest, TheKeeperCipherUsesItsOwnIvAndTheSameFormat) {
    const SaveTextCipher cipher("abcdefghijklmnop");
    OnlineSettings settings = OnlineSettings::Current();
    settings.cipherIv.clear();
    OnlineSettings::Install(settings);
    for (const Vector& vector : kVectors) {
        SCOPED_TRACE(vector.plain);
        EXPECT_EQ(cipher.Encrypt(vector.plain, "user-1", "1700000000"), vector.cipher);
        EXPECT_EQ(cipher.Decrypt(vector.cipher, "user-1", "1700000000"), vector.plain);
    }
}

// The IVs have 0, 15, 16 and 17 characters. The third has the right length and differs from the
// accepted one only in its capital P, so length is not the only rule.
TEST_F(NetworkCryptographyTest, TheKeeperCipherRefusesAnIvThatIsNoSetting) {
    for (const char* iv : {"", "abcdefghijklmno", "abcdefghijklmnoP", "abcdefghijklmnopq"}) {
        SCOPED_TRACE(iv);
        // Construction takes any IV; the refusal comes with the first use.
        const SaveTextCipher cipher(iv);
        EXPECT_THROW(cipher.Encrypt("x", "u", "1"), Engine::CryptoError);
        EXPECT_THROW(cipher.Decrypt(kVectors[0].cipher, "user-1", "1700000000"),
                     Engine::CryptoError);
    }
}

}  // namespace
}  // namespace Quarn::Network
