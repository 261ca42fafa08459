// Level 3 hints: the gliding hand, the tapping hand, the bouncing arrows, the pulsing rings and
// the table that picks the hint of each tool.
#include "app/design.h"
#include "levels/bride/Bridal_View.h"
#include "levels/common/ring_hint.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// Added to a tool's position in OneWayHand, so the hand starts 50 units to the side of the tool
// and 50 below it and does not cover it.
constexpr Vec2 kHandOffset{50, -50};

// A count of -1 is taken as unsigned: the hint runs until its sprite's actions are stopped.
uint32_t rounds(int count) { return static_cast<uint32_t>(count); }

// What OneWayHand starts beside the gliding hand; each table row names one of these.
enum class Extra { None, SpotRings, Arrow1, InjectionRing };

// One tool's hint. A non-null from wins and fixedFrom is then ignored, so the rows that name a
// sprite leave fixedFrom as {}.
struct HintRow {
    int tool;
    Bridal_View::SpriteOf from;   // glide from this tool's position plus the hand offset
    Vec2 fixedFrom;               // or from this point when from is null
    Vec2 to;
    Extra extra;
};

// The unary plus turns the capture-free lambda into a plain function pointer, which a constant
// table can hold and OneWayHand can test for null. The argument is pasted after "v.", so
// CreamBowl[2] reads v.CreamBowl[2].
#define BV_SPRITE(expr) +[](Bridal_View& v) -> eng::Sprite* { return v.expr; }

// Tool numbers must stay unique: the lookup in OneWayHand keeps the last match, so a repeated
// number would hide the earlier row.
const HintRow kHints[] = {
    {1, nullptr, {265.448f, 21.772f}, {584.624f, 62.277f}, Extra::None},
    {2, BV_SPRITE(ScissorsTool), {}, {385.147f, 638.125f}, Extra::None},
    {3, BV_SPRITE(TweezerTool), {}, {418.801f, 454.310f}, Extra::None},
    {4, BV_SPRITE(NeedleTool), {}, {418.801f, 454.310f}, Extra::None},
    {5, BV_SPRITE(NoseCreamTool), {}, {418.801f, 454.310f}, Extra::None},
    {6, BV_SPRITE(SprayTool), {}, {302.628f, 402.757f}, Extra::SpotRings},
    {7, BV_SPRITE(CottonTool), {}, {302.628f, 402.757f}, Extra::SpotRings},
    {8, BV_SPRITE(PowderScoop), {}, {399.464f, 196.946f}, Extra::None},
    {9, BV_SPRITE(CreamTube), {}, {415.201f, 519.211f}, Extra::None},
    {10, BV_SPRITE(WaterJug), {}, {415.201f, 519.211f}, Extra::None},
    {11, BV_SPRITE(GlycerinTool), {}, {415.201f, 519.211f}, Extra::None},
    {12, BV_SPRITE(MixSpoon), {}, {415.201f, 519.211f}, Extra::None},
    {13, BV_SPRITE(CreamBowl[2]), {}, {384, 512}, Extra::Arrow1},
    {14, BV_SPRITE(SharpenerTool), {}, {384, 512}, Extra::None},
    {15, BV_SPRITE(DrillTool), {}, {384, 512}, Extra::None},
    {16, BV_SPRITE(BloodBottleTool), {}, {137.481f, 726.937f}, Extra::None},
    {17, BV_SPRITE(InjectionTool), {}, {341.057f, 183.376f}, Extra::InjectionRing},
    {18, BV_SPRITE(DressTool), {}, {396.406f, 226.055f}, Extra::None},
    {19, BV_SPRITE(HairTool), {}, {406.19f, 722.591f}, Extra::None},
    {20, BV_SPRITE(LipstickTool), {}, {402.018f, 435.653f}, Extra::None},
    {21, BV_SPRITE(EarringTool), {}, {406.805f, 479.404f}, Extra::None},
    {22, BV_SPRITE(BlushTool), {}, {406.805f, 479.404f}, Extra::None},
    {23, BV_SPRITE(NecklaceTool), {}, {384.899f, 240.039f}, Extra::None},
    {24, BV_SPRITE(EyeLashTool), {}, {319.731f, 596.57f}, Extra::None},
    {25, BV_SPRITE(EyeShadowTool), {}, {319.731f, 596.57f}, Extra::None},
};

}  // namespace

