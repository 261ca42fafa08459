/*
 * Drives a Dog_View scene through the level by touches and frames, as a player would, and logs the
 * input as script lines. The input helpers both send a touch to the engine and append its line, so
 * live play and script stay in step; playStep is built on them, and playTo and playAll walk
 * kArrivalOrder through it. Control hangs on dog->ToolState: a step first waits for its ready
 * code, then touches, and several steps wait for a code again before their next touch.
 */
#include "dog_fixture.h"

#include <cmath>
#include <cstdio>

#include "app/globals.h"
#include "support/harness.h"

namespace dogtest {

// 24 comes between 13 and 14, so the steps can't be walked by counting up. Arrivals 6, 10, 22, 24
// and 25 have no ready code, and playStep returns from them at once.
const std::vector<int> kArrivalOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 24,
                                        14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26};

namespace {
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
std::string pt(Vec2 p) { return num(p.x) + " " + num(p.y); }
}  // namespace

void DogLevel::SetUp() {
    zvtest::freshLaunch();
    LEVEL_NO = 1;
    open();
}

void DogLevel::TearDown() { eng::director().reset(); }

void DogLevel::open() {
    scene = zvtest::show(Dog_View::createScene());
    // Cleared first, so a scene without a Dog_View trips the ASSERT instead of leaving a pointer
    // into the former scene. A fatal failure here during SetUp keeps the test body from running.
    dog = nullptr;
    for (auto* c : scene->children())
        if (auto* d = dynamic_cast<Dog_View*>(c)) dog = d;
    ASSERT_NE(dog, nullptr);
}

// By what runs, not by the scene's address: a new scene may be made where the old one was.
bool DogLevel::inLevel() const {
    auto* running = eng::director().runningScene();
    if (!running || eng::director().pendingScene()) return false;
    // Children of other types cast to null, so dog is tested too; otherwise a null dog would match
    // one of them. The stored pointer is only compared, not followed.
    for (auto* c : running->children())
        if (dynamic_cast<Dog_View*>(c) == dog && dog) return true;
    return false;
}

void DogLevel::down(Vec2 p, int finger) {
    emit(finger ? "down " + pt(p) + " " + std::to_string(finger) : "down " + pt(p));
    zvtest::press(p, finger);
}

void DogLevel::move(Vec2 p, int finger) {
    emit(finger ? "move " + pt(p) + " " + std::to_string(finger) : "move " + pt(p));
    zvtest::move(p, finger);
}

void DogLevel::up(Vec2 p, int finger) {
    emit(finger ? "up " + pt(p) + " " + std::to_string(finger) : "up " + pt(p));
    zvtest::release(p, finger);
}

void DogLevel::tap(Vec2 p) {
    emit("tap " + pt(p));
    zvtest::tap(p);
}

void DogLevel::rub(Vec2 p, int count) {
    emit("rub " + pt(p) + " 1 0 " + std::to_string(count));
    // Three rubs at x = 100 go to 101, 99 and 101, with a frame before the second and the third
    // and none after the last.
    for (int i = 0; i < count; ++i) {
        if (i > 0) zvtest::frames(1);
        zvtest::move({p.x + (i % 2 == 0 ? 1.f : -1.f), p.y});
    }
}

int DogLevel::rubUntil(Vec2 p, const std::function<bool()>& done, int limit) {
    int n = 0;
    while (n < limit && !done()) {
        if (n > 0) zvtest::frames(1);
        zvtest::move({p.x + (n % 2 == 0 ? 1.f : -1.f), p.y});
        ++n;
    }
    // Written after the loop, since the count is known only then. When done() holds from the
    // start, nothing is sent or logged; reaching the limit ends the loop without a test failure,
    // so a caller that cares must check.
    if (n > 0) emit("rub " + pt(p) + " 1 0 " + std::to_string(n));
    return n;
}

