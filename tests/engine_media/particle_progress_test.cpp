// Particle effects and progress bars.
#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

// Wraps bare key and value pairs in the XML a particle description needs. The body goes in
// unchecked, so a case can pass a malformed one, such as a last key with no value.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

class Particles : public MediaTest {};

TEST_F(Particles, ReadsItsDescription) {
    const std::string file = writeFile("burst.plist", plist(
        "<key>duration</key><real>0.5</real><key>angle</key><real>45</real>"
        "<key>maxParticles</key><integer>80</integer><key>particleLifespan</key><real>2</real>"
        "<key>startColorRed</key><real>0.25</real><key>startColorAlpha</key><real>0.5</real>"
        "<key>finishColorGreen</key><real>0</real><key>positionType</key><integer>2</integer>"
        "<key>textureFileName</key><string>spark.png</string>"));
    ParticleSystem* p = ParticleSystem::create(file);
    EXPECT_EQ(p->duration(), 0.5f);
    EXPECT_EQ(p->angle(), 45.0f);
    EXPECT_EQ(p->maxParticles(), 80);
    // 80 particles living 2 s each give 80 / 2 = 40 a second, the rate that keeps the effect at
    // its maximum.
    EXPECT_EQ(p->emissionRate(), 40.0f);   // no rate given: the particles over their life
    // Each colour channel is read on its own, and one the file leaves out keeps its default:
    // opaque white at the start, white with alpha 0 at the end. Here only the start's red and
    // alpha and the end's green come from the file.
    EXPECT_EQ(p->startColor(), (Color4F{0.25f, 1, 1, 0.5f}));
    EXPECT_EQ(p->endColor(), (Color4F{1, 0, 1, 0}));
    EXPECT_EQ(p->positionType(), ParticlePositionType::Grouped);
    EXPECT_TRUE(p->isActive());
}

// Effects made again from one file are read once; what one effect changes stays its own, and
// a file written again, replaced by another, broken or removed is read anew.
TEST_F(Particles, AnEffectMadeAgainIsTheSameAndAChangedFileIsReadAnew) {
    const std::string file = writeFile("again.plist", plist("<key>angle</key><real>45</real><key>maxParticles</key><integer>80</integer>"));
    ParticleSystem* first = ParticleSystem::create(file);
    // These changes must stay in the first effect. If they leaked into what is remembered of the
    // file, the second effect would show angle 10 and duration 3 below.
    first->setAngle(10);
    first->setDuration(3);
    first->setStartColor({0, 0, 0, 0});
    ParticleSystem* again = ParticleSystem::create(file);
    EXPECT_EQ(again->angle(), 45.0f);
    EXPECT_EQ(again->maxParticles(), 80);
    // The file names no duration, so this is the default, -1, which means endless.
    EXPECT_EQ(again->duration(), -1.0f);
    EXPECT_EQ(again->startColor(), (Color4F{1, 1, 1, 1}));

    // What the file holds at one step, and what an effect made from it must then show. brokenLine
    // tells whether making one effect logs a complaint.
    struct Step { std::string text; float angle; int maxParticles; bool brokenLine; };
    // The order matters: each step must shed what the one before left behind. Step 1 names no
    // maximum, so 100 must come back instead of step 0's 8, and step 3 must recover after the
    // broken text of step 2, which gives no particles and the default angle 90.
    const std::vector<Step> steps = {
        {plist("<key>angle</key><real>12.5</real><key>maxParticles</key><integer>8</integer>"), 12.5f, 8, false},
        {plist("<key>angle</key><real>99</real>"), 99, 100, false},   // a shorter file, the defaults back
        {"<plist><dict><key>angle</key>", 90, 0, true},               // broken: one line per effect
        {plist("<key>angle</key><real>7</real>"), 7, 100, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // Odd steps replace the file by another one (a new inode), even steps write it again.
        const std::string text = steps[i].text;
        if (i % 2) {
            // The rename puts the finished file over the old name, so the path stays the same
            // while the file behind it changes.
            writeFile("again.next", text);
            std::filesystem::rename(dir / "again.next", file);
        } else {
            writeFile("again.plist", text);
        }
        // The second round meets an unchanged file. It must give the same values, and a broken
        // file must log its line again for the second effect, not just when it is first read.
        for (int k = 0; k < 2; ++k) {
            // The count covers the log since the case began, so only the difference belongs to
            // this effect.
            const int before = logsMentioning("broken particle description");
            ParticleSystem* p = ParticleSystem::create(file);
            EXPECT_EQ(p->angle(), steps[i].angle);
            EXPECT_EQ(p->maxParticles(), steps[i].maxParticles);
            EXPECT_EQ(logsMentioning("broken particle description") - before, steps[i].brokenLine ? 1 : 0);
        }
    }
    // Values remembered from step 3 must not outlive the file: the effect comes out empty, with no
    // particles and no rate.
    std::filesystem::remove(file);
    ParticleSystem* gone = ParticleSystem::create(file);
    EXPECT_EQ(gone->maxParticles(), 0);
    EXPECT_EQ(gone->emissionRate(), 0.0f);
}

TEST_F(Particles, TheGeneratedPackDescriptionLoads) {
    ParticleSystem* p = ParticleSystem::create("okicon.plist");
    // Loading the bundled description must not log a complaint of any kind.
    EXPECT_EQ(logs.size(), 0u);
    EXPECT_EQ(p->duration(), 1.0f);
    EXPECT_EQ(p->maxParticles(), 60);
}

// One frame is 1/60 s, so 0.5 s ends on frame 30: after 29 frames the effect is still active,
// after one more it is not. Ending stops the emission only; the node keeps its parent and its
// mirrored scale.
TEST_F(Particles, EmissionEndsAfterItsDurationButTheEffectStaysInPlace) {
    Sprite* tool = Sprite::create("okicon_holder.png");
    scene->addChild(tool);
    ParticleSystem* p = ParticleSystem::create("okicon.plist");
    tool->addChild(p);
    p->setDuration(0.5f);
    p->setScaleX(-1);
    frames(29);
    EXPECT_TRUE(p->isActive());
    frames(1);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->parent(), tool);
    EXPECT_EQ(p->scaleX(), -1.0f);
    // A stopped effect still runs its actions.
    p->runAction(act::moveBy(0.5f, {100, 0}));
    frames(30);
    EXPECT_EQ(p->position().x, 100.0f);
    // A reset starts the clock from 0 but keeps the duration of 0.5 s, so the effect ends again 30
    // frames later.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->elapsed(), 0.0f);
    frames(30);
    EXPECT_FALSE(p->isActive());
}

