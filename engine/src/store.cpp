// Settings store: integers by key in "<folder>/settings.tsv", one "key<TAB>value" line each
// under a header line. The file is read the first time a value is needed; a flush rereads it
// under a lock on the folder and writes it back with this store's changes on top.
#include "eng/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "eng/log.h"

namespace eng {

namespace {

constexpr const char* kFileName = "settings.tsv";
constexpr const char* kHeader = "# zelvarine settings 1";

std::string defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zelvarine";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/zelvarine";
    return "zelvarine-data";
}

bool validKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c == '\t' || c == '\n' || c == '\r') return false;
    return true;
}

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A store is a few hundred bytes; anything past this is not one.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

enum class FileState { Absent, Read, Corrupt, Unreadable };

// Reads the settings file without blocking and without following a link: only a regular file
// of at most kMaxFileBytes is read; a FIFO, a device, a link or a huge file is corrupt.
FileState readSettings(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return FileState::Absent;   // ENOTDIR: no folder either
        if (err == ELOOP || err == ENXIO || err == ENODEV || err == EISDIR) {
            why = "not a regular file";
            return FileState::Corrupt;
        }
        why = std::strerror(err);
        return FileState::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return FileState::Corrupt;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return FileState::Unreadable;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxFileBytes) {
            ::close(fd);
            why = "larger than 1 MB";
            return FileState::Corrupt;
        }
    }
    ::close(fd);
    return FileState::Read;
}

// The values of a settings file's text; false with why when it is not one.
bool parseSettings(const std::string& text, std::map<std::string, int>& out, std::string& why) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();   // a file edited on another system
        if (n == 1) {
            if (line != kHeader) {
                why = "no header";
                return false;
            }
            continue;
        }
        if (line.empty()) continue;
        const auto tab = line.find('\t');
        int v = 0;
        if (tab == std::string::npos || tab == 0 || !parseInt(line.substr(tab + 1), v)) {
            why = "line " + std::to_string(n);
            return false;
        }
        out[line.substr(0, tab)] = v;
    }
    if (n == 0) {
        why = "empty file";
        return false;
    }
    return true;
}

// How long a load or a flush waits for another process to let go of the folder's lock before
// it goes on without it: a game stopped in the middle of a flush, one stuck on a slow disk, or
// anyone who can read the folder could otherwise stop this one for ever.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(1);

// An exclusive advisory lock on the store's folder for a read-modify-write, so that two games
// on one folder never lose each other's writes. Without the folder (or where the file system
// has no locks) it holds nothing and the work goes on; when another process holds it past the
// wait (or at once, with once), it is missed and the work goes on without it.
class FolderLock {
public:
    FolderLock(const std::string& folder, bool once)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return;
            if (once || std::chrono::steady_clock::now() >= deadline) {
                missed_ = true;
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);   // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    int fd() const { return fd_; }
    bool held() const { return held_; }
    bool missed() const { return missed_; }

private:
    int fd_;
    bool held_ = false;
    bool missed_ = false;
};

// rename() that never replaces what is at to (EEXIST instead).
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without it: look first, which holds under the folder's lock.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// Moves a corrupt file to the first free name of "<path>.corrupt", "<path>.corrupt.1", ...,
// so that no corrupt file kept before is overwritten; "" (errno set) when it cannot.
std::string moveAside(const std::string& path) {
    constexpr int kMaxKept = 1000;
    for (int n = 0; n < kMaxKept; ++n) {
        std::string aside = path + ".corrupt";
        if (n > 0) aside.append(".").append(std::to_string(n));
        if (renameNoReplace(path, aside) == 0) return aside;
        if (errno != EEXIST) return "";
    }
    return "";
}

// n in its canonical decimal form (no sign, no leading zero), at most max.
bool canonicalNumber(const std::string& s, unsigned long long max, unsigned long long& n) {
    if (s.empty() || s.size() > 10 || s[0] == '0') return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    n = std::stoull(s);
    return n <= max;
}

// The pid in a name createTemporary makes for the settings file: "settings.tsv.tmp.<pid>.<n>".
bool temporaryOf(const std::string& name, pid_t& pid) {
    const std::string prefix = std::string(kFileName) + ".tmp.";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const auto dot = name.find('.', prefix.size());
    unsigned long long p = 0, n = 0;
    if (dot == std::string::npos || !canonicalNumber(name.substr(prefix.size(), dot - prefix.size()), INT_MAX, p) ||
        !canonicalNumber(name.substr(dot + 1), UINT_MAX, n))
        return false;
    pid = static_cast<pid_t>(p);
    return true;
}

