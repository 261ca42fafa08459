/*
 * Drives the level with synthetic touches and whole frames, reading the view's own fields to
 * decide when to act. PlayUpTo walks kOrder: for each step it waits for the code ReadyCode gives,
 * then lets PlayStep send the touches. All of this goes through v, which Launch sets, so Launch
 * has to succeed first. A failed assertion returns only from the helper it stands in, which is why
 * PlayUpTo asks HasFatalFailure after each call.
 */
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;

// Callers take the history size before an action and pass it here; when nothing has played since,
// the result is empty.
std::vector<std::string> playedSince(size_t from) {
    std::vector<std::string> out;
    const auto& h = eng::audio().history();
    for (size_t i = from; i < h.size(); ++i) out.push_back(h[i].file);
    return out;
}

// Counts over the whole history, with no starting index; each comparison adds 0 or 1.
int timesPlayed(const std::string& file) {
    int n = 0;
    for (const auto& p : eng::audio().history()) n += p.file == file;
    return n;
}

// Play order, not numeric order: 24 comes between 6 and 7, and there is no 8.
const int BoyTest::kOrder[] = {1, 2, 3, 4, 5, 6, 24, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
const int BoyTest::kOrderCount = static_cast<int>(std::size(kOrder));

// LEVEL_NO is set after the fresh launch and before createScene, so the scene is built with it in
// place. v is cleared first so that a pointer from an earlier scene cannot satisfy the final
// assertion.
void BoyTest::Launch(int levelNo, eng::Size frame) {
    zvtest::freshLaunch(frame);
    LEVEL_NO = levelNo;
    scene = zvtest::show(Boy_surgery_View::createScene());
    v = nullptr;
    for (auto* c : scene->children())
        if (auto* b = dynamic_cast<Boy_surgery_View*>(c)) v = b;
    ASSERT_NE(v, nullptr);
}

// Time is counted at 60 frames a second, so 12 s allows 720 checks. The condition is tested before
// each frame, so one that already holds costs no time. The failure text reads v, which must not be
// null.
void BoyTest::WaitFor(const std::function<bool()>& cond, double maxSeconds, const char* what) {
    const int limit = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < limit; ++i) {
        if (cond()) return;
        zvtest::frames(1);
    }
    FAIL() << "not reached: " << what << "; state " << v->ToolState << " cloth " << v->ClothSubStep << " lock "
           << v->TouchLock;
}

// The code alone is not enough: touches are sent only once TouchLock is 0 as well.
void BoyTest::WaitReady(int code, bool cloth, double maxSeconds) {
    WaitFor([&] { return (cloth ? v->ClothSubStep : v->ToolState) == code && v->TouchLock == 0; }, maxSeconds,
            cloth ? "cloth code" : "tool code");
}

// Both points are worked out before the press, so a target given through At is where the node
// stood before the tool was picked up.
void BoyTest::Drag(Vec2 from, Vec2 to, bool lift) {
    zvtest::press(from);
    zvtest::move(to);
    if (lift) zvtest::release(to);
}

// The touch must already be down. Offsets run (-2,-1), (2,0), (-2,1), (2,-1) and so on, so x
// changes by 4 points between moves. Reaching maxMoves is not a failure here; the caller's next
// state check shows it.
int BoyTest::Rub(Vec2 around, int held, int maxMoves) {
    int n = 0;
    while (v->ToolState == held && n < maxMoves) {
        zvtest::move(around + Vec2{(n % 2) ? 2.f : -2.f, (n % 3) - 1.f});
        ++n;
    }
    return n;
}

int BoyTest::ReadyCode(int step) {
    switch (step) {
        case 1: return 1;
        case 2: return 3;
        case 3: return 8;
        case 4: return 12;
        case 5: return 15;
        case 6: return 18;
        case 24: return 100;
        case 7: return -1;
        case 9: return 21;
        case 10: return 24;
        case 11: return 33;
        default:
            // Codes rise by 3 a step: step 13 gives 45 and step 16 gives 54.
            if (step >= 12 && step <= 18) return 42 + 3 * (step - 12);   // 60 is the robot leg's tap
            // Step 19 gives 62 and step 23 gives 74; an unknown step gives 0.
            return step >= 19 && step <= 23 ? 62 + 3 * (step - 19) : 0;
    }
}