void DogLevel::wait(double seconds) {
    // A part of a frame counts as a whole one: 0.51 s is 30.6 frames and runs 31. Taking off 1e-9
    // keeps a rounding error just above a whole number from adding a frame.
    int n = static_cast<int>(std::ceil(seconds * 60 - 1e-9));
    emit("wait " + num(seconds));
    zvtest::frames(n);
}

void DogLevel::waitUntil(const std::function<bool()>& cond, double limit) {
    int frames = 0;
    const int maxFrames = static_cast<int>(limit * 60);
    while (!cond() && frames < maxFrames) {
        zvtest::frames(1);
        ++frames;
    }
    ASSERT_TRUE(cond()) << "waited " << limit << " s in vain";
    // Round up to the next tenth of a second, so the script's waits are plain numbers.
    int tenths = (frames + 5) / 6;
    // 13 frames become 3 tenths, so 5 more frames run and the script says 0.3; 12 frames are 2
    // tenths already. The extra frames pass after the condition was met, and a condition true at
    // once logs no wait.
    if (tenths * 6 > frames) zvtest::frames(tenths * 6 - frames);
    if (tenths > 0) emit("wait " + num(tenths / 10.0));
}

void DogLevel::waitState(int s, double limit) {
    waitUntil([this, s] { return dog->ToolState == s; }, limit);
}

int DogLevel::readyOf(int arrival) {
    switch (arrival) {
    case 1: return 0;   case 2: return 2;   case 3: return 5;   case 4: return 7;
    case 5: return 9;   case 7: return 11;  case 8: return 13;  case 9: return 15;
    case 11: return 17; case 12: return 20; case 13: return 21; case 14: return 25;
    case 15: return 27; case 16: return 29; case 17: return 32; case 18: return 34;
    case 19: return 36; case 20: return 39; case 21: return 42; case 23: return 45;
    case 26: return 47;
    default: return -1;  // no tool: the arrival only fades or closes
    }
}

const Vec2 kSpotsForTests[9] = {{}, {}, {178, 655}, {289, 586}, {204, 511}, {415, 531}, {220, 391}, {336, 268}, {238, 843}};

