// Level 7 touch handling: the pick table (tested in its order on touch began), the drag
// handler of each held code (touch moved) and the early release (touch ended).
#include "app/design.h"
#include "levels/vampire/Vampire_Ghost_View.h"

using eng::Vec2;
namespace act = eng::act;
using V = Vampire_Ghost_View;

// clang-format off
const V::Pick V::kPicks[] = {
    // stage ready pick node          tap    ToolHome    placing                 drag handler
    { 2,  1, &V::HammerThumb,    false, {579, 85},  &V::PickHammer,         &V::Hammer_Move},
    { 3,  3, &V::LidBox,         true,  {},         &V::TapLid,             nullptr},
    { 4,  4, &V::CrossThumb,     false, {579, 85},  &V::PickCross,          &V::Cross_Move},
    { 5,  6, &V::InjectionThumb, false, {579, 100}, &V::PickInjection,      &V::Injection_Move},
    { 6,  8, &V::EyeDropper,     false, {579, 100}, nullptr,                &V::Eye_Drop_Move},
    { 7, 10, &V::HairGelThumb,   false, {579, 85},  &V::PickHairGel,        &V::Hair_Gel_Move},
    { 8, 12, &V::CombThumb,      false, {579, 85},  &V::PickComb,           &V::Comb_Move},
    { 9, 14, &V::Handpiece,      false, {660, 242}, &V::PickTeethTool,      &V::Handpiece_Move},
    {10, 16, &V::Toothbrush,     false, {660, 242}, &V::PickTeethTool,      &V::Toothbrush_Move},
    {11, 18, &V::WaterSpray,     false, {660, 242}, &V::PickTeethTool,      &V::Water_Spray_Move},
    {12, 20, &V::ToothCutter,    false, {660, 242}, &V::PickTeethTool,      &V::Tooth_Cutter_Move},
    {13, 22, &V::ToothShaper,    false, {660, 242}, &V::PickTeethTool,      &V::Tooth_Shaper_Move},
    {14, 24, &V::CameraThumb,    false, {578, 100}, &V::PickCamera,         &V::Camera_Move},
    {15, 26, &V::ShutterButton,  true,  {},         &V::TapShutterFirst,    nullptr},
    {16, 27, &V::ShutterButton,  true,  {},         &V::TapShutterSecond,   nullptr},
    {17, 28, &V::Scalpel,        false, {660, 262}, nullptr,                &V::Scalpel_Move},
    {18, 30, &V::Cotton,         false, {660, 150}, &V::PickCotton,         &V::Cotton_Move},
    {19, 32, &V::TPowderJar,     false, {174, 498}, nullptr,                &V::T_Powder_Move},
    {20, 34, &V::VPowderJar,     false, {174, 498}, nullptr,                &V::V_Powder_Move},
    {21, 36, &V::OilThumb,       false, {174, 498}, &V::PickOil,            &V::Oil_Move},
    {22, 38, &V::SpoonThumb,     false, {603, 155}, &V::PickSpoon,          &V::Spoon_Move},
    {23, 40, &V::MixBowl,        false, {601, 317}, nullptr,                &V::Bowl_Move},
    {24, 42, &V::EmptySyringe,   false, {578, 39},  &V::PickEmptySyringe,   &V::A_injection_Move},
    {25, 44, &V::BottleSyringe,  false, {634, 368}, &V::PickFaceSyringe,    &V::Face_injection_Move},
};

// Every drag row of kPicks needs a row here whose held code is its ready code plus 1. Without it,
// TouchEnded would return early, leaving the tool where it was dropped and TouchLock at 1.
const V::Release V::kReleases[] = {
    // held  flies home           form B thumb        hint from    to          clean-up
    { 2, &V::HammerThumb,      nullptr,            {622, 79},  {368, 340}, nullptr},
    { 5, &V::CrossThumb,       nullptr,            {622, 79},  {368, 340}, nullptr},
    { 7, &V::InjectionSyringe, &V::InjectionThumb, {579, 100}, {589, 507}, nullptr},
    { 9, &V::EyeDropper,       nullptr,            {579, 100}, {468, 637}, &V::CleanEyes},
    {11, &V::HairGelTube,      &V::HairGelThumb,   {579, 100}, {398, 771}, nullptr},
    {13, &V::CombThumb,        nullptr,            {579, 100}, {398, 771}, nullptr},
    {15, &V::Handpiece,        nullptr,            {681, 100}, {566, 565}, &V::CleanHandpiece},
    {17, &V::Toothbrush,       nullptr,            {681, 100}, {566, 565}, &V::CleanToothbrush},
    {19, &V::WaterSpray,       nullptr,            {681, 100}, {566, 565}, &V::CleanWaterSpray},
    {21, &V::ToothCutter,      nullptr,            {681, 100}, {566, 565}, &V::CleanToothCutter},
    {23, &V::ToothShaper,      nullptr,            {681, 100}, {566, 565}, &V::CleanToothShaper},
    {25, &V::CameraThumb,      nullptr,            {619, 89},  {373, 499}, nullptr},
    {29, &V::Scalpel,          nullptr,            {681, 100}, {502, 673}, &V::CleanEars},
    {31, &V::Cotton,           nullptr,            {681, 100}, {502, 673}, &V::CleanCotton},
    {33, &V::TPowderJar,       nullptr,            {219, 472}, {539, 372}, nullptr},
    {35, &V::VPowderJar,       nullptr,            {219, 472}, {539, 372}, nullptr},
    {37, &V::OilBottle,        &V::OilThumb,       {219, 472}, {539, 372}, nullptr},
    {39, &V::Spoon,            &V::SpoonThumb,     {612, 129}, {605, 337}, &V::CleanSpoon},
    {41, &V::MixBowl,          nullptr,            {578, 323}, {195, 250}, nullptr},
    {43, &V::EmptySyringe,     nullptr,            {590, 70},  {636, 251}, &V::CleanEmptySyringe},
    {45, &V::FaceSyringe,      &V::BottleSyringe,  {635, 287}, {458, 525}, nullptr},
};
// clang-format on

