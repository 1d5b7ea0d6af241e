/*
 * Each test runs a SpriteLibrary over its own temporary folder, with NullBackend standing in for a
 * graphics device. The folder is emptied and remade before a test and deleted after it. A key that
 * names a readable PNG gives that picture, while one that is rejected, missing or undecodable
 * still gives a drawable placeholder, so callers of Get need no error path. The backend is set
 * before the first Get in each case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/ImageFile.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SpriteLibrary.h"

namespace Engine {
namespace {

class SpriteLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("quarn_sprites_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since TearDown does not run after a crash.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "icons");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(SpriteLibraryTest, LoadsAPngByKeyWithItsSize) {
    PixelImage image;
    image.width = 3;
    image.height = 2;
    // 3 x 2 pixels at 4 bytes each make 24 bytes, all set to 200.
    image.rgba.assign(3 * 2 * 4, 200);
    ASSERT_TRUE(ImageFile::SavePng(image, folder_ / "icons" / "gold.png"));

    NullBackend backend;
    SpriteLibrary sprites(folder_);
    sprites.SetBackend(&backend);
    const Sprite& gold = sprites.Get("icons/gold");
    EXPECT_FALSE(gold.placeholder);
    EXPECT_EQ(gold.size, glm::ivec2(3, 2));
    EXPECT_NE(gold.texture, 0u);
    // Comparing addresses, not contents, shows that the second Get returns the same stored object.
    EXPECT_EQ(&sprites.Get("icons/gold"), &gold) << "a sprite is loaded once";
}

TEST_F(SpriteLibraryTest, MissingDamagedAndUnsafeKeysGetPlaceholders) {
    std::FILE* f = std::fopen((folder_ / "broken.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a png", f);
    std::fclose(f);

    NullBackend backend;
    SpriteLibrary sprites(folder_);
    sprites.SetBackend(&backend);
    for (const char* key : {"nothing_here", "broken", "../secret", "/etc/passwd", "a//b", "a\\b"}) {
        SCOPED_TRACE(key);
        const Sprite& s = sprites.Get(key);
        EXPECT_TRUE(s.placeholder);
        EXPECT_NE(s.texture, 0u);
        EXPECT_EQ(s.size, glm::ivec2(64, 64));
    }
    EXPECT_FALSE(SpriteLibrary::IsValidKey("../secret"));
    EXPECT_TRUE(SpriteLibrary::IsValidKey("icons/gold-1"));
}

TEST(SpriteLibraryLabelTest, PlaceholderLabelIsShortAndColourIsStable) {
    // The folder part goes and the name ends at its first underscore, leaving "button"; "__"
    // leaves nothing, so "?" is used.
    EXPECT_EQ(SpriteLibrary::PlaceholderLabel("icons/button_yellow"), "button");
    EXPECT_EQ(SpriteLibrary::PlaceholderLabel("x"), "x");
    EXPECT_EQ(SpriteLibrary::PlaceholderLabel("__"), "?");
    EXPECT_EQ(SpriteLibrary::PlaceholderColor("a"), SpriteLibrary::PlaceholderColor("a"));
    EXPECT_NE(SpriteLibrary::PlaceholderColor("a"), SpriteLibrary::PlaceholderColor("b"));
}

}  // namespace
}  // namespace Engine