TEST_F(Particles, EffectsOfDifferentDurationsEachEndOnTheirOwnFrame) {
    // An effect ends on frame duration * 60, so its last active frame is one less: 0.25 s gives 15
    // - 1 = 14.
    struct Case { float duration; int lastActiveFrame; };
    // The durations are out of order and 0.5 s comes twice, so effects must end independently of
    // the order they were added in, and two may end on the same frame.
    const std::vector<Case> cases = {{0.5f, 29}, {0.25f, 14}, {1.0f, 59}, {0.1f, 5}, {0.5f, 29}, {2.0f / 60, 1}};
    std::vector<ParticleSystem*> effects;
    for (const Case& c : cases) {
        effects.push_back(ParticleSystem::create("okicon.plist"));
        scene->addChild(effects.back());
        effects.back()->setDuration(c.duration);
    }
    // Runs one frame past the end of the longest effect, which stops on frame 60.
    for (int f = 1; f <= 61; ++f) {
        frames(1);
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(effects[i]->isActive(), f <= cases[i].lastActiveFrame) << "effect " << i << ", frame " << f;
    }
    // The clock stands still once an effect has ended. Had it counted frame 61 too, it would read
    // about 1.017.
    EXPECT_NEAR(effects[2]->elapsed(), 1.0f, 1e-6);
}

TEST_F(Particles, EndlessEffectsRunUntilStoppedAndPauseStopsTheirClock) {
    ParticleSystem* p = ParticleSystem::create("okicon.plist");
    scene->addChild(p);
    // A negative duration overrides the file's 1 s; 600 frames are ten times that.
    p->setDuration(-1);
    frames(600);
    EXPECT_TRUE(p->isActive());
    const float before = p->elapsed();
    director().pause();
    frames(60);
    EXPECT_EQ(p->elapsed(), before);
    director().resume();
    frames(60);
    // The clock goes on from where it stood, and the paused second is not made up. The tolerance
    // allows for the rounding of many small float steps.
    EXPECT_NEAR(p->elapsed(), before + 1.0f, 1e-4);
    // Stopping takes effect at once, without waiting for a frame, and an endless effect does not
    // start again by itself.
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    frames(10);
    EXPECT_FALSE(p->isActive());
}

TEST_F(Particles, OutlandishValuesAreKeptInBounds) {
    // Numbers out of range are clamped, while text and nan count as not given and leave the
    // defaults, -1 and 90. The last key has no value at all and must not spoil the entries before
    // it.
    const std::string file = writeFile("wild.plist", plist(
        "<key>maxParticles</key><real>1e30</real><key>positionType</key><real>-1e30</real>"
        "<key>duration</key><string>soon</string><key>angle</key><real>nan</real><key>speed</key>"));
    ParticleSystem* p = ParticleSystem::create(file);
    EXPECT_EQ(p->maxParticles(), 1000000);
    EXPECT_EQ(p->positionType(), ParticlePositionType::Free);
    EXPECT_EQ(p->duration(), -1.0f);
    EXPECT_EQ(p->angle(), 90.0f);
}

