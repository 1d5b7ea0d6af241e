// FolderLock: one process at a time on a folder, for as long as the process holds it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// An exclusive advisory lock on a lock file inside a folder (flock), held until the object is
/// destroyed or the process ends: the system releases it when the holder dies, however it
/// dies, so a crash never leaves the folder locked. The holder writes its process id into the
/// file so that the one turned away can say who holds it. Another FolderLock on the same folder
/// is refused also within one process.
class FolderLock {
public:
    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "quarn.lock";

    /// Takes the folder's lock (creating the folder when missing); nullopt when it is held
    /// elsewhere or the lock file cannot be opened, with why filled (naming the holder's process
    /// when known).
    /// `heldElsewhere` tells the two apart: true when another process holds the lock, false when
    /// the folder or its lock file cannot be made or written.
    static std::optional<FolderLock> TryAcquire(const std::filesystem::path& folder,
                                                std::string* why = nullptr,
                                                bool* heldElsewhere = nullptr);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    /// Releases the lock.
    ~FolderLock();

    const std::filesystem::path& File() const { return file_; }

private:
    FolderLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    void Release();

    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace Engine
