/*
 * Gives one holder at a time a folder by taking a non-blocking flock on a file inside it. Success
 * wraps the open descriptor in a move-only object, and that descriptor is the lock: a move passes
 * it on, and closing it gives the folder up. The process id in the file only serves the refusal
 * message.
 */
#include "engine/services/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

// The process id the holder wrote, or "" when the file holds none.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t read = ::pread(fd, text, sizeof(text) - 1, 0);
    // A holder that has locked the file but not yet written its id also ends up here.
    if (read <= 0) {
        return "";
    }
    std::string pid(text, static_cast<std::size_t>(read));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
        pid.pop_back();
    }
    // One stray character rejects the whole text: "4312" passes, "43x" gives "".
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : "";
}

void Fill(std::string* why, std::string text) {
    if (why != nullptr) {
        *why = std::move(text);
    }
}

}  // namespace

std::optional<FolderLock> FolderLock::TryAcquire(const std::filesystem::path& folder,
                                                 std::string* why, bool* heldElsewhere) {
    if (heldElsewhere != nullptr) {
        *heldElsewhere = false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    // The lock belongs to the open file, so without O_CLOEXEC a program started by this process
    // would inherit the descriptor and could keep the folder locked.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fill(why, "cannot open " + file.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because reading the id and closing the file may overwrite errno.
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? HolderOf(fd) : "";
        ::close(fd);
        if (heldElsewhere != nullptr) {
            *heldElsewhere = error == EWOULDBLOCK;
        }
        if (error != EWOULDBLOCK) {
            Fill(why, "cannot lock " + file.string() + ": " + std::strerror(error));
        } else if (holder.empty()) {
            Fill(why, "another process holds " + file.string());
        } else {
            Fill(why, "process " + holder + " holds " + file.string());
        }
        return std::nullopt;
    }
    // Who holds it, for the next one turned away; the lock does not depend on it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptying the file first matters when the new id is shorter: "812\n" written over "40123\n"
    // would leave "812\n3\n", which HolderOf rejects.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Harmless: the one turned away just cannot name the holder.
    }
    return FolderLock(fd, file);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Gives up the lock held so far; overwriting fd_ first would leave that folder locked with
        // nothing left to close it.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        file_ = std::move(other.file_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (fd_ >= 0) {
        // Closing the only descriptor of the open file releases the lock.
        ::close(std::exchange(fd_, -1));
    }
}

}  // namespace Engine