// Sizes beyond a quarter of the canvas come down to it, negative ones to 0, and what is not
// a finite number leaves the default; the bundled effects' 20 and 10 stay as they are.
TEST_F(Particles, HugeOrOddSizesAreKeptInBounds) {
    // 3.4e38 still fits a float and is clamped to 256, but 1e39 is beyond the largest float,
    // counts as not finite and leaves the default 20. The tag does not matter: a string holding a
    // number is read as one. 255.5 and 256.5 test both sides of the limit.
    const struct { const char* value; float size; } cases[] = {
        {"<real>1e30</real>", 256},      {"<real>-1e30</real>", 0},     {"<real>3.4e38</real>", 256},
        {"<real>1e39</real>", 20},       {"<real>nan</real>", 20},      {"<real>inf</real>", 20},
        {"<real>-inf</real>", 20},       {"<integer>99999999999</integer>", 256},
        {"<string>1e30</string>", 256},  {"<real>256.5</real>", 256},   {"<real>255.5</real>", 255.5f},
        {"<real>-0.5</real>", 0},        {"<real>20</real>", 20},       {"<real>10</real>", 10},
    };
    // Numbers the files across both loops, so each effect reads a file of its own.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (const char* key : {"startParticleSize", "finishParticleSize"}) {
            const std::string file = writeFile("size" + std::to_string(n++) + ".plist",
                                               plist(std::string("<key>") + key + "</key>" + c.value));
            ParticleSystem* p = ParticleSystem::create(file);
            const bool start = std::string(key) == "startParticleSize";
            EXPECT_EQ(start ? p->startSize() : p->endSize(), c.size) << key;
            EXPECT_EQ(start ? p->endSize() : p->startSize(), 20.0f) << key;   // the other one: its default
        }
    }
    ParticleSystem* bundled = ParticleSystem::create("okicon.plist");
    EXPECT_EQ(bundled->startSize(), 20.0f);
    EXPECT_EQ(bundled->endSize(), 10.0f);
}

TEST_F(Particles, ColoursSetAtRunTimeAndThePredefinedOnes) {
    ParticleSystem* p = ParticleSystem::create("okicon.plist");
    // Byte channels are divided by 255, so 128 becomes 128 / 255, about 0.502, and 255 becomes
    // exactly 1.
    p->setStartColor(toColor4F(Color4B{255, 128, 0, 255}));
    p->setEndColor(Color4F::green());
    p->setAngle(270);
    EXPECT_EQ(p->startColor(), (Color4F{1, 128 / 255.f, 0, 1}));
    EXPECT_EQ(p->endColor(), (Color4F{0, 1, 0, 1}));
    EXPECT_EQ(Color4F::white(), (Color4F{1, 1, 1, 1}));
    EXPECT_EQ(Color4F::red(), (Color4F{1, 0, 0, 1}));
    EXPECT_EQ(p->angle(), 270.0f);
}

