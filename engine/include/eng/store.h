#pragma once
// Key-value settings store of integers. It lives in the user's data folder
// ($XDG_DATA_HOME/zelvarine, else ~/.local/share/zelvarine), or a folder the host names.
// flush() takes an advisory lock on the folder, rereads the file, puts this store's changes on
// top, writes a temporary file of its own, syncs it and renames it over the old one: two games
// on one folder keep each other's writes. A lock another process keeps is waited for two
// seconds at most; then the store reads and writes without it (one notice), and until the lock
// is taken again it only tries, without waiting. Under the lock a flush removes the temporary
// files of games that died in the middle of one. Only a regular file of at most 1 MB is read
// (never through a link, never blocking; CR LF line ends read as LF); anything else is
// corrupt: reported in one notice, kept aside as "<file>.corrupt" (then "<file>.corrupt.1",
// ...: none is overwritten), and the store starts empty. Without the lock a corrupt file is
// left where it is, and not written over.
#include <functional>
#include <map>
#include <string>

namespace eng {

class Store {
public:
    static Store& instance();
    void setFolder(const std::string& folder);     // reloads from that folder
    const std::string& folder() const { return folder_; }
    std::string filePath() const;

    void setInt(const std::string& key, int value);
    int getInt(const std::string& key, int fallback = 0) const;
    bool has(const std::string& key) const;
    bool flush();                                  // false when the file cannot be written (a notice)
    void clear();                                  // forget every value (the file stays until the next flush)

    // Hook for the host's trace: told every setInt and every flush with its result.
    struct Observer {
        std::function<void(const std::string& key, int value)> set;
        std::function<void(bool ok)> flushed;
    };
    void setObserver(Observer o) { observer_ = std::move(o); }

private:
    Store() = default;
    void ensureLoaded() const;
    void load();
    bool writeFile();
    void noteLock(bool missed);

    std::string folder_;
    std::map<std::string, int> values_;
    std::map<std::string, int> changed_;           // set since the last load or flush
    bool cleared_ = false;                         // clear() since then: the file's values go too
    bool loaded_ = false;
    bool lockMissed_ = false;                      // the last wait for the folder's lock timed out
    Observer observer_;
};

inline Store& store() { return Store::instance(); }

}  // namespace eng