// Each single routine first stops what its own sprite still runs: the sprites only ever run
// hint actions, and an endless hint started again on top of the old one would pile up on
// every early release.

void Bridal_View::OneWayHandMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int count) {
    HintHand->stopAllActions();
    HintHand->setPosition(designToScreen(from));
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(designScale(scale));
    Vec2 a = designToScreen(from), b = designToScreen(to);
    // One round is an instant show, a 1 s glide and a 0.5 s fade, 1.5 s in all. The place(a)
    // inside the round puts the faded hand back at the start; without it the second glide would go
    // from b to b. The closing fade and parking are reached after a finite count.
    HintHand->runAction(act::sequence({
        act::delay(delay),
        act::repeat(act::sequence({act::fadeTo(0, 255), act::moveTo(1.0f, b), act::fadeTo(0.5f, 0), act::place(a)}),
                    rounds(count)),
        act::fadeTo(0, 0),
        act::place(ParkPosition),
    }));
}

// Taps by shrinking and growing the hand: with scale 1 it swings between 0.9 and 1.0, 0.3 s each
// way. The opacity is set to 0 first so that the hand stays unseen through the delay.
void Bridal_View::HandTapEffect(Vec2 position, float delay, float scale, int count, int rotation) {
    HintHand->stopAllActions();
    HintHand->setPosition(designToScreen(position));
    HintHand->setOpacity(0);
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->runAction(act::sequence({
        act::delay(delay),
        act::fadeTo(0, 255),
        act::repeat(act::sequence({act::scaleTo(0.3f, designScale(scale - 0.1f)), act::scaleTo(0.3f, designScale(scale))}),
                    rounds(count)),
    }));
}

void Bridal_View::ArrowIndication(Vec2 position, float delay, float scale, int count, int index) {
    // Only arrows 1 to 15 are accepted; any other index is ignored without a message.
    if (index < 1 || index > 15) return;
    eng::Sprite* arrow = ArrowHand[index];
    arrow->stopAllActions();
    arrow->setOpacity(255);
    arrow->setScale(designScale(scale));
    arrow->setPosition(designToScreen(position));
    // The jump has no displacement, so the arrow bounces 10 units high on the spot. The show is
    // needed because a finished earlier run leaves the sprite hidden.
    arrow->runAction(act::sequence({
        act::delay(delay),
        act::show(),
        act::repeat(act::jumpBy(0.7f, {0, 0}, 10, 1), rounds(count)),
        act::hide(),
        act::place(ParkPosition),
    }));
}

// Accepts rings 1 to 20 and ignores the last argument. The old actions are stopped here before
// pulseRing starts the new pulse.
void Bridal_View::Round1Indi1(Vec2 position, float delay, float scale, int count, int index, int) {
    if (index < 1 || index > 20) return;
    RoundIndicator[index]->stopAllActions();
    pulseRing(RoundIndicator[index], position, delay, scale, count);
}

// Clears the hand and arrow 1 before the lookup, so a tool without a row ends up with neither on
// screen. The endless hints started here run until something parks or stops them.
void Bridal_View::OneWayHand(int tool) {
    park(HintHand);
    park(ArrowHand[1]);
    const HintRow* row = nullptr;
    for (const auto& r : kHints)
        if (r.tool == tool) row = &r;
    if (!row) return;

    switch (row->extra) {
        case Extra::SpotRings:
            // Ring k + 1 goes to wherever marker k stands now, so the four markers have to be
            // placed before this hint is asked for.
            for (int k = 0; k < 4; ++k) Round1Indi1(HitMarker[k]->position(), 0.01f, 1, -1, k + 1, 0);
            break;
        case Extra::Arrow1: ArrowIndication({391.201f, 921.239f}, 0.01f, 1, -1, 1); break;
        case Extra::InjectionRing:
            RoundIndicator[1]->setTexture("injection_indicatorbgv.png");
            Round1Indi1({301.057f, 223.376f}, 0, 1, -1, 1, 0);
            break;
        case Extra::None: break;
    }
    // The tool's position is read once, at the call; the hand does not follow a tool that moves
    // later.
    Vec2 from = row->from ? row->from(*this)->position() + kHandOffset : row->fixedFrom;
    OneWayHandMove(from, row->to, 0, 0, 1, -1);
}
