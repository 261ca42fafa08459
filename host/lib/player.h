#pragma once
// Plays input scripts on the running game: frames of 1/60 s, touches in window pixels (the
// script's design points through the director's own conversion), keys, background and
// foreground, the desktop Java side's answers, expectations and scene dumps.
#include <functional>
#include <string>

#include "recorder.h"
#include "script.h"

namespace zvhost {

enum class Outcome {
    Done,            // every command ran
    ExpectFailed,    // an expect did not hold (exit 1)
    GameEnded,       // the game asked to quit (exit 0)
    TimeUp,          // game time reached the bound (--max-seconds)
    Error,           // a command could not be carried out, e.g. a dump file (exit 2)
};

class Player {
public:
    Player(Recorder& rec, double maxSeconds) : rec_(rec), maxSeconds_(maxSeconds) {}

    Outcome run(const Script& s);
    // One frame; false (and the reason in outcome()) when the run has to stop first.
    bool frame();
    bool frames(int n);
    bool waitSeconds(double s);           // as many frames as cover s
    bool stopped() const { return outcome_ != Outcome::Done; }
    Outcome outcome() const { return outcome_; }
    const std::string& message() const { return message_; }   // "file:line: ..." for failures
    void fail(Outcome o, const std::string& msg) { outcome_ = o; message_ = msg; }

    // Called after every frame (--snapshot-every); false with why stops the run as an error.
    std::function<bool(std::string& why)> onFrame;

    // Touch helpers in design points, shared with autoplay.
    void touch(int phase, int finger, float x, float y);   // 0 began, 1 moved, 2 ended

private:
    bool execute(const Script& s, const Command& c);
    bool checkEnded();
    Recorder& rec_;
    double maxSeconds_;
    Outcome outcome_ = Outcome::Done;
    std::string message_;
};

int framesFor(double seconds);            // frames that cover seconds (0 for 0)

}  // namespace zvhost
