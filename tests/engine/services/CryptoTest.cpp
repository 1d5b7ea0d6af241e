// Tests of Crypto and Hex against published vectors and the cipher's round-trip properties.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Hex.h"
#include "engine/services/Crypto.h"

namespace Engine {
namespace {

std::string HexOf(const Crypto::Bytes& bytes) {
    return Hex::Encode(bytes);
}

// value() throws when the text is not valid hex, so a mistyped vector fails the test instead of
// passing as empty bytes.
Crypto::Bytes FromHex(std::string_view text) {
    return Hex::Decode(text).value();
}

TEST(CryptoTest, DigestsMatchPublishedVectors) {
    EXPECT_EQ(HexOf(Crypto::Md5(Crypto::BytesOf(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(HexOf(Crypto::Md5(Crypto::BytesOf("The quick brown fox jumps over the lazy dog"))),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(HexOf(Crypto::Sha256(Crypto::BytesOf("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CryptoTest, HmacSha256MatchesRfc4231Vectors) {
    // RFC 4231 test cases 1 and 2, plus an empty key, which HMAC allows.
    const Crypto::Bytes key1(20, 0x0b);
    EXPECT_EQ(HexOf(Crypto::HmacSha256(key1, Crypto::BytesOf("Hi There"))),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(HexOf(Crypto::HmacSha256(Crypto::BytesOf("Jefe"),
                                       Crypto::BytesOf("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The message is empty here as well as the key, which covers null or zero-length buffers in
    // both arguments.
    EXPECT_EQ(HexOf(Crypto::HmacSha256({}, {})),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(CryptoTest, AesMatchesNistVectorWithoutItsPaddingBlock) {
    // NIST SP 800-38A F.2.1, first block; PKCS7 then appends one full block of padding.
    const auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const auto cipher = Crypto::Aes128CbcEncrypt(plain, key, iv);
    // 16 bytes of text fill one block exactly, and the padding block brings the result to 32.
    ASSERT_EQ(cipher.size(), 32u);
    // 32 hex digits are the first 16 bytes, the only block the vector defines here; the padding
    // block follows them.
    EXPECT_EQ(HexOf(cipher).substr(0, 32), "7649abac8119b246cee98e9b12e9197d");
    EXPECT_EQ(Crypto::Aes128CbcDecrypt(cipher, key, iv), plain);
}

TEST(CryptoTest, AesPaddingAlwaysAddsOneToSixteenBytes) {
    const Crypto::Bytes key(16, 7);
    const Crypto::Bytes iv(16, 9);
    // The lengths sit on and beside the block edges at 16 and 32, where padding goes wrong most
    // easily.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
        const Crypto::Bytes plain(length, 0x41);
        const auto cipher = Crypto::Aes128CbcEncrypt(plain, key, iv);
        // 15 bytes give 16 * (0 + 1) = 16, while 16 bytes give 16 * (1 + 1) = 32. A full last
        // block still gains a whole block, so decryption can always read a pad length.
        EXPECT_EQ(cipher.size(), 16 * (length / 16 + 1)) << length;
        EXPECT_EQ(Crypto::Aes128CbcDecrypt(cipher, key, iv), plain) << length;
    }
}

TEST(CryptoTest, AesRoundTripsUtf8Text) {
    // An MD5 digest is 16 bytes long, which is just the key length AES-128 takes, whatever the
    // length of the text.
    const Crypto::Bytes key = Crypto::Md5(Crypto::BytesOf("user1700000000"));
    const Crypto::Bytes iv(16, 'q');
    // These characters take two to four bytes each, so the round trip must count bytes, not
    // characters.
    const std::string text = "玩家名字 — émoji 🎯";
    const auto cipher = Crypto::Aes128CbcEncrypt(Crypto::BytesOf(text), key, iv);
    EXPECT_EQ(Crypto::TextOf(Crypto::Aes128CbcDecrypt(cipher, key, iv)), text);
}

TEST(CryptoTest, AesDecryptionRefusesBadInput) {
    const Crypto::Bytes key(16, 1);
    const Crypto::Bytes iv(16, 2);
    const auto cipher = Crypto::Aes128CbcEncrypt(Crypto::BytesOf("some save text"), key, iv);
    Crypto::Bytes wrongKey = key;
    wrongKey[0] ^= 0x80;

    // Padding makes even an empty text 16 bytes long, so an empty cipher text cannot be genuine,
    // nor can one of 15 bytes.
    EXPECT_THROW(Crypto::Aes128CbcDecrypt({}, key, iv), CryptoError);
    EXPECT_THROW(Crypto::Aes128CbcDecrypt(Crypto::Bytes(15, 0), key, iv), CryptoError);
    // CBC has no checksum, so a wrong key shows only through padding that does not parse. Some
    // wrong keys would give valid padding by chance; the fixed inputs keep this outcome the same
    // in every run.
    EXPECT_THROW(Crypto::Aes128CbcDecrypt(cipher, wrongKey, iv), CryptoError);
    // A key or IV of the wrong length is refused, not cut or filled up to 16 bytes.
    EXPECT_THROW(Crypto::Aes128CbcEncrypt(cipher, Crypto::Bytes(15, 0), iv), CryptoError);
    EXPECT_THROW(Crypto::Aes128CbcEncrypt(cipher, key, Crypto::Bytes(17, 0)), CryptoError);
}

TEST(CryptoTest, RandomBytesHaveTheAskedLengthAndDiffer) {
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
    const auto a = Crypto::RandomBytes(32);
    const auto b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two honest 32-byte draws match with a chance of 1 in 2^256, so this does not fail at random.
    EXPECT_NE(a, b);
}

TEST(HexTest, EncodesInEitherCase) {
    const Crypto::Bytes bytes = {0x00, 0xAB, 0x5f, 0xff};
    EXPECT_EQ(Hex::Encode(bytes), "00ab5fff");
    EXPECT_EQ(Hex::Encode(bytes, Hex::Case::Upper), "00AB5FFF");
    EXPECT_EQ(Hex::Encode({}), "");
}

TEST(HexTest, DecodesBothCasesAndRefusesMalformedText) {
    EXPECT_EQ(Hex::Decode("00aB5FfF").value(), (Crypto::Bytes{0x00, 0xAB, 0x5F, 0xFF}));
    // Empty text is a valid encoding of no bytes, which differs from the empty optional given for
    // malformed text.
    EXPECT_EQ(Hex::Decode("").value(), Crypto::Bytes{});
    // "abc" has an odd length; the others are even and fail on a character that is not a hex
    // digit, including a space and the x of a prefix.
    for (std::string_view bad : {"abc", "0g", "zz00", " 0", "0x00"}) {
        EXPECT_FALSE(Hex::Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Engine
