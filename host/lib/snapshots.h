#pragma once
// Pictures of the running game: a snapshot on request (the script command `snapshot FILE`)
// and one every so many seconds of game time (--snapshot-every SECONDS DIR).
#include <string>

namespace zvhost {

// The running scene at the window's frame size, written as a PNG file.
bool writeSnapshot(const std::string& path, std::string& why);

// Takes a snapshot each time game time reaches the next multiple of the interval, named by
// its frame: DIR/frame-000060.png. The folder is made when missing.
class SnapshotClock {
public:
    SnapshotClock(double everySeconds, std::string dir) : every_(everySeconds), dir_(std::move(dir)) {}
    bool afterFrame(std::string& why);
    int taken() const { return taken_; }

private:
    double every_;
    std::string dir_;
    long next_ = 1;     // the multiple of the interval due next
    int taken_ = 0;
};

}  // namespace zvhost
