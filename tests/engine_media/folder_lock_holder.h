#pragma once
// Another process holding an advisory lock on a folder, as a game stopped in the middle of a
// flush would, or anyone who can read the folder: a forked child that takes the lock and keeps
// it until it is killed (at the latest with the test's own process).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace zvtest {

// Reads a FIFO (or any file) to its end: for a FIFO, that waits for a writer to open it and
// close it again.
inline void drain(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {}
    ::close(fd);
}

class FolderLockHolder {
public:
    // how: LOCK_EX or LOCK_SH. Without before, returns once the child holds the lock; with it,
    // at once, and the child runs before, takes the lock, then runs after (in the child).
    FolderLockHolder(const std::string& folder, int how, std::function<void()> before = {},
                     std::function<void()> after = {}) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        const bool waitHere = !before;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            if (before) before();
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const char said = fd >= 0 && ::flock(fd, how) == 0 ? 'y' : 'n';
            if (::write(ready[1], &said, 1) != 1) ::_exit(1);
            if (after) after();
            for (;;) ::pause();
        }
        ::close(ready[1]);
        ready_ = ready[0];
        if (waitHere) held();
    }
    ~FolderLockHolder() { release(); }
    FolderLockHolder(const FolderLockHolder&) = delete;
    FolderLockHolder& operator=(const FolderLockHolder&) = delete;

    // Whether the child took the lock: waits for it to say, or with now, only looks.
    bool held(bool now = false) {
        pollfd p{ready_, POLLIN, 0};
        if (!held_ && ready_ >= 0 && (!now || ::poll(&p, 1, 0) == 1)) {
            char said = 0;
            held_ = ::read(ready_, &said, 1) == 1 && said == 'y';
            ::close(ready_);
            ready_ = -1;
        }
        return held_;
    }
    void release() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (ready_ >= 0) ::close(ready_);
        ready_ = -1;
    }

private:
    pid_t pid_ = -1;
    int ready_ = -1;
    bool held_ = false;
};

}  // namespace zvtest