void DogLevel::playStep(int arrival) {
    const int ready = readyOf(arrival);
    if (ready < 0) return;
    waitState(ready);
    switch (arrival) {
    case 1:
        down(Spots::cross);
        move({314, 492});
        up({314, 492});
        break;
    case 2: {
        down(Spots::cotton);
        for (int n = 2; n <= 8 && dog->ToolState != Dog_View::ToolDone; ++n) {
            std::string spot = "blood_" + std::to_string(n);
            move(kSpotsForTests[n]);
            // Stays on one spot until its alpha is down to 0 or six hits are counted. The rub also
            // stops when the state leaves 3, which covers a cotton that ends in mid-rub; the new
            // one is brought back to the same spot.
            while (alpha(spot) > 0 && dog->HitCount < 6) {
                rubUntil(kSpotsForTests[n], [&] { return !(alpha(spot) > 0) || dog->ToolState != 3; });
                if (dog->ToolState == Dog_View::ToolDone && dog->HitCount < 6) {
                    // a spent cotton left by itself: take the next one
                    up(kSpotsForTests[n]);
                    waitState(2);
                    down(Spots::cotton);
                    move(kSpotsForTests[n]);
                }
            }
        }
        up(kSpotsForTests[8]);
        break;
    }
    case 3:
        down(Spots::dropper);
        move({193, 751});
        up({193, 751});
        waitState(5);
        down(Spots::dropper);
        move({348, 773});
        up({348, 773});
        break;
    case 4:
        down(Spots::eyeStick);
        move({253, 691});
        // The first eye is judged by HitCount and the second by ToolDone, because the tool is
        // finished only after its last target.
        rubUntil({253, 691}, [&] { return dog->HitCount >= 1; });
        move({408, 713});
        rubUntil({408, 713}, [&] { return dog->ToolState == Dog_View::ToolDone; });
        up({408, 713});
        break;
    case 5: {
        down(Spots::creamStick);
        const Vec2 cuts[] = {{388, 483}, {215, 799}, {160, 592}};
        for (int k = 0; k < 3; ++k) {
            move(cuts[k]);
            rubUntil(cuts[k], [&] { return dog->HitCount >= k + 1; });
        }
        up(cuts[2]);
        break;
    }
    case 7:
        down(Spots::faceScanner);
        move({282, 719});
        up({282, 719});
        break;
    case 8: {
        const Vec2 dabs[] = {{408, 543}, {192, 699}, {348, 695}};
        for (int c = 0; c < 3; ++c) {
            // The first dab's wait for 13 was done at the top of playStep; the later ones wait for
            // the pot to be ready again.
            if (c > 0) waitState(13);
            down(Spots::creamPot);
            move(dabs[c]);
            up(dabs[c]);
        }
        break;
    }
    case 9:
        down(Spots::hand);
        move({273, 715});
        rubUntil({273, 715}, [&] { return dog->ToolState == Dog_View::ToolDone; });
        up({273, 715});
        break;
    case 11:
        down(Spots::eyeBall1);
        move({200, 755});
        up({200, 755});
        waitState(17);
        down(Spots::eyeBall2);
        move({340, 761});
        up({340, 761});
        break;
    case 12:
        tap({748, 425});
        waitState(20);
        tap({585, 436});
        waitState(20);
        tap({427, 388});
        break;
    case 13:
        down(Spots::thumb1);
        move({396, 309});
        up({396, 309});
        waitState(21);
        down(Spots::thumb2);
        move({396, 429});
        up({396, 429});
        break;
    case 14:
        down(Spots::trimmer);
        move({401, 168});
        rubUntil({401, 168}, [&] { return dog->HitCount >= 1; });
        move({286, 299});
        rubUntil({286, 299}, [&] { return dog->ToolState == Dog_View::ToolDone; });
        up({286, 299});
        break;
    case 15:
        down(Spots::tweezer);
        move({400, 336});
        up({400, 336});
        waitState(27);
        down(Spots::tweezer);
        move({294, 452});
        up({294, 452});
        break;
    case 16:
        down(Spots::needle);
        move({330, 266});
        up({330, 266});
        waitState(29);
        down(Spots::needle);
        move({224, 382});
        up({224, 382});
        break;
    case 17:
        down(Spots::coconut);
        move({379, 283});
        up({379, 283});
        break;
    case 18:
        down(Spots::gooseberry);
        move({379, 283});
        up({379, 283});
        break;
    case 19:
        down(Spots::stone);
        move({379, 283});
        up({379, 283});
        break;
    case 20:
        tap({386, 416});
        break;
    case 21:
        down(Spots::mortar);
        move({109, 197});
        up({109, 197});
        break;
    case 23:
        down(Spots::oilStick);
        move({341, 338});
        rubUntil({341, 338}, [&] { return dog->HitCount >= 1; });
        move({226, 469});
        rubUntil({226, 469}, [&] { return dog->ToolState == Dog_View::ToolDone; });
        up({226, 469});
        break;
    case 26:
        down(Spots::scannerHead);
        move({55, 63});
        up({55, 63});
        // The closing tap is held back until the state reaches 49, which the scanner's drop leads
        // to.
        waitState(49);
        tap({385, 20});
        break;
    default:
        break;
    }
}

void DogLevel::playTo(int arrival) {
    for (int a : kArrivalOrder) {
        if (a == arrival) break;
        playStep(a);
        // A failed ASSERT in a helper returns only from that helper, so each step is followed by
        // this check; without it the remaining steps would play on after a wait that timed out.
        if (HasFatalFailure()) return;
    }
    // An arrival without a tool has no state to wait for, so the call then ends right after the
    // step before it.
    if (readyOf(arrival) >= 0) waitState(readyOf(arrival));
}

void DogLevel::playAll() {
    for (int a : kArrivalOrder) {
        playStep(a);
        if (HasFatalFailure()) return;
    }
    waitUntil([] { return common11 == 1; }, 10);
}

}  // namespace dogtest