// Removes the temporary files of games that died in the middle of a flush. Called under the
// lock: a live game's file (its pid answers, ours included) stays.
void removeDeadTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        pid_t pid = 0;
        if (temporaryOf(e->d_name, pid) && ::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

// A new temporary file next to path, created exclusively (never through a link); -1 when none
// can be made.
int createTemporary(const std::string& path, std::string& tmp) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++counter);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// What is done with a corrupt settings file, said in one notice ending in tail: kept aside, or
// left in place while another process holds the folder's lock, since what sits there by the
// time it would be moved may be a good file that process has just renamed into place. True when
// path no longer holds it.
bool keepCorrupt(const std::string& path, const std::string& why, const FolderLock& lock, const char* tail) {
    if (lock.missed()) {
        notice("store", "settings file %s is corrupt (%s): left in place while its folder is locked%s", path.c_str(),
               why.c_str(), tail);
        return false;
    }
    const std::string aside = moveAside(path);
    if (aside.empty()) {
        notice("store", "settings file %s is corrupt (%s): could not keep it aside (%s)%s", path.c_str(), why.c_str(),
               std::strerror(errno), tail);
        return false;
    }
    notice("store", "settings file %s is corrupt (%s): kept as %s%s", path.c_str(), why.c_str(), aside.c_str(), tail);
    return true;
}

}  // namespace

Store& Store::instance() {
    static Store s;
    return s;
}

void Store::setFolder(const std::string& folder) {
    if (folder != folder_) lockMissed_ = false;
    folder_ = folder;
    load();
}

std::string Store::filePath() const {
    ensureLoaded();
    return folder_ + "/" + kFileName;
}

void Store::ensureLoaded() const {
    if (!loaded_) const_cast<Store*>(this)->load();
}

// After a wait that timed out, later loads and flushes only try, until a try succeeds: a lock
// held for the whole run then costs one wait, not one at every level entry.
void Store::noteLock(bool missed) {
    if (missed && !lockMissed_)
        notice("store", "settings folder %s is locked by another process: reading and writing it without the lock",
               folder_.c_str());
    lockMissed_ = missed;
}

void Store::load() {
    if (folder_.empty()) folder_ = defaultFolder();
    loaded_ = true;
    values_.clear();
    changed_.clear();
    cleared_ = false;
    const std::string path = folder_ + "/" + kFileName;
    // A corrupt file is moved aside while no one writes; without the lock the file is still
    // read whole, since it is only ever replaced by a rename.
    FolderLock lock(folder_, lockMissed_);
    noteLock(lock.missed());
    std::string text, why;
    const FileState state = readSettings(path, text, why);
    if (state == FileState::Absent) return;   // no file yet: an empty store
    if (state == FileState::Unreadable) {
        notice("store", "cannot read the settings file %s (%s): starting empty", path.c_str(), why.c_str());
        return;
    }
    std::map<std::string, int> read;
    if (state == FileState::Read && parseSettings(text, read, why)) {
        values_ = std::move(read);
        return;
    }
    keepCorrupt(path, why, lock, ", starting empty");   // for a look later
}

void Store::setInt(const std::string& key, int value) {
    ensureLoaded();
    if (!validKey(key)) {
        log("store", "ignored a setting with an unusable key");
        return;
    }
    values_[key] = value;
    changed_[key] = value;
    if (observer_.set) observer_.set(key, value);
}

int Store::getInt(const std::string& key, int fallback) const {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Store::has(const std::string& key) const {
    ensureLoaded();
    return values_.count(key) > 0;
}

void Store::clear() {
    ensureLoaded();
    values_.clear();
    changed_.clear();
    cleared_ = true;
}

bool Store::flush() {
    const bool ok = writeFile();
    if (observer_.flushed) observer_.flushed(ok);
    return ok;
}

bool Store::writeFile() {
    ensureLoaded();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string path = folder_ + "/" + kFileName;
    // Without the lock the flush still rereads and merges: only a change another game renames
    // into place between that read and this rename can be lost, and the rename keeps the file whole.
    FolderLock lock(folder_, lockMissed_);
    noteLock(lock.missed());
    if (lock.held()) removeDeadTemporaries(folder_);

    // What another game on this folder wrote since, with this store's own changes on top.
    std::map<std::string, int> merged;
    std::string text, why;
    const FileState state = readSettings(path, text, why);
    if (state == FileState::Unreadable) {
        notice("store", "cannot read the settings file %s (%s): not writing over it", path.c_str(), why.c_str());
        return false;
    }
    if (state != FileState::Absent && !(state == FileState::Read && parseSettings(text, merged, why))) {
        // It turned corrupt since it was read: kept like one met at launch, and what this game
        // knows is written in its place.
        if (!keepCorrupt(path, why, lock, "")) return false;
        merged = values_;
    }
    if (cleared_) merged.clear();
    for (const auto& [k, v] : changed_) merged[k] = v;

    std::string data = std::string(kHeader) + "\n";
    for (const auto& [k, v] : merged) data += k + "\t" + std::to_string(v) + "\n";

    // Write a temporary file of this flush's own, sync it, then rename it over the old one: a
    // crash at any point leaves either the old file or the new one, never half of one.
    std::string tmp;
    const int fd = createTemporary(path, tmp);
    if (fd < 0) {
        notice("store", "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && written) written = false, err = errno;
    if (!written) {
        notice("store", "cannot write %s: %s", tmp.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        notice("store", "cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (lock.fd() >= 0) ::fsync(lock.fd());   // makes the rename itself durable
    values_ = std::move(merged);
    changed_.clear();
    cleared_ = false;
    return true;
}

}  // namespace eng
