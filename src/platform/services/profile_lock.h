#pragma once
// One game at a time on a profile folder. Two games on one folder would overwrite each other's
// saves, so a second one refuses to start.
//
// The lock is an flock() on "<profile>/zentle.lock", which holds the process id of its holder (for
// the message only). The system drops the lock when the holder ends in any way, a kill included,
// so a lock file left behind never blocks the next start.
#include <memory>
#include <string>

namespace zentle {

class ProfileLock {
public:
    /// Takes the lock of the folder (which must exist). Null and *error naming the folder (and the
    /// holder's process id when known) when another game holds it. A folder whose lock cannot be
    /// taken for another reason (read-only, no lock support) is used without one: one log line.
    static std::unique_ptr<ProfileLock> take(const std::string& dir, std::string* error);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    explicit ProfileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace zentle
