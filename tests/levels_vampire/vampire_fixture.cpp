/*
 * Drives level 7 the way a player would, for tests that begin at any of its stages. Launch builds
 * the scene and finds the level's layer, whose ToolState and TouchLock the other helpers read as
 * the sign of progress. PlayUpTo then alternates between WaitReady, which steps frames until a
 * stage accepts its touch, and PlayStage, which sends that stage's touches through DragTo and
 * RubUntil. PlayTimeline takes over after a stage's last touch and checks the layer at given
 * seconds. A touch sent before its ready code is reached would break the chain, so each stage
 * waits first.
 */
#include "levels_vampire/vampire_fixture.h"

using eng::Vec2;
using V = Vampire_Ghost_View;

// The pointer v is cleared before the search, so a second launch within one test cannot keep the
// layer of the earlier scene when none is found.
void VampireTest::Launch(uint64_t seed, eng::Size frame) {
    zvtest::freshLaunch(frame, seed);
    LEVEL_NO = 7;
    scene = zvtest::show(V::createScene());
    v = nullptr;
    for (auto* c : scene->children())
        if (auto* l = dynamic_cast<V*>(c)) v = l;
    ASSERT_NE(v, nullptr);
}

// Gives -1 for a stage that has no arrival entry.
int VampireTest::ReadyCode(int stage) {
    const auto* a = V::arrivalOf(stage);
    return a ? a->ready : -1;
}

// The pick entry holds a pointer to member, so the lookup is independent of the scene and the node
// comes from the current layer v.
eng::Sprite* VampireTest::PickNode(int stage) const {
    const V::Pick* p = V::pickByReady(ReadyCode(stage));
    return p ? v->*p->node : nullptr;
}

// Being still means the same position on two checks in a row. The starting value of last lies far
// off the canvas, so a node needs at least one stepped frame to pass. With no pick node only the
// state and the lock count. At the default 15 seconds the loop makes 900 checks. FAIL leaves only
// this method, which is why callers look at HasFatalFailure.
void VampireTest::WaitReady(int code, double maxSeconds) {
    const V::Pick* pick = V::pickByReady(code);
    eng::Sprite* node = pick ? v->*pick->node : nullptr;
    Vec2 last{-1e9f, -1e9f};
    for (int i = 0, limit = static_cast<int>(maxSeconds * 60); i < limit; ++i) {
        Vec2 at = node ? node->position() : Vec2{};
        bool still = !node || (at == last && at.x >= 0 && at.x <= 768 && at.y >= 0 && at.y <= 1024);
        if (v->ToolState == code && v->TouchLock == 0 && still) return;
        last = at;
        zvtest::frames(1);
    }
    FAIL() << "code " << code << " not ready; state " << v->ToolState << " lock " << v->TouchLock;
}

void VampireTest::DragTo(eng::Node* from, Vec2 to, bool lift) {
    zvtest::press(from->position());
    zvtest::move(to);
    if (lift) zvtest::release(to);
}

// The sign alternates with n, giving x - 1, x + 1, x - 1, so successive moves always differ in
// position. A result equal to max can mean that the state never left held.
int VampireTest::RubUntil(Vec2 at, int held, int max) {
    int n = 0;
    while (v->ToolState == held && n < max) {
        zvtest::move(at + Vec2{(n % 2) ? 1.f : -1.f, 0});
        ++n;
    }
    return n;
}

std::vector<std::string> VampireTest::PlayedFiles() {
    std::vector<std::string> out;
    for (const auto& p : eng::audio().history()) out.push_back(p.file);
    return out;
}

int VampireTest::CountPlayed(const std::string& file) {
    int n = 0;
    for (const auto& p : eng::audio().history()) n += p.file == file;
    return n;
}