const V::Pick* V::pickByReady(int code) {
    // Ready codes are unique in the table, so the first match is the only one. Held codes and 1000
    // give null.
    for (const auto& p : kPicks)
        if (p.ready == code) return &p;
    return nullptr;
}

const V::Pick* V::pickByHeld(int code) {
    // Tap rows must be skipped, because their ready code plus 1 is the next row's ready code. The
    // lid is ready at 3 and the cross at 4: without the test, code 4 would find the lid's row, and
    // TouchMoved would call its null drag handler.
    for (const auto& p : kPicks)
        if (!p.tapTarget && p.ready + 1 == code) return &p;
    return nullptr;
}

// Null means that nothing is being held, and that is how TouchEnded tells an early release from a
// finger lifted after the tool has done its work.
const V::Release* V::releaseOf(int held) {
    for (const auto& r : kReleases)
        if (r.held == held) return &r;
    return nullptr;
}

bool V::TouchBegan(eng::Touch* touch) {
    // Stored before the lock is checked, since the placing and drag handlers read the finger's
    // position from TouchPoint and not from an argument.
    TouchPoint = convertTouchToNodeSpace(touch);
    if (TouchLock != 0) return true;
    for (const auto& p : kPicks) {
        if (ToolState != p.ready || !(this->*p.node)->boundingBox().contains(TouchPoint)) continue;
        // A tap has nothing to hold, so it goes straight to the idle code 1000. A drag moves on to
        // its held code: the scalpel, ready at 28, becomes 29, which TouchMoved and TouchEnded
        // look up.
        ToolState = p.tapTarget ? 1000 : p.ready + 1;
        playOnce("touch_.mp3");
        StopHandEffect();
        TouchLock = 1;
        // Tap rows have an empty home, so they leave ToolHome untouched. The table holds design
        // coordinates, and the conversion is done here once for all later flights home.
        if (!p.tapTarget) ToolHome = designToScreen(p.home);
        // Placing comes last, so it runs with the new ToolState, the lock and ToolHome already
        // set. For a tap row this call is the whole action of the stage.
        if (p.placing) (this->*p.placing)();
        break;   // a pick leaves a code no later row is ready at
    }
    return true;   // every touch is claimed
}

// TouchLock is not checked here, because it is 1 throughout a drag. ToolState alone decides: once
// a handler sets it to 1000, no row is found and the tool stops following the finger.
void V::TouchMoved(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    if (const Pick* p = pickByHeld(ToolState)) (this->*p->drag)();
}

void V::TouchEnded(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    const Release* r = releaseOf(ToolState);
    if (!r) return;
    const int ready = r->held - 1;
    playOnce("ToolsBack.mp3");
    // Parks the state while the tool flies back, so that neither a move nor another release can
    // act on it.
    ToolState = 1000;
    // The clean-up runs before the flight, so sounds, pictures and rotations are reset before the
    // tool moves.
    if (r->cleanUp) (this->*r->cleanUp)();
    // Only the end of the flight unlocks picking and restores the ready code. `ready` is captured
    // by value, as the callback runs after this method has returned.
    auto returnToTray = act::call([this, ready] {
        TouchLock = 0;
        ToolState = ready;
    });
    eng::Sprite* worker = this->*r->worker;
    // A tool that is its own tray picture flies for 0.5 s and is ready at 1.0 s. A tool with a
    // separate thumb hides after its flight, and the thumb appears at 0.5 s and is ready at once.
    if (!r->thumb) {
        worker->runAction(act::sequence({act::moveTo(0.5f, ToolHome), act::delay(0.5f), returnToTray}));
    } else {
        worker->runAction(act::sequence({act::moveTo(0.5f, ToolHome), act::hide()}));
        (this->*r->thumb)->runAction(act::sequence({act::delay(0.5f), act::show(), returnToTray}));
    }
    OneWayMove(r->from, r->to, 0, 0.7f, 0.8f, -1);
}
