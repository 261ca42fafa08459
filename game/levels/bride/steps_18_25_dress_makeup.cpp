// Level 3 tools 18 to 25: the drop tools (dress, hair, lipstick, earrings, blush, necklace,
// eye-lash, eye shadow) and the level end. From tool 19 on the tools stand in the tray
// carousel (its moves are the arrival table in frame.cpp).
#include <vector>

#include "app/design.h"
#include "levels/bride/Bridal_View.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

// The scene's chain after a drop: the burst, then the next arrival and its target.
struct DropChain {
    // The ToolState code that selects the row, such as 182 for tool 18 in the hand.
    int held;
    void (Bridal_View::*drop)();   // the tool's own sequence
    float burstAt;                 // seconds after the drop
    Vec2 burst;
    float burstScale;
    const char* burstFile;
    int next;                      // ready code set at the drop
    float nextAt;                  // seconds after the drop: next arrival (0 for the level end)
    Vec2 nextMarker;
    float nextMarkerScale;
};

// Dropping the dress (182) sets 191 at once, bursts at 1 s when the jump lands, and at 2 s brings
// tool 19 and puts the marker on the hair's target. Brush tools use 2 s and 3 s instead, since
// their strokes last about a second longer. A row's marker serves the tool of the next row.
const DropChain kDropChains[] = {
    {182, &Bridal_View::Dress_Drop, 1, {396.406f, 226.055f}, 1, "ToolEndParticle_5.plist", 191, 2, {389.087f, 773.457f}, 2},
    {192, &Bridal_View::Hair_Drop, 1, {389.087f, 773.457f}, 1, "ToolEndParticle_5.plist", 201, 2, {375.884f, 466.154f}, 2},
    {202, &Bridal_View::Lipstick_Drop, 2, {383.637f, 467.82f}, 1, "ToolEndParticle_5.plist", 211, 3, {384, 530.758f}, 2},
    {212, &Bridal_View::Earring_Drop, 1, {384, 528.182f}, 1, "Gen_Par.plist", 221, 2, {375.884f, 466.154f}, 2},
    {222, &Bridal_View::Blush_Drop, 2, {383.256f, 497.312f}, 1, "ToolEndParticle_5.plist", 231, 3, {384.899f, 240.039f}, 2},
    {232, &Bridal_View::Necklace_Drop, 1, {384.899f, 240.039f}, 0.5f, "Gen_Par.plist", 241, 2, {303.928f, 620.275f}, 2},
    {242, &Bridal_View::EyeLash_Drop, 2, {383.637f, 614.68f}, 1, "ToolEndParticle_5.plist", 251, 3, {303.928f, 620.275f}, 2},
    {252, &Bridal_View::EyeShadow_Drop, 2, {383.637f, 614.68f}, 1, "ToolEndParticle_5.plist", 261, 0, {}, 0},
};

// A brush stroke: a move to a point in the given time.
struct Stroke { Vec2 to; float seconds; };

}  // namespace

// Shared move handler of the eight drop tools. On the first hit it starts the tool's own sequence
// and, beside it, the timed burst and the next arrival. The times in the table must therefore fit
// the lengths of those sequences.
void Bridal_View::DropTool_Move() {
    if (!colliderHits(HitMarker[0])) return;
    const DropChain* chain = nullptr;
    for (const auto& c : kDropChains)
        if (c.held == ToolState) chain = &c;
    // A code without a row leaves the marker in place and changes nothing.
    if (!chain) return;
    // One hit is enough; with the marker gone, later moves cannot start the chain again.
    HitMarker[0]->setPosition({2000, 2000});
    playOnce("open_the_popup.mp3");
    (this->*chain->drop)();
    Vec2 burst = chain->burst;
    float scale = chain->burstScale;
    const char* file = chain->burstFile;
    after(chain->burstAt, [this, burst, scale, file] { ToolCompleteParticle(burst, scale, 0.1f, file); });
    // The last digit of a code is the step and the rest is the tool, so 191 gives 19.
    int tool = chain->next / 10;
    // Zero marks the eye shadow, after which no tool arrives; EyeShadow_Drop brings in the level
    // end itself.
    if (chain->nextAt > 0) {
        Vec2 marker = chain->nextMarker;
        float markerScale = chain->nextMarkerScale;
        after(chain->nextAt, [this, tool, marker, markerScale] {
            ToolCome(tool);
            HitMarker[0]->setPosition(designToScreen(marker));
            HitMarker[0]->setScale(designScale(markerScale));
        });
    }
    // The row has been looked up by the old code, so ToolState may change only now. From here on,
    // lifting the finger is no early release.
    ToolState = chain->next;
}

// By the time the flight home ends, EarlyRelease has already put the ready code back. The division
// gives the same tool for both codes: 221 and 222 are both 22.
void Bridal_View::DropTool_Back() {
    int tool = ToolState / 10;
    OneWayHand(tool);
    if (tool == 22) BlushTool->setTexture("Blush_thumbbgv.png");
}

// --- the tools' own sequences ----------------------------------------------------------------------

void Bridal_View::Dress_Drop() {
    DressTool->runAction(act::sequence({act::jumpTo(1.0f, designToScreen(Vec2{396.406f, 226.055f}), 100, 1), act::hide(),
                                        act::call([this] { DressOverlay->setVisible(true); })}));
}

void Bridal_View::Hair_Drop() {
    HairTool->runAction(act::sequence({act::jumpTo(1.0f, designToScreen(Vec2{389.087f, 773.457f}), 100, 1), act::hide(),
                                       act::call([this] {
                                           HairShadow[1]->setVisible(true);
                                           HairShadow[2]->setVisible(true);
                                       })}));
}

