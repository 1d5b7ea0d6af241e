// Screenshots written off the frame: in the order asked for, each file whole, and on disk for
// whoever waits for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ScreenshotWriter.h"
#include "tests/engine/services/TempFolder.h"

namespace Engine {
namespace {

// An image whose pixels say which one it is: every pixel's red byte is `tag`, the rest noise
// (so the PNG is large and slow to write, as a frame's is).
PixelImage Tagged(uint8_t tag, int width = 96, int height = 64) {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    uint32_t noise = 0x9E3779B9u * (tag + 1u);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        noise = noise * 1664525u + 1013904223u;
        image.rgba[i] = tag;
        image.rgba[i + 1] = static_cast<uint8_t>(noise >> 24);
        image.rgba[i + 2] = static_cast<uint8_t>(noise >> 16);
        image.rgba[i + 3] = 255;
    }
    return image;
}

// The tag of the PNG at the path, or -1 when it cannot be read as a whole image of the size.
int TagOf(const std::filesystem::path& path, int width = 96, int height = 64) {
    const std::optional<PixelImage> image = ImageFile::Load(path);
    if (!image || image->width != width || image->height != height) {
        return -1;
    }
    return image->rgba[0];
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ScreenshotWriterTest, ScreenshotsAreWrittenInTheOrderTheyWereHandedOver) {
    const Testing::TempFolder folder;
    LogCapture log;
    constexpr int kShots = 6;
    {
        ScreenshotWriter writer;
        for (int i = 0; i < kShots; ++i) {
            // Each goes to its own file and over the one shared file: the last one must win.
            writer.Submit(Tagged(static_cast<uint8_t>(10 + i)),
                          folder / ("own" + std::to_string(i) + ".png"));
            writer.Submit(Tagged(static_cast<uint8_t>(10 + i)), folder / "shared.png");
        }
        EXPECT_EQ(writer.Wait(), std::optional<bool>(true));
        EXPECT_EQ(writer.Finished(), 2u * kShots);
    }
    EXPECT_EQ(TagOf(folder / "shared.png"), 10 + kShots - 1)
        << "an earlier shot overwrote a later one";
    for (int i = 0; i < kShots; ++i) {
        EXPECT_EQ(TagOf(folder / ("own" + std::to_string(i) + ".png")), 10 + i);
    }
    std::vector<std::string> saved;
    for (const LogCapture::Entry& entry : log.Entries()) {
        const size_t at = entry.message.find("screenshot saved to ");
        if (at != std::string::npos) {
            saved.push_back(
                std::filesystem::path(entry.message.substr(at + 20)).filename().string());
        }
    }
    ASSERT_EQ(saved.size(), 2u * kShots);
    for (int i = 0; i < kShots; ++i) {
        EXPECT_EQ(saved[2 * i], "own" + std::to_string(i) + ".png");
        EXPECT_EQ(saved[2 * i + 1], "shared.png");
    }
}

TEST(ScreenshotWriterTest, AReaderSeesThePreviousFileOrTheNewOneNeverAPart) {
    const Testing::TempFolder folder;
    const std::filesystem::path shot = folder / "frame.png";
    constexpr int kWidth = 540;
    constexpr int kHeight = 480;
    constexpr int kShots = 8;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    // Reads the file over and over while the writer replaces it: each read must be a whole PNG
    // of one of the shots.
    std::thread reader([&] {
        for (bool last = false; !last;) {
            last = done.load();
            if (std::filesystem::exists(shot)) {
                const int tag = TagOf(shot, kWidth, kHeight);
                ++reads;
                if (tag < 1 || tag > kShots) {
                    ++torn;
                }
            }
        }
    });
    {
        ScreenshotWriter writer;
        for (int i = 1; i <= kShots; ++i) {
            writer.Submit(Tagged(static_cast<uint8_t>(i), kWidth, kHeight), shot);
        }
        EXPECT_EQ(writer.Wait(), std::optional<bool>(true));
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_GE(reads.load(), 1);
    EXPECT_EQ(TagOf(shot, kWidth, kHeight), kShots);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"frame.png"})
        << "a temporary file was left beside the screenshot";
}

TEST(ScreenshotWriterTest, WaitReturnsWithTheFileOnDiskOrTheFailureLogged) {
    struct Case {
        const char* what;
        std::string path;  // under the test's folder
        bool saved;
    };
    const std::vector<Case> cases = {
        {"a new folder is made", "new/folder/shot.png", true},
        {"the folder is a file", "blocker/shot.png", false},
        {"the path is a folder", "taken", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Testing::TempFolder folder;
        std::FILE* blocker = std::fopen((folder / "blocker").c_str(), "wb");
        ASSERT_NE(blocker, nullptr);
        std::fclose(blocker);
        std::filesystem::create_directories(folder / "taken" / "inside");
        LogCapture log;
        ScreenshotWriter writer;
        EXPECT_EQ(writer.Wait(), std::nullopt) << "nothing was handed over yet";
        writer.Submit(Tagged(7), folder / c.path);
        // No frame runs and nothing sleeps: only the wait stands between the hand-over and
        // the file.
        EXPECT_EQ(writer.Wait(), std::optional<bool>(c.saved));
        EXPECT_EQ(writer.Finished(), 1u);
        if (c.saved) {
            EXPECT_EQ(TagOf(folder / c.path), 7);
            EXPECT_TRUE(log.Contains(LogLevel::Info, "screenshot saved to"));
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "not saved"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, (folder / c.path).string()));
        }
        std::vector<std::string> left = FilesIn(folder.Path());
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string& name) {
                                    return name.find(".part") != std::string::npos;
                                }),
                  0)
            << "a failed write left its temporary file";
    }
}

TEST(ScreenshotWriterTest, TheWriterGoesOnlyOnceItsQueueIsWritten) {
    const Testing::TempFolder folder;
    {
        ScreenshotWriter writer;
        for (int i = 0; i < 4; ++i) {
            writer.Submit(Tagged(static_cast<uint8_t>(i)), folder / (std::to_string(i) + ".png"));
        }
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TagOf(folder / (std::to_string(i) + ".png")), i);
    }
}

}  // namespace
}  // namespace Engine