// A failed load still returns an effect, so callers can add and use it without a null check.
TEST_F(Particles, MissingOrBrokenFilesGiveAnEmptyEffectAndOneLogLine) {
    const struct { const char* what; std::string file; } cases[] = {
        {"missing", "no_such_effect.plist"},
        {"not xml", writeFile("broken.plist", "<plist><dict><key>duration")},
        {"not a plist", writeFile("other.plist", "<html></html>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each file, so the count below is this file's alone.
        logs.clear();
        ParticleSystem* p = ParticleSystem::create(c.file);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->maxParticles(), 0);
        EXPECT_EQ(logs.size(), 1u);
        scene->addChild(p);
        // Even without particles the clock runs: 0.1 s is over after 6 of the 10 frames.
        p->setDuration(0.1f);
        frames(10);
        EXPECT_FALSE(p->isActive());
    }
}

class Progress : public MediaTest {
protected:
    // Puts a bar over a 200 by 100 image into the scene, so 1% is 2 units across or 1 unit up. An
    // axis with rate 1 shrinks with the percentage, one with rate 0 stays whole, and the midpoint,
    // clamped to 0..1, is the spot the shown part grows from.
    ProgressBar* bar(Vec2 mid, Vec2 rate) {
        assets().addImage("bar_200x100.png", {200, 100});
        ProgressBar* b = ProgressBar::create(Sprite::create("bar_200x100.png"));
        b->setType(ProgressType::Bar);
        b->setMidpoint(mid);
        b->setBarChangeRate(rate);
        scene->addChild(b);
        return b;
    }
};

TEST_F(Progress, BarsRevealFromTheirMidpointAlongTheirRate) {
    // The shown part starts at midpoint * (full - shown) on each axis. Right to left at 25% shows
    // 50 of 200, so x = 1 * (200 - 50) = 150; from the centre at 50%, x = 0.5 * (200 - 100) = 50.
    // The empty bar keeps its height of 100 because its vertical rate is 0.
    const struct { const char* what; Vec2 mid, rate; float pct; Rect shown; } cases[] = {
        {"bottom up, (1, -1) clamps to (1, 0)", {1, -1}, {0, 1}, 50, {0, 0, 200, 50}},
        {"left to right", {0, 1}, {1, 0}, 25, {0, 0, 50, 100}},
        {"right to left", {1, 0}, {1, 0}, 25, {150, 0, 50, 100}},
        {"from the centre", {0.5f, 0.5f}, {1, 0}, 50, {50, 0, 100, 100}},
        {"top down, midpoint above 1 clamps", {0, 7}, {0, 1}, 10, {0, 90, 200, 10}},
        {"empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 100}},
        {"full", {0, 0}, {1, 1}, 100, {0, 0, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressBar* b = bar(c.mid, c.rate);
        b->setPercentage(c.pct);
        const Rect r = b->revealedRect();
        EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-3);
        // The node keeps its full size however little is shown, so layout does not shift as it
        // fills.
        EXPECT_EQ(b->contentSize(), (Size{200, 100}));
    }
}

TEST_F(Progress, PercentageIsClampedAndKeptAsAFloat) {
    ProgressBar* b = bar({0, 0}, {1, 0});
    // NaN fails every comparison, so a plain min and max may let it through; here it has to come
    // out as 0.
    const struct { float in, out; } cases[] = {{-5, 0}, {150, 100}, {std::nanf(""), 0}, {INFINITY, 100}, {42.5f, 42.5f}};
    for (const auto& c : cases) {
        b->setPercentage(c.in);
        EXPECT_EQ(b->percentage(), c.out);
    }
    // The game adds in double and stores back: every step rounds to float, as on the device.
    b->setPercentage(0);
    float expect = 0;
    // 221 steps of 0.41 reach about 90.6, so the clamp at 100 never takes part.
    for (int i = 0; i < 221; ++i) {
        b->setPercentage(static_cast<float>(b->percentage() + 0.41));
        expect = static_cast<float>(static_cast<double>(expect) + 0.41);
    }
    EXPECT_EQ(b->percentage(), expect);
    // Shows that the rounding leaves a trace: a bar that kept a double could not pass both checks.
    EXPECT_NE(static_cast<double>(b->percentage()), 221 * 0.41);
}

TEST_F(Progress, ProgressToFillsOverItsTimeAndStopsWhilePaused) {
    ProgressBar* b = bar({0.5f, 0}, {0, 1});
    b->setPercentage(20);
    b->runAction(act::progressTo(2.0f, 100));
    // Half of the 2 s covers half of the way from 20 to 100: 20 + 40 = 60.
    frames(60);
    EXPECT_FLOAT_EQ(b->percentage(), 60);
    director().pause();
    frames(60);
    EXPECT_FLOAT_EQ(b->percentage(), 60);
    director().resume();
    // 60 + 59 is one frame short of the 120 that 2 s take. The last frame must land on exactly 100
    // and remove the action.
    frames(59);
    EXPECT_LT(b->percentage(), 100);
    frames(1);
    EXPECT_EQ(b->percentage(), 100);
    EXPECT_EQ(b->runningActionCount(), 0);

    b->runAction(act::progressFromTo(1.0f, 100, 0));
    frames(30);
    EXPECT_FLOAT_EQ(b->percentage(), 50);
    frames(30);
    EXPECT_EQ(b->percentage(), 0);
}

TEST_F(Progress, OddInputsDoNotCrash) {
    ProgressBar* none = ProgressBar::create(nullptr);
    scene->addChild(none);
    none->setPercentage(50);
    // Without a sprite there is nothing to reveal, whatever the percentage.
    EXPECT_EQ(none->revealedRect().size, (Size{0, 0}));
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(act::progressTo(0.5f, 100));   // not a bar: nothing to fill
    // The action still takes its 0.5 s, 30 frames, and is then removed from a node it cannot fill.
    frames(40);
    EXPECT_EQ(plain->runningActionCount(), 0);
}

}  // namespace
