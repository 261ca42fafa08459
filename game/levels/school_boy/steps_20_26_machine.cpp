// Level 5 codes 20 to 26: a spoonful of cream rubbed onto two spots, then the temperature
// machine set onto the face, its three wires plugged into their sockets and its button tapped.
#include <cstdio>

#include "app/design.h"
#include "levels/school_boy/School_Boy_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

namespace {
bool boxesMeet(eng::Node* a, eng::Node* b) { return a->boundingBox().intersects(b->boundingBox()); }
// Both CreamPick and CreamMove place the cream with this offset and finishTool gets it too, so
// spoon and cream stay together as one tool.
constexpr Vec2 kCreamOffset{74, -58};
}  // namespace

// --- code 20 / 21: the cream spots ---------------------------------------------------------------

bool V::CreamPick() {
    if (!CreamSpoonThumb->boundingBox().contains(TouchPoint)) return false;
    pickUp(21, CreamSpoonThumb);
    CreamSpoonThumb->setVisible(false);
    CreamSpoon->setPosition(ToolHome);
    CreamOnSpoon->setPosition(ToolHome + kCreamOffset);
    CreamSpoon->setVisible(true);
    CreamOnSpoon->setVisible(true);
    panelShown();
    return true;
}

// A move counts once for each spot the cream overlaps, so covering both adds 0.2 to the bar. A
// spot's slot gains 0.002 a hit and passes 0.99 after about 496 hits. The bar needs about 990 hits
// from empty, which is roughly both spots together.
void V::CreamMove() {
    CreamSpoon->setPosition(TouchPoint);
    CreamOnSpoon->setPosition(TouchPoint + kCreamOffset);
    char slot[32];
    for (int k = 1; k <= 2; ++k) {
        if (!boxesMeet(CreamOnSpoon, CreamSpot[k])) continue;
        gatedSound("butter_apply.mp3", 1.15f);
        std::snprintf(slot, sizeof slot, "10.cream_paste_%d", k);
        if (static_cast<double>(ZombieSkeleton->findSlot(slot)->color.a) <= 0.99) addSlot(ZombieSkeleton, slot, 0.002);
        RubProgress->setPercentage(RubProgress->percentage() + 0.1f);
        if (RubProgress->percentage() <= 99) continue;
        ToolState = 22;
        stopGate();
        stopLoop();
        RubProgress->setPercentage(100);
        // The bar can also be filled by rubbing one spot alone, so both slots are set to full here
        // whatever alpha they had reached.
        setSlot(ZombieSkeleton, "10.cream_paste_1", 1);
        setSlot(ZombieSkeleton, "10.cream_paste_2", 1);
        finishTool({{CreamSpoon, {}}, {CreamOnSpoon, kCreamOffset}}, CreamSpoonThumb, CreamSpot[1]->position(), 7, 9);
        return;   // a move over both spots ends the step once
    }
}

// --- code 22 / 23: the machine -------------------------------------------------------------------

bool V::MachinePick() {
    if (!MachinePanel->boundingBox().contains(TouchPoint)) return false;
    pickUp(23, MachinePanel);
    MachinePanel->setVisible(false);
    HeldMachine->setPosition(ToolHome);
    HeldMachine->setVisible(true);
    return true;
}

// First contact with the machine's place on the face is enough. The code moves to 24 at once, but
// TouchLock is cleared only at the end of the chain below.
void V::MachineMove() {
    HeldMachine->setPosition(TouchPoint);
    FingerCollider->setPosition(TouchPoint);
    if (!boxesMeet(FingerCollider, Machine)) return;
    ToolState = 24;
    Intersects_Sound();
    MachinePanel->setPosition(designToScreen(ParkPosition));
    // The hide comes before the move to the park position, so that flight is not seen.
    HeldMachine->runAction(act::sequence({jump(Machine->position(), 25), act::hide(), act::moveTo(0.1f, designToScreen(ParkPosition))}));
    for (eng::Sprite* s : {Machine, MachineButton, Wire[1], Wire[2], Wire[3]}) s->runAction(showAfter(0.5f));
    // The waits add up: ToolEnd comes at 0.6 s, the hint and the free lock at 1.2 s, well after
    // the sprites shown at 0.5 s.
    layerChain({later(0.6f, [this] { ToolEnd(Machine->position()); }), later(0.6f, [this] {
                    OneWayHand(10);
                    TouchLock = 0;
                })});
}

// --- code 24 / 25: the wires ---------------------------------------------------------------------

