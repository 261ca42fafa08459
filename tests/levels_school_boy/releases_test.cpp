// Early releases of every held code as one table: the code steps back, "ToolsBack.mp3" plays,
// the held sprites fly home in 0.5 s (hidden or not as the row says), the tray sprite shows
// again, the step's loop is stopped, and the ReturnToTray hint runs with the gate open.
#include <functional>

#include "levels_school_boy/school_boy_fixture.h"

using eng::Vec2;
using zvtest::frames;
using V = School_Boy_View;
using NodeOf = std::function<eng::Sprite*(V&)>;

namespace {

// The offset is added to the point the tool was picked from, and hidden is the opposite of the
// visibility expected after landing. For example, {0, -8} expects XrayLensBack 8 points below
// where XrayPanel lay.
struct Flown { NodeOf node; Vec2 offset; bool hidden; };
// The sprites are given as functions of the view, not as pointers, because the test launches a new
// scene for every row and a pointer taken earlier would belong to an old one.
struct ReleaseCase {
    int waiting;
    NodeOf picked;                 // where the finger goes down
    std::vector<Flown> flown;
    NodeOf tray;                   // shown again after 0.5 s, or null
    Vec2 hintFrom;                 // where the ReturnToTray hint starts
    const char* loop;              // the step's sound that the release stops, or null
};

// The member is looked up when the lambda runs, on the view passed in; m may also be an indexed
// member such as Wire[1].
#define NODE(m) [](V& s) -> eng::Sprite* { return s.m; }

// A row's tray is null where the picked sprite itself travels and stays visible, as with
// StirSpoon. Codes 26, 49, 52, 53 and 66 have no row because their step is a tap, which leaves
// nothing in the hand to release.
std::vector<ReleaseCase> cases() {
    return {
        {0, NODE(BottleBack), {{NODE(BottleBack), {}, false}, {NODE(BottleFront), {}, false}}, nullptr, {633, 60}, nullptr},
        {2, NODE(SyringeThumb), {{NODE(HeldSyringe), {}, true}}, NODE(SyringeThumb), {284, 60}, nullptr},
        {4, NODE(BottleSyringe), {{NODE(HeldSyringe), {}, true}}, NODE(BottleSyringe), {150, 361}, nullptr},
        {6, NODE(XrayPanel), {{NODE(XrayLensFront), {}, true}, {NODE(XrayLensLine), {}, true}, {NODE(XrayLensBack), {0, -8}, true}},
         NODE(XrayPanel), {633, 60}, "x_ray_scan.mp3"},
        {8, NODE(FirePanel), {{NODE(FireTool), {}, true}}, NODE(FirePanel), {633, 60}, "water_on_fire.mp3"},
        {10, NODE(TweezerThumb), {{NODE(TweezerDown), {}, true}, {NODE(TweezerUp), {}, true}}, NODE(TweezerThumb), {533, 60}, nullptr},
        {12, NODE(WaterGlass), {{NODE(WaterGlass), {}, false}}, NODE(WaterGlassFull), {650, 125}, nullptr},
        {14, NODE(ScoopThumb), {{NODE(Scoop), {}, true}, {NODE(PowderPour), {63, -60}, true}}, NODE(ScoopThumb), {650, 125}, nullptr},
        {16, NODE(SpoonPanel), {{NODE(HeldSpoon), {}, true}}, NODE(SpoonPanel), {650, 125}, nullptr},
        {18, NODE(StirSpoon), {{NODE(StirSpoon), {}, false}}, nullptr, {506, 471}, nullptr},
        {20, NODE(CreamSpoonThumb), {{NODE(CreamSpoon), {}, true}, {NODE(CreamOnSpoon), {74, -58}, true}}, NODE(CreamSpoonThumb),
         {571, 136}, nullptr},
        {22, NODE(MachinePanel), {{NODE(HeldMachine), {}, true}}, NODE(MachinePanel), {599, 70}, nullptr},
        {24, NODE(Wire[1]), {{NODE(Wire[1]), {}, false}}, nullptr, {219, 161}, nullptr},
        {27, NODE(SoapPanel), {{NODE(HeldSoap), {}, true}}, NODE(SoapPanel), {617, 79}, nullptr},
        {29, NODE(SpongePanel), {{NODE(HeldSponge), {}, true}}, NODE(SpongePanel), {297, 65}, nullptr},
        {31, NODE(ShowerPanel), {{NODE(HeldShower), {}, true}}, NODE(ShowerPanel), {481, 69}, "shower.mp3"},
        {33, NODE(SpongePanel), {{NODE(HeldSponge), {}, true}}, NODE(SpongePanel), {481, 69}, nullptr},
        {35, NODE(ShowerPanel), {{NODE(HeldShower), {}, true}}, NODE(ShowerPanel), {481, 69}, "shower.mp3"},
        {37, NODE(EyeBall[1]), {{NODE(EyeBall[1]), {}, false}}, nullptr, {450, 60}, nullptr},
        {39, NODE(WaterGlass), {{NODE(WaterGlass), {}, false}}, NODE(WaterGlassFull), {650, 125}, nullptr},
        {41, NODE(GlycerinPanel), {{NODE(HeldGlycerin), {}, true}}, NODE(GlycerinPanel), {650, 125}, nullptr},
        {43, NODE(CreamPanel), {{NODE(HeldCream), {}, true}}, NODE(CreamPanel), {650, 125}, nullptr},
        {45, NODE(SpoonPanel), {{NODE(HeldSpoon), {}, true}}, NODE(SpoonPanel), {650, 125}, nullptr},
        {47, NODE(PlateStirSpoon), {{NODE(PlateStirSpoon), {}, false}}, nullptr, {425, 333}, nullptr},
        {50, NODE(PlatePanel), {{NODE(PlatePanel), {}, false}, {NODE(PlateLiquidPanel), {}, false}}, nullptr, {478, 89}, nullptr},
        {54, NODE(OvenPlate), {{NODE(OvenPlate), {}, false}, {NODE(OvenLiquid), {}, false}}, nullptr, {355, 366}, nullptr},
        {56, NODE(PasteSpoonPanel), {{NODE(HeldPasteSpoon), {}, true}, {NODE(PasteSpoonTip), {-80, -70}, true}}, NODE(PasteSpoonPanel),
         {533, 91}, nullptr},
        {58, NODE(CutterPanel), {{NODE(HeldCutter), {}, true}}, NODE(CutterPanel), {533, 91}, nullptr},
        {60, NODE(ShaperPanel), {{NODE(HeldShaper), {}, true}}, NODE(ShaperPanel), {533, 91}, nullptr},
        {62, NODE(PenPanel), {{NODE(HeldPen), {}, true}}, NODE(PenPanel), {533, 91}, nullptr},
        {64, NODE(SprayPanel), {{NODE(HeldSpray), {}, true}}, NODE(SprayPanel), {533, 91}, "FaceSpray.mp3"},
    };
}

}  // namespace

