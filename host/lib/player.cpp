/*
 * Turns script commands into engine calls, advancing game time one director step at a time. The
 * command loop hands each command to a dispatcher, which sends input directly or lets time pass
 * through the single-frame routine. The outcome is shared state: once it is no longer Done, the
 * end check refuses further work, so a stopped player given another script runs none of it and
 * returns the earlier outcome. A false result travels up through the nested calls, with the reason
 * already stored.
 */
#include "player.h"

#include <algorithm>
#include <cmath>

#include "dump.h"
#include "snapshots.h"
#include "eng/engine.h"
#include "names.h"

namespace zvhost {

namespace {

eng::KeyCode keyCode(Key k) {
    switch (k) {
        case Key::Back: return eng::KeyCode::Back;
        case Key::Menu: return eng::KeyCode::Menu;
        case Key::Escape: return eng::KeyCode::Escape;
        case Key::Enter: return eng::KeyCode::Enter;
        case Key::Space: return eng::KeyCode::Space;
        case Key::Other: return eng::KeyCode::Other;
    }
    return eng::KeyCode::Other;
}

std::string where(const Script& s, const Command& c) { return s.file + ":" + std::to_string(c.line) + ": "; }

}  // namespace

// Rounds up to whole frames: 0.5 s gives 30, 0.51 s (30.6) gives 31. The small subtraction keeps a
// product a hair above a whole number from costing an extra frame. The negated test also sends NaN
// to 0, and a tiny positive time still gets one frame.
int framesFor(double seconds) {
    if (!(seconds > 0)) return 0;
    double f = std::ceil(seconds * 60 - 1e-9);
    return f < 1 ? 1 : static_cast<int>(f);
}

// Tests the stored outcome first, so a failure already recorded is not overwritten by GameEnded.
bool Player::checkEnded() {
    if (stopped()) return false;
    if (eng::director().hasEnded()) {
        fail(Outcome::GameEnded, "the game ended");
        return false;
    }
    return true;
}

bool Player::frame() {
    if (!checkEnded()) return false;
    auto& d = eng::director();
    // Checked before stepping, so no frame starts at the bound; the tolerance counts a clock just
    // short of it as having arrived.
    if (d.seconds() >= maxSeconds_ - 1e-9) {
        fail(Outcome::TimeUp, "game time reached the bound of the run");
        return false;
    }
    d.step();
    rec_.pollScene();
    if (onFrame) {
        std::string why;
        if (!onFrame(why)) {
            fail(Outcome::Error, why);
            return false;
        }
    }
    // The step itself may have ended the game, so callers learn of it in the same frame.
    return checkEnded();
}

bool Player::frames(int n) {
    for (int i = 0; i < n; ++i)
        if (!frame()) return false;
    return true;
}

bool Player::waitSeconds(double s) { return frames(framesFor(s)); }

// Does not test for the end of the game; the script commands do that after calling it. Any phase
// other than 0 or 1 ends the touch.
void Player::touch(int phase, int finger, float x, float y) {
    auto& d = eng::director();
    eng::Vec2 px = d.designToView({x, y});
    switch (phase) {
        case 0: d.touchBegan(finger, px); break;
        case 1: d.touchMoved(finger, px); break;
        default: d.touchEnded(finger, px); break;
    }
    rec_.pollScene();
}

bool Player::execute(const Script& s, const Command& c) {
    auto& d = eng::director();
    switch (c.op) {
        case Op::Wait:
            return waitSeconds(c.seconds);
        case Op::Tap:
            touch(0, c.finger, c.x, c.y);
            touch(2, c.finger, c.x, c.y);
            return checkEnded();
        case Op::Down:
        case Op::Move:
        case Op::Up:
            touch(c.op == Op::Down ? 0 : c.op == Op::Move ? 1 : 2, c.finger, c.x, c.y);
            return checkEnded();
        case Op::Drag: {
            // At least one frame, so a drag of zero seconds still sends a move to its end point.
            // Three frames from x 100 to 400 give moves at 200, 300 and 400, each after its frame.
            int n = std::max(1, framesFor(c.seconds));
            touch(0, c.finger, c.x, c.y);
            for (int i = 1; i <= n; ++i) {
                if (!frame()) return false;
                float t = static_cast<float>(i) / static_cast<float>(n);
                touch(1, c.finger, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t);
                if (!checkEnded()) return false;
            }
            touch(2, c.finger, c.x2, c.y2);
            return checkEnded();
        }
        // Sends moves only, so the script must put the finger down and lift it itself. With x 300,
        // dx 20 and count 3 the moves go to 320, 280, 320, with a frame between neighbours but
        // none before the first.
        case Op::Rub:
            for (int i = 0; i < c.count; ++i) {
                if (i > 0 && !frame()) return false;
                float sign = (i % 2 == 0) ? 1.0f : -1.0f;
                touch(1, c.finger, c.x + c.dx * sign, c.y + c.dy * sign);
                if (!checkEnded()) return false;
            }
            return true;
        case Op::Key:
            d.keyPressed(keyCode(c.key));
            d.keyReleased(keyCode(c.key));
            rec_.pollScene();
            return checkEnded();
        case Op::Background:
        case Op::Foreground:
            if (auto* app = eng::Application::instance()) {
                if (c.op == Op::Background) app->onEnterBackground();
                else app->onEnterForeground();
            }
            return checkEnded();
        case Op::BridgeIconAd:
            eng::jni::DesktopJava::instance().setStringAnswer("isIconLoaded", c.text);
            return true;
        case Op::BridgeBannerHeight:
            eng::jni::DesktopJava::instance().setStringAnswer("bannerHeight", c.text);
            return true;
        case Op::ExpectScene: {
            std::string now = sceneName(d.runningScene());
            if (now != c.text) {
                fail(Outcome::ExpectFailed, where(s, c) + "expect scene " + shown(c.text) + ": the running scene is " +
                                                (now.empty() ? "none" : now));
                return false;
            }
            return true;
        }
        case Op::ExpectPlaying:
        case Op::ExpectNotPlaying: {
            bool playing = eng::audio().isFilePlaying(c.text);
            // One comparison serves both commands: the right side is true for ExpectPlaying and
            // false for ExpectNotPlaying.
            if (playing != (c.op == Op::ExpectPlaying)) {
                fail(Outcome::ExpectFailed, where(s, c) + shown(c.source, 2 * kShownChars) + ": \"" + shown(c.text) + "\" is " +
                                                (playing ? "playing" : "not playing"));
                return false;
            }
            return true;
        }
        case Op::Snapshot:
        case Op::Dump: {
            std::string why;
            const bool written = c.op == Op::Snapshot ? writeSnapshot(c.text, why) : writeSceneDump(c.text, why);
            if (!written) {
                fail(Outcome::Error, where(s, c) + why);
                return false;
            }
            return true;
        }
    }
    return true;
}

Outcome Player::run(const Script& s) {
    for (const Command& c : s.commands) {
        if (!checkEnded()) break;
        if (!execute(s, c)) {
            // The time bound is detected in frame(), which knows no script line, so the message is
            // replaced here with one that does.
            if (outcome_ == Outcome::TimeUp)
                message_ = where(s, c) + "stopped by the game-time bound before this line was done";
            break;
        }
    }
    return outcome_;
}

}  // namespace zvhost