bool V::WirePick() {
    for (int i = 1; i <= 3; ++i) {
        // An opacity of 255 marks a wire still to be plugged. WireMove lowers it to 254, which
        // looks the same but makes this loop pass the wire over.
        if (!Wire[i]->boundingBox().contains(TouchPoint) || Wire[i]->opacity() != 255) continue;
        pickUp(25, Wire[i]);
        Wire[i]->setGlobalZ(1.0f);
        // WireMove and ReturnWire find the held wire through this index, and it also names the one
        // socket that accepts it.
        SelectedIndex = i;
        ToolTray->setGlobalZ(2.0f);   // the tray now draws over the held wire
        return true;
    }
    return false;
}

// Wire 2 fits only socket 2, and so on: the index of the held wire picks the socket, unlike the
// eyeballs, which go into either.
void V::WireMove() {
    eng::Sprite* wire = Wire[SelectedIndex];
    wire->setPosition(TouchPoint);
    // A touch at y 400 holds the wire at 290. The collider below is placed from the touch itself,
    // so this limit does not shorten its reach.
    if (wire->position().y > 291) wire->setPositionY(290);
    FingerCollider->setPosition(TouchPoint + Vec2{-20, 325});   // the plug end of the wire
    eng::Sprite* socket = SocketMarker[SelectedIndex];
    if (!boxesMeet(FingerCollider, socket) || socket->opacity() != 255) return;
    ToolState = 26;
    Intersects_Sound();
    // Wire and socket are both marked as used with 254, one for the test in WirePick and one for
    // the test above.
    wire->setOpacity(254);
    socket->setOpacity(254);
    ++WireHitCount;
    // The actions run after this call has returned, when SelectedIndex may already name another
    // wire, so the lambda keeps its own pointer.
    wire->runAction(act::sequence({jump(ToolHome + Vec2{0, 100}, 25), act::call([wire] { wire->setGlobalZ(0); }),
                                   act::call([] { eng::audio().play("ZQ_Put_Sound.mp3", false, 1.0f); }),
                                   act::jumpTo(0.5f, ToolHome + Vec2{0, 150}, 0, 1)}));
    if (WireHitCount == 3) {
        // Moving the count on to 4 keeps the test for 3 from matching a second time.
        WireHitCount = 4;
        layerChain({later(1.1f, [this] {
                        ToolTray->setGlobalZ(0);
                        ToolEnd(SocketMarker[2]->position());
                    }),
                    later(0.6f, [this] {
                        OneWayHand(11);
                        TouchLock = 0;
                    })});
    } else {
        // After the first and second wire the code goes back to 24, so WirePick can take the next
        // one. The tray keeps its raised Z until the third is in.
        after(1.1f, [this] {   // RearmStep
            OneWayHand(10);
            ToolState = 24;
            TouchLock = 0;
        });
    }
}

// Undoes the Z that WirePick gave the wire; the tray's own Z is left as it is.
void V::ReturnWire() { Wire[SelectedIndex]->setGlobalZ(0); }

// --- code 26: the button and the temperature ----------------------------------------------------

bool V::ButtonTap() {
    if (!MachineButton->boundingBox().contains(TouchPoint)) return false;
    Tap_Sound();
    ToolState = 27;
    TouchLock = 1;
    ZombieSkeleton->setAnimation(0, "sock_animation", true);
    eng::audio().play("beep.mp3", false, 1.0f);
    for (eng::Node* n : std::initializer_list<eng::Node*>{MachineLight, SmallReadoutLabel, DegreeDotLabel, DegreeCLabel, TemperatureLabel})
        n->setVisible(true);
    // Counted from the tap, the reading settles at 2.5 s, ToolEnd follows at 3 s, the flash at 3.5
    // s and the next tool at 5 s.
    layerChain({act::call([this] {
                    schedule("random_temperature_method", [this](float dt) { random_temperature_method(dt); }, 0.1f);
                    startLoop("beep.mp3");
                }),
                later(2.5f, [this] {
                    // The timer must stop before the final text is set, or its next tick would
                    // overwrite 36.6 with a random value.
                    unschedule("random_temperature_method");
                    TemperatureLabel->setString("36.6");
                    stopLoop();
                }),
                later(0.5f, [this] { ToolEnd(designToScreen(384, 512)); }), later(0.5f, [this] { flash_effect_method(3); }),
                later(1.5f, [this] { ToolCome(10); })});
    return true;
}

// Digits 4, 2 and 7 give "42.7". No digit is 0, so the text has four characters and fits the
// buffer. At one call per 0.1 s about 25 values flicker by.
void V::random_temperature_method(float) {
    const int a = eng::randomInt(1, 9);
    const int b = eng::randomInt(1, 9);
    const int c = eng::randomInt(1, 9);
    char text[16];
    std::snprintf(text, sizeof text, "%d%d.%d", a, b, c);
    TemperatureLabel->setString(text);
}