// Every row gets its own launch and is played up to its code, so a release cannot affect the row
// after it.
TEST_F(SchoolBoyTest, EarlyReleaseOfEveryHeldCodeSendsItsToolHome) {
    for (const ReleaseCase& c : cases()) {
        SCOPED_TRACE(testing::Message() << "released at code " << c.waiting + 1);
        Launch();
        PlayUpTo(c.waiting);
        if (HasFatalFailure()) return;
        // Read before the press, since the picked sprite can follow the finger afterwards; the
        // landing points are measured from here.
        const Vec2 home = c.picked(*v)->position();
        zvtest::press(home);
        ASSERT_EQ(v->ToolState, c.waiting + 1);
        // Kept now so that the check after the release asks about this very sound, whatever
        // LoopSoundId holds by then.
        const int loopId = v->LoopSoundId;
        if (c.loop) {
            EXPECT_EQ(eng::audio().fileOf(loopId), c.loop);
        }
        zvtest::move({740, 1000});   // a corner where nothing is hit
        ASSERT_EQ(v->ToolState, c.waiting + 1);
        // Taken after the press, so that sounds from the pick and the earlier steps do not count.
        const size_t mark = HistoryMark();
        zvtest::release({740, 1000});
        EXPECT_EQ(v->ToolState, c.waiting);
        EXPECT_TRUE(Played("ToolsBack.mp3", mark));
        if (c.loop) {
            EXPECT_FALSE(eng::audio().isPlaying(loopId));
        }
        // At 60 frames a second 29 frames are about 0.483 s, one frame short of the 0.5 s flight,
        // so the gate must still be closed.
        frames(29);
        EXPECT_EQ(v->TouchLock, 1);
        if (c.tray) {
            EXPECT_FALSE(c.tray(*v)->isVisible());   // the pick hid it
        }
        // Frame 30 completes the 0.5 s: landing, tray sprite, open gate and the start of the hint
        // are expected in this same frame.
        frames(1);
        EXPECT_EQ(v->TouchLock, 0);
        EXPECT_AT(v->HintHand, c.hintFrom.x, c.hintFrom.y, 1e-3);
        for (const Flown& f : c.flown) {
            EXPECT_AT(f.node(*v), home.x + f.offset.x, home.y + f.offset.y, 1e-3);
            EXPECT_EQ(f.node(*v)->isVisible(), !f.hidden);
        }
        if (c.tray) {
            EXPECT_TRUE(c.tray(*v)->isVisible());
        }
        // The next pick works again from the tray.
        zvtest::press(home);
        EXPECT_EQ(v->ToolState, c.waiting + 1);
        zvtest::release(home);
    }
}

// The drop is decided by the move onto the target, not by lifting the finger, and the release that
// follows must not be taken for an early one.
TEST_F(SchoolBoyTest, AReleaseAfterADropDoesNothing) {
    PlayUpTo(2);
    // With lift false the finger stays down: the press takes the code from 2 to 3 and the move
    // onto the spot takes it to 4.
    Drag(v->SyringeThumb, v->BottleSpot->position(), false);
    ASSERT_EQ(v->ToolState, 4);
    const size_t mark = HistoryMark();
    zvtest::release(v->BottleSpot->position());
    EXPECT_EQ(v->ToolState, 4);
    // Still closed: the release must not open the gate before the level is ready at 4.
    EXPECT_EQ(v->TouchLock, 1);
    EXPECT_FALSE(Played("ToolsBack.mp3", mark));
}
