/*
 * Checks that FolderLock lets one holder at a time use a folder, within a process and between
 * processes. TryAcquire gives an optional lock whose lifetime is the hold, and on failure it fills
 * in a reason and whether another holder is the cause. The tests follow a lock through a move,
 * through the death of its process and through a path that cannot be locked.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/services/FolderLock.h"
#include "tests/engine/services/TempFolder.h"

namespace Engine {
namespace {

using Testing::TempFolder;

TEST(FolderLockTest, OneHolderAtATimeAndTheNextOnceItLets) {
    TempFolder folder;
    std::optional<FolderLock> first = FolderLock::TryAcquire(folder / "home");
    ASSERT_TRUE(first) << "a missing folder is made";

    std::string why;
    bool heldElsewhere = false;
    EXPECT_FALSE(FolderLock::TryAcquire(folder / "home", &why, &heldElsewhere))
        << "held in this very process";
    // The reason names the holder's process id, here this process itself.
    EXPECT_NE(why.find("process " + std::to_string(::getpid())), std::string::npos) << why;
    EXPECT_TRUE(heldElsewhere);

    FolderLock moved = std::move(*first);
    // Destroys the moved-from lock. It must not release the folder, which now belongs to `moved`.
    first.reset();
    EXPECT_FALSE(FolderLock::TryAcquire(folder / "home")) << "a moved lock is still held";
    { FolderLock released = std::move(moved); }
    EXPECT_TRUE(FolderLock::TryAcquire(folder / "home")) << "released with its holder";
    EXPECT_TRUE(FolderLock::TryAcquire(folder / "other")) << "another folder is free";
}

TEST(FolderLockTest, TheSystemReleasesTheLockOfAProcessThatWasKilled) {
    TempFolder folder;
    // The pipe tells the parent when the child has the lock, so no sleep is needed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // Taken after the fork, so the lock belongs to the child alone.
        std::optional<FolderLock> held = FolderLock::TryAcquire(folder.Path());
        const char told = held ? 'y' : 'n';
        (void)!::write(ready[1], &told, 1);
        for (;;) {
            ::pause();  // killed by the parent
        }
    }
    ::close(ready[1]);
    char told = 0;
    // Blocks until the child has reported.
    ASSERT_EQ(::read(ready[0], &told, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(told, 'y');

    std::string why;
    EXPECT_FALSE(FolderLock::TryAcquire(folder.Path(), &why));
    EXPECT_NE(why.find("process " + std::to_string(child)), std::string::npos) << why;

    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone; kill only sends the signal, and trying at once could
    // still find the lock held.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(FolderLock::TryAcquire(folder.Path())) << "the killed holder's lock is gone";
}

TEST(FolderLockTest, AFolderThatCannotHoldTheLockFileSaysWhy) {
    TempFolder folder;
    const std::filesystem::path blocker = folder / "file";
    std::FILE* made = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    std::string why;
    // Starts as true, so the check below proves that TryAcquire wrote false.
    bool heldElsewhere = true;
    EXPECT_FALSE(FolderLock::TryAcquire(blocker, &why, &heldElsewhere))
        << "a file where the folder should be";
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
    EXPECT_FALSE(heldElsewhere) << "an unusable folder is not one in use by another game";
}

}  // namespace
}  // namespace Engine
