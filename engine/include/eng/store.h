#pragma once
// Key-value settings store of integers. It lives in the user's data folder
// ($XDG_DATA_HOME/zelvarine, else ~/.local/share/zelvarine), or a folder the host names.
// flush() writes a temporary file, syncs it and renames it over the old one; a corrupt file is
// reported in one log line, kept aside as "<file>.corrupt", and the store starts empty.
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
    bool flush();                                  // false when the file cannot be written (logged)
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
    std::string folder_;
    std::map<std::string, int> values_;
    bool loaded_ = false;
    Observer observer_;
};

inline Store& store() { return Store::instance(); }

}  // namespace eng
