/*
 * Guards a profile folder with a non-blocking file lock that lives as long as the returned object.
 * take() has three outcomes: an object holding the lock, an object without one when locking is
 * impossible, and null when another holder has it.
 */
#include "platform/services/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/log.h"

namespace zentle {

std::unique_ptr<ProfileLock> ProfileLock::take(const std::string& dir, std::string* error) {
    // error must not be null. It stays empty unless the folder is in use, so playing without a
    // lock does not count as an error.
    error->clear();
    const std::string file = (std::filesystem::path(dir) / "zentle.lock").string();
    // The file is not truncated here, since it may hold the current holder's id. Close-on-exec
    // matters because a started program would otherwise inherit the descriptor and keep the lock
    // after the game ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::line("Profile: cannot create " + file + " (" + std::strerror(errno) + "); playing without a lock");
        return std::unique_ptr<ProfileLock>(new ProfileLock(-1));
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc != 0) {
        // Saved at once, because the close below may change errno.
        const int err = errno;
        if (err == EWOULDBLOCK) {
            char buf[32] = {};
            // Reading one byte less than the buffer leaves a final zero for strtol. An empty or
            // unreadable file just leaves the holder out of the message.
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            ::close(fd);
            std::string holder;
            if (n > 0) {
                const long pid = std::strtol(buf, nullptr, 10);
                if (pid > 0) holder = " (process " + std::to_string(pid) + ")";
            }
            *error = "the profile folder " + dir + " is in use by another Zentle" + holder +
                     "; close that one first, or pass --profile with another folder";
            return nullptr;
        }
        ::close(fd);
        Log::line("Profile: cannot lock " + file + " (" + std::strerror(err) + "); playing without a lock");
        return std::unique_ptr<ProfileLock>(new ProfileLock(-1));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only once the lock is held. Emptying the file first removes the rest of a longer old
    // id; a failed write is ignored, as the lock does not depend on the text.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() {
    // Closing the file drops the lock; the file stays (removing it would race a new holder).
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace zentle
