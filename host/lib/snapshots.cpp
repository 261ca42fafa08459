/*
 * Writes pictures of the running scene, on request or at intervals of game time.
 * SnapshotClock::afterFrame() compares the director's clock with the next due multiple and uses
 * writeSnapshot() for the file.
 */
#include "snapshots.h"

#include <cstdio>
#include <filesystem>

#include "eng/director.h"
#include "eng/render.h"

namespace zvhost {

bool writeSnapshot(const std::string& path, std::string& why) {
    std::string err;
    if (eng::snapshot(path, &err)) return true;
    why = "cannot write the snapshot " + path + (err.empty() ? "" : " (" + err + ")");
    return false;
}

bool SnapshotClock::afterFrame(std::string& why) {
    // Written this way round so that a NaN interval also turns the clock off, like zero or a
    // negative one.
    if (!(every_ > 0)) return true;
    auto& d = eng::director();
    const double due = every_ * static_cast<double>(next_);
    // The small slack absorbs rounding in the summed frame times.
    if (d.seconds() + 1e-9 < due) return true;
    while (every_ * static_cast<double>(next_) <= d.seconds() + 1e-9) ++next_;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    char name[64];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(d.frameCount()));
    if (!writeSnapshot((std::filesystem::path(dir_) / name).string(), why)) return false;
    ++taken_;
    return true;
}

}  // namespace zvhost
