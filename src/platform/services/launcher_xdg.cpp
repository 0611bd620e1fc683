// The desktop's opener: xdg-open, started straight (no shell), reaped on a thread of its own.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log.h"
#include "platform/services/launcher.h"

extern char** environ;

namespace zentle {

bool Launcher::startOpener(const std::string& kind, const std::string& target) {
    // argv goes straight to exec: the target is one argument, never read by a shell.
    std::string prog = "xdg-open";
    std::string arg = target;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::line("Cannot open the " + kind + " " + target + ": xdg-open " +
                  (rc == ENOENT ? std::string("is not installed") : std::strerror(rc)));
        return false;
    }
    // Reap it without blocking the game.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace zentle