// One stroke to the right, a 0.01 s hop down and one stroke back, 1.01 s in all, while the lip
// colour fades in over 1 s. With the jump and the way home the sequence lasts 3.01 s.
void Bridal_View::Lipstick_Drop() {
    LipstickTool->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{394.786f, 442.625f}), 100, 1),
        act::call([this] {
            LipOverlay->runAction(act::fadeIn(1.0f));
            playOnce("BB_Cream.mp3");
        }),
        act::moveTo(0.5f, designToScreen(Vec2{463.863f, 442.625f})),
        act::moveTo(0.01f, designToScreen(Vec2{461.481f, 425.951f})),
        act::moveTo(0.5f, designToScreen(Vec2{390.022f, 425.951f})),
        act::moveTo(1.0f, ToolHome),
    }));
}

void Bridal_View::Earring_Drop() {
    EarringTool->runAction(act::sequence({act::jumpTo(1.0f, designToScreen(Vec2{385.185f, 528.182f}), 100, 1), act::hide(),
                                          act::call([this] {
                                              // The earring pieces are indexed from 1, so slot 0
                                              // is not touched.
                                              for (int i = 1; i <= 3; ++i) EarringOverlay[i]->setVisible(true);
                                          })}));
}

// Two strokes with a 0.01 s hop from x 405 to x 493 between them, each with its own sound. The
// blush appears only after the second one, at 2.01 s, close to the burst at 2 s.
void Bridal_View::Blush_Drop() {
    BlushTool->runAction(act::sequence({
        act::jumpTo(1.0f, designToScreen(Vec2{339.093f, 507.724f}), 100, 1),
        act::call([this] { playOnce("Paint Brush_SHort.mp3"); }),
        act::moveTo(0.5f, designToScreen(Vec2{405.079f, 507.724f})),
        act::moveTo(0.01f, designToScreen(Vec2{493.06f, 507.724f})),
        act::call([this] { playOnce("Paint Brush_SHort.mp3"); }),
        act::moveTo(0.5f, designToScreen(Vec2{555.754f, 507.724f})),
        act::call([this] { BlushOverlay->runAction(act::fadeIn(0.01f)); }),
        act::moveTo(1.0f, ToolHome),
        act::call([this] { BlushTool->setTexture("Blush_thumbbgv.png"); }),
    }));
}

void Bridal_View::Necklace_Drop() {
    NecklaceTool->runAction(act::sequence({act::jumpTo(1.0f, designToScreen(Vec2{384.899f, 240.039f}), 100, 1), act::hide(),
                                           act::call([this] { NecklaceOverlay->setVisible(true); })}));
}

namespace {

// Builds the common sequence of the two eye brushes: jump, sound, five strokes, overlay, way home
// and, if a picture is given, a change of texture. The array reference fixes the number of strokes
// at compile time. The sprites and the picture name are kept as plain pointers and must still
// exist when the steps run.
eng::Action* brushSequence(eng::Sprite* brush, Vec2 jumpTo, const Stroke (&strokes)[5],
                           eng::Sprite* overlay, eng::Vec2 home, const char* thumbAtEnd) {
    std::vector<eng::Action*> steps;
    steps.push_back(act::jumpTo(1.0f, designToScreen(jumpTo), 100, 1));
    // A free function cannot use the view's playOnce, so the sound goes straight to the audio
    // engine.
    steps.push_back(act::call([] { eng::audio().play("BB_Cream.mp3", false, 1.0f); }));
    for (const auto& s : strokes) steps.push_back(act::moveTo(s.seconds, designToScreen(s.to)));
    steps.push_back(act::call([overlay] { overlay->runAction(act::fadeIn(0.01f)); }));
    steps.push_back(act::moveTo(1.0f, home));
    if (thumbAtEnd) steps.push_back(act::call([brush, thumbAtEnd] { brush->setTexture(thumbAtEnd); }));
    return act::sequence(steps);
}

constexpr Stroke kEyeLashStrokes[5] = {
    {{300.241f, 565.317f}, 0.25f}, {{340.577f, 540.219f}, 0.25f}, {{423.939f, 541.115f}, 0.01f},
    {{463.379f, 564.42f}, 0.25f}, {{502.819f, 549.182f}, 0.25f},
};
constexpr Stroke kEyeShadowStrokes[5] = {
    {{334.679f, 554.555f}, 0.25f}, {{379.236f, 528.226f}, 0.25f}, {{452.148f, 530.251f}, 0.01f},
    {{500.756f, 556.58f}, 0.25f}, {{541.263f, 532.276f}, 0.25f},
};

}  // namespace

// Passes no picture, so the brush keeps the one it has after flying home.
void Bridal_View::EyeLash_Drop() {
    EyeLashTool->runAction(
        brushSequence(EyeLashTool, {266.179f, 549.182f}, kEyeLashStrokes, EyeLashOverlay, ToolHome, nullptr));
}

void Bridal_View::EyeShadow_Drop() {
    EyeShadowTool->runAction(brushSequence(EyeShadowTool, {294.172f, 540.378f}, kEyeShadowStrokes, EyeShadowOverlay,
                                           ToolHome, "eye_shadow_thumbbgv.png"));
    // The level end: the brush leaves while it is still on its last 0.01 s home, then the finale.
    after(3.0f, [this] {
        EyeShadowTool->runAction(act::easeBackInOut(act::moveBy(1.0f, {-1000, 0})));
        playOnce("MacroTool_Come.mp3");
    });
    // One second after the brush starts to leave, which is when its slide ends.
    after(4.0f, [this] { ViewEndParticle(0); });
}