// Expects the step's ready code to have been reached already. Steps with several targets wait for
// the code again before each one.
void BoyTest::PlayStep(int step) {
    using zvtest::press;
    using zvtest::release;
    using zvtest::tap;
    switch (step) {
        case 1: tap(At(v->Lamp)); break;
        case 2:
            Drag(At(v->HammerPanel), At(v->HitMarker) + Vec2{20, -150});
            // The drop is taken at once, giving 5; the hammer can be tapped only when 6 is
            // reached.
            ASSERT_EQ(v->ToolState, 5);
            WaitReady(6);
            tap(At(v->Hammer));
            break;
        case 3: tap(At(v->JarBoy)); break;
        case 4:
            // The state returns to 12 between the wires, and tag 10 shows that this wire's drop
            // counted.
            for (int k = 1; k <= 2; ++k) {
                WaitReady(12);
                Drag(At(v->PlierPanel), At(v->HeadWire[k]) - Vec2{30, 40});
                ASSERT_EQ(v->HeadWire[k]->tag(), 10) << k;
            }
            break;
        case 5:
            for (int k = 1; k <= 3; ++k) {
                WaitReady(15);
                Drag(At(v->TweezerPanel), At(v->GlassShard[k]) - Vec2{0, 10});
                ASSERT_EQ(v->GlassShard[k]->tag(), 10) << k;
            }
            break;
        case 6: Drag(At(v->ScissorPanel), At(v->HitMarker)); break;
        case 24: tap({459, 402}); break;
        case 7:
            // Each piece takes one scissor drop and three taps (3 to 4), then one machine drop and
            // three taps (7 to 8). The second piece starts again from code 1.
            for (int piece = 0; piece < 2; ++piece) {
                WaitReady(1, true, 40);
                Drag(At(v->ScissorPanel), {266.24f, 212.63f});
                ASSERT_EQ(v->ClothSubStep, 3);
                for (int pass = 0; pass < 3; ++pass) {
                    WaitReady(3, true, 30);
                    tap(At(v->Scissor));
                    ASSERT_EQ(v->ClothSubStep, 4);
                }
                WaitReady(5, true, 40);
                Drag(At(v->MachinePanel), (piece == 0 ? Vec2{275.46f, 200.35f} : Vec2{257.02f, 314.72f}) - Vec2{0, 10});
                ASSERT_EQ(v->ClothSubStep, 7);
                for (int pass = 0; pass < 3; ++pass) {
                    WaitReady(7, true, 40);
                    tap(At(v->SewingMachine));
                    ASSERT_EQ(v->ClothSubStep, 8);
                }
            }
            break;
        case 9:
            for (int k = 1; k <= 4; ++k) {
                WaitReady(21);
                Drag(At(v->ScrewdriverPanel), At(v->Screw[k]) - Vec2{0, 10});
                ASSERT_EQ(v->Screw[k]->tag(), 10) << k;
            }
            break;
        case 10:
            Drag(At(v->StomachLid), At(v->HitMarker));
            WaitReady(26);
            Drag(At(v->OldCassette), At(v->OldCassetteTray));
            WaitReady(29);
            // The touch stays down through the rubbing, which ends when the state leaves 30; only
            // then is it lifted, away from the work.
            press(At(v->StomachCottonPanel));
            Rub(At(v->StomachBlood) - Vec2{0, 20}, 30, 400);
            release({600, 900});
            ASSERT_EQ(v->ToolState, 31);
            break;
        case 11:
            Drag(At(v->NewCassette), At(v->NewCassetteFitted));
            WaitReady(36);
            Drag(At(v->SolderingPanel), At(v->SpriteSlots[0]) - Vec2{180, -20});
            WaitReady(39);
            Drag(At(v->StomachLid), {395.264862f, 440.611725f});
            break;
        case 12:
            press(At(v->SpriteSlots[2]));
            // Subtracting (-80, 70) aims 80 points right of the hair's position and 70 below it.
            Rub(At(v->OldHair) - Vec2{-80, 70}, 43, 1000);
            release({600, 900});
            break;
        case 13:
            press(At(v->SpriteSlots[4]));
            Rub(At(v->BodyDirt) - Vec2{0, 50}, 46, 1000);
            release({600, 900});
            break;
        case 14:
        // Step 14 drags slot 6 and step 15 slot 8, both to the same place.
        case 15: Drag(At(v->SpriteSlots[step == 14 ? 6 : 8]), At(v->SpriteSlots[10]) - Vec2{0, 50}); break;
        case 16:
            for (eng::Sprite* eye : {v->OldEyeLeft, v->OldEyeRight}) {
                WaitReady(54);
                Drag(At(v->SpriteSlots[12]), At(eye) - Vec2{0, 50});
                ASSERT_EQ(eye->tag(), 10);
            }
            break;
        case 17:
            press(At(v->SpriteSlots[18]));
            Rub({397.8f, 663.5f}, 58, 1000);
            release({600, 900});
            break;
        case 18: tap(At(v->RobotLeg) + Vec2{0, -100}); break;
        case 19: Drag(At(v->SpriteSlots[6]), At(v->SpriteSlots[20]) - Vec2{0, 50}); break;
        case 20: Drag(At(v->SpriteSlots[21]), At(v->SpriteSlots[20]) - Vec2{0, 100}); break;
        case 21: Drag(At(v->SpriteSlots[23]), Vec2{390.144867f, 449.82309f} - Vec2{0, 50}); break;
        case 22: Drag(At(v->SpriteSlots[26]), At(v->SpriteSlots[10]) - Vec2{0, 50}); break;
        case 23: Drag(At(v->SpriteSlots[28]), {390.144867f, 500}); break;
        default: FAIL() << "no step " << step;
    }
    zvtest::frames(1);
}

// The wait comes before the comparison, so the wanted step is ready but not played: PlayUpTo(7)
// plays 1 to 6 and 24, then waits for the close-up. A step not in kOrder plays the whole level.
void BoyTest::PlayUpTo(int step) {
    for (int i = 0; i < kOrderCount; ++i) {
        const int s = kOrder[i];
        const int ready = ReadyCode(s);
        // A negative code means the close-up, which is followed by ClothSubStep instead of
        // ToolState.
        if (ready < 0) WaitReady(1, true, 40);
        else WaitReady(ready, false, 40);
        if (HasFatalFailure()) return;
        if (s == step) return;
        PlayStep(s);
        if (HasFatalFailure()) return;
    }
}