void VampireTest::PlayStage(int stage) {
    // Rubbing tools work through a probe 210 units above the finger (200 for the spray).
    auto finger = [](Vec2 target, float up = 210) { return target + Vec2{20, -up}; };
    // Targets are read from index 1 to count. The code before held is the tool's ready code: stage
    // 9 passes 15, so each of its five targets waits for 14, presses, and rubs until 15 is left.
    auto rubEach = [&](eng::Sprite* tool, eng::Sprite** targets, int count, int held) {
        for (int k = 1; k <= count; ++k) {
            WaitReady(held - 1);
            if (::testing::Test::HasFatalFailure()) return;
            zvtest::press(tool->position());
            RubUntil(finger(targets[k]->position()), held, 400);
            zvtest::release(finger(targets[k]->position()));
        }
    };
    switch (stage) {
        case 2: DragTo(v->HammerThumb, {356, 347}); break;
        case 3: zvtest::tap({384, 512}); break;
        case 4: DragTo(v->CrossThumb, {371, 487}); break;
        case 5: DragTo(v->InjectionThumb, {589, 507}); break;
        case 6:
            DragTo(v->EyeDropper, v->EyeBox[1]->position());
            WaitReady(8);
            DragTo(v->EyeDropper, v->EyeBox[2]->position());
            break;
        case 7: DragTo(v->HairGelThumb, {389, 837}); break;
        case 8: DragTo(v->CombThumb, {389, 837}); break;
        case 9: rubEach(v->Handpiece, v->CavitySprites, 5, 15); break;
        case 10:
            zvtest::press(v->Toothbrush->position());
            // The finger goes to (430, 302) here, which puts the probe at height 512.
            RubUntil(finger({410, 512}), 17, 400);
            zvtest::release({600, 300});
            break;
        case 11:
            zvtest::press(v->WaterSpray->position());
            RubUntil(finger({410, 512}, 200), 19, 400);
            zvtest::release({600, 300});
            break;
        case 12: rubEach(v->ToothCutter, v->CutFangSprites, 4, 21); break;
        case 13: rubEach(v->ToothShaper, v->ShapedFangSprites, 4, 23); break;
        case 14: DragTo(v->CameraThumb, {377, 500}); break;
        case 15: case 16: zvtest::tap({373, 67}); break;
        case 17:
            DragTo(v->Scalpel, v->RightEarBox->position());
            WaitReady(28);
            DragTo(v->Scalpel, v->LeftEarBox->position());
            break;
        case 18:
            // The cotton is rubbed at the ear's own position, without the probe offset, and code
            // 30 must come back before each ear.
            for (eng::Sprite* ear : {v->RightEarBox, v->LeftEarBox}) {
                WaitReady(30);
                if (::testing::Test::HasFatalFailure()) return;
                zvtest::press(v->Cotton->position());
                RubUntil(ear->position(), 31, 400);
                zvtest::release(ear->position());
            }
            break;
        case 19: DragTo(v->TPowderJar, {430, 400}); break;
        case 20: DragTo(v->VPowderJar, {430, 400}); break;
        case 21: DragTo(v->OilThumb, {430, 400}); break;
        case 22:
            zvtest::press(v->SpoonThumb->position());
            RubUntil({591, 389}, 39, 400);
            zvtest::release({591, 389});
            break;
        case 23: DragTo(v->MixBowl, {450, 373}); break;
        case 24: DragTo(v->EmptySyringe, {636, 251}); break;
        case 25: DragTo(v->BottleSyringe, {458, 525}); break;
        default: FAIL() << "no stage " << stage;
    }
}

// PlayUpTo(4) plays stages 2 and 3 and then waits for 4; PlayUpTo(2) only waits.
void VampireTest::PlayUpTo(int stage) {
    for (int s = 2; s < stage; ++s) {
        WaitReady(ReadyCode(s));
        if (::testing::Test::HasFatalFailure()) return;
        PlayStage(s);
        if (::testing::Test::HasFatalFailure()) return;
    }
    WaitReady(ReadyCode(stage));
}

void VampireTest::PlayTimeline(const std::vector<Moment>& moments) {
    int done = 0;
    for (const Moment& m : moments) {
        // Each target is counted from the start and rounded, so rounding errors don't add up: 0.5
        // s is frame 30 and 1.27 s is frame 76, a step of 46. Moments must be in rising order, or
        // the step would be negative.
        const int target = static_cast<int>(m.at * 60 + 0.5);
        zvtest::frames(target - done);
        done = target;
        SCOPED_TRACE(std::string(m.what) + " at " + std::to_string(m.at) + " s");
        m.check(*v);
    }
}
