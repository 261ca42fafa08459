// Settings store: integers by key in "<folder>/settings.tsv", one "key<TAB>value" line each
// under a header line. The file is read the first time a value is needed.
#include "eng/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace

Store& Store::instance() {
    static Store s;
    return s;
}

void Store::setFolder(const std::string& folder) {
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

void Store::load() {
    if (folder_.empty()) folder_ = defaultFolder();
    loaded_ = true;
    values_.clear();
    const std::string path = folder_ + "/" + kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;   // no file yet: an empty store
    std::ostringstream text;
    text << in.rdbuf();
    in.close();

    std::map<std::string, int> read;
    std::istringstream lines(text.str());
    std::string line;
    int n = 0;
    bool ok = true;
    std::string why;
    while (std::getline(lines, line)) {
        ++n;
        if (n == 1) {
            if (line != kHeader) ok = false, why = "no header";
            if (!ok) break;
            continue;
        }
        if (line.empty()) continue;
        const auto tab = line.find('\t');
        int v = 0;
        if (tab == std::string::npos || tab == 0 || !parseInt(line.substr(tab + 1), v)) {
            ok = false;
            why = "line " + std::to_string(n);
            break;
        }
        read[line.substr(0, tab)] = v;
    }
    if (n == 0) ok = false, why = "empty file";
    if (ok) {
        values_ = std::move(read);
        return;
    }
    // Keep the broken file for a look later; start empty.
    const std::string aside = path + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    log("store", "settings file %s is corrupt (%s): kept as %s, starting empty", path.c_str(), why.c_str(),
        ec ? "(could not move it)" : aside.c_str());
}

void Store::setInt(const std::string& key, int value) {
    ensureLoaded();
    if (!validKey(key)) {
        log("store", "ignored a setting with an unusable key");
        return;
    }
    values_[key] = value;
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
    const std::string tmp = path + ".tmp";
    std::string data = std::string(kHeader) + "\n";
    for (const auto& [k, v] : values_) data += k + "\t" + std::to_string(v) + "\n";

    // Write a temporary file, sync it, then rename it over the old one: a crash at any point
    // leaves either the old file or the new one, never half of one.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("store", "cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!written) {
        log("store", "cannot write %s: %s", tmp.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("store", "cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace eng
