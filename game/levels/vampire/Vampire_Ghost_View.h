#pragma once
// Level 7, the last level: the vampire in the coffin, turned in 25 stages into a normal man.
// Stage 1 is a smoke intro; every later stage brings one tool (or one tap target) in, shows a
// hint and waits. Each draggable tool has a drag handler of its own, which touch moved calls
// while the tool is held. The level ends on its final view: no Next button.
//
// Files: Vampire_Ghost_View.cpp (set-up, which fixes the draw order of every node), frame.cpp
// (the arrival table and ToolCome, the burst, the flash, the finale), hints.cpp (glide and tap
// hints), touch.cpp (the pick and release tables and the three handlers), then one file per
// group of stages (steps_01_05_coffin.cpp ... steps_19_25_ear_mix.cpp).
#include <functional>
#include <string>
#include <vector>

#include "ads/MorvaneRewardListener.h"
#include "eng/engine.h"

class Vampire_Ghost_View : public eng::Layer, public MorvaneRewardListener {
public:
    static eng::Scene* createScene();
    static Vampire_Ghost_View* create();
    ~Vampire_Ghost_View() override = default;

    bool init() override;   // the set-up
    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);

    // --- frame routines -----------------------------------------------------------------
    void ToolCome(float stage);
    void ToolOut(float);
    void Tap_Sound();
    void OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int times);
    void TapEffect(eng::Vec2 pos, float delay, float scale, int times, int rotation);
    void StopHandEffect();
    void ToolEnd(eng::Vec2 point);
    void flashEffect(float);
    void ViewCompleteParticle(float);

    // --- drag handlers, one per tool --------------------------------------------------------
    void Hammer_Move();
    void Cross_Move();
    void Injection_Move();
    void Eye_Drop_Move();
    void Hair_Gel_Move();
    void Comb_Move();
    void Handpiece_Move();
    void Toothbrush_Move();
    void Water_Spray_Move();
    void Tooth_Cutter_Move();
    void Tooth_Shaper_Move();
    void Camera_Move();
    void Scalpel_Move();
    void Cotton_Move();
    void T_Powder_Move();
    void V_Powder_Move();
    void Oil_Move();
    void Spoon_Move();
    void Bowl_Move();
    void A_injection_Move();
    void Face_injection_Move();

    // --- the tables (frame.cpp, touch.cpp) ---------------------------------------------------
    using V = Vampire_Ghost_View;
    using NodeOf = eng::Sprite* V::*;
    struct Arrival {
        int stage;
        int ready;
        bool magicFirst;         // the music switch comes before everything else
        bool resetHits;          // HitCount := 0 before the extra set-up
        NodeOf tool;             // the node sliding in, or null
        float dx;                // -1000 from the right, +1000 from the left
        void (V::*extra)();      // the stage's extra set-up, or null
        bool extraAfterHint;     // stage 6 sets up its eyes after the hint
        bool tap;                // tap hint at `from`, else the glide from -> to
        eng::Vec2 from, to;
    };
    struct Pick {
        int stage;
        int ready;               // held = ready + 1; a tap goes straight to 1000
        NodeOf node;             // the pick node its box is tested on
        bool tapTarget;
        eng::Vec2 home;
        void (V::*placing)();    // the stage's own pick placing, or the tap's actions
        void (V::*drag)();       // the drag handler of the held code
    };
    struct Release {
        int held;
        NodeOf worker;           // the node that flies home
        NodeOf thumb;            // form B: the thumb shown again; null for form A
        eng::Vec2 from, to;      // the glide hint
        void (V::*cleanUp)();    // or null
    };
    static const Arrival kArrivals[];
    static const Pick kPicks[];
    static const Release kReleases[];
    static const Arrival* arrivalOf(int stage);
    static const Pick* pickByReady(int code);
    static const Pick* pickByHeld(int code);
    static const Release* releaseOf(int held);

    // --- members (zero at creation; public for the tests and the host's traces) ------------------
    eng::Vec2 TouchPoint;
    eng::Vec2 ToolHome;
    int TouchLock = 0;
    int HitCount = 0;
    int ToolState = 0;
    int MixCount = 0;
    int LoopSoundId = 0;

    eng::SkeletonNode* CoffinSkeleton = nullptr;
    eng::SkeletonNode* VampireSkeleton = nullptr;
    eng::SkeletonNode* ManSkeleton = nullptr;

    // The frame animations the tools build, and their animate actions, in this order.
    enum AnimSlot { VInjection, HairGel, LeftEarAnim, RightEarAnim, AInjection, FaceInjection,
                    HandpieceAnim, ToothbrushAnim, ToothCutterAnim, ToothShaperAnim, kAnimSlots };
    std::vector<std::string> ToolAnimation[kAnimSlots];   // the frames of the latest animation built
    int ToolAnimate[kAnimSlots] = {};                      // the tag its animate action runs under (0: none yet)

    eng::ParticleSystem* StepBurstParticle = nullptr;
    eng::ParticleSystem* FinaleParticle = nullptr;
    eng::ParticleSystem* SmokeParticle = nullptr;
    eng::ParticleSystem* DrillParticle = nullptr;
    eng::ParticleSystem* TeethBreakParticle = nullptr;
    eng::ParticleSystem* ShowerParticle = nullptr;
    eng::ParticleSystem* YellowSprayParticle = nullptr;
    eng::ParticleSystem* CameraFlashParticle = nullptr;
    eng::Sprite* ProgressPanel = nullptr;
    eng::ProgressBar* RubProgress = nullptr;
    eng::Sprite* FingerCollider = nullptr;
    eng::Sprite* HintHand = nullptr;
    eng::Sprite* InjectionBox = nullptr;
    eng::Sprite* LidBox = nullptr;
    eng::Sprite* WhiteFlash = nullptr;
    eng::Sprite* InjectionIndicator = nullptr;
    eng::Sprite* RoomBackground = nullptr;   // also the carrier of delayed closures and the sound gate

    // stages 1 to 5
    eng::Sprite* GraveyardBackground = nullptr;
    eng::Sprite* HammerThumb = nullptr;
    eng::Sprite* CrossThumb = nullptr;
    eng::Sprite* InjectionThumb = nullptr;
    eng::Sprite* InjectionSyringe = nullptr;
    // stages 6 to 8 (eyes 1 and 2 at entries 1 and 2)
    eng::Sprite* EyeDrop[3] = {};
    eng::Sprite* EyeBox[3] = {};
    eng::Sprite* EyeDropper = nullptr;
    eng::Sprite* HairGelThumb = nullptr;
    eng::Sprite* HairGelTube = nullptr;
    eng::Sprite* CombThumb = nullptr;
    eng::Sprite* CombTool = nullptr;
    // stages 9 to 13 (entries 1 to 4 or 1 to 5)
    eng::Sprite* TeethScreen = nullptr;
    eng::Sprite* TeethRow = nullptr;
    eng::Sprite* FangSprites[5] = {};
    eng::Sprite* CavitySprites[6] = {};
    eng::Sprite* UpperLip = nullptr;
    eng::Sprite* LowerLip = nullptr;
    eng::Sprite* Handpiece = nullptr;
    eng::Sprite* Bubbles[19] = {};
    eng::Sprite* Toothbrush = nullptr;
    eng::Sprite* WaterSpray = nullptr;
    eng::Sprite* CutFangSprites[5] = {};
    eng::Sprite* ToothCutter = nullptr;
    eng::Sprite* ShapedFangSprites[5] = {};
    eng::Sprite* ToothShaper = nullptr;
    eng::Sprite* FangArrows[5] = {};
    eng::Sprite* CavityArrows[6] = {};
    // stages 14 to 18
    eng::Sprite* RightEarBox = nullptr;
    eng::Sprite* LeftEarBox = nullptr;
    eng::Sprite* Scalpel = nullptr;
    eng::Sprite* Cotton = nullptr;
    eng::Sprite* CameraThumb = nullptr;
    eng::Sprite* FrontView = nullptr;
    eng::Sprite* CameraFrame = nullptr;
    eng::Sprite* FocusFrame = nullptr;
    eng::Sprite* ShutterButton = nullptr;
    // stages 19 to 25
    eng::Sprite* WoodenSheet = nullptr;
    eng::Sprite* NewLeftEar = nullptr;
    eng::Sprite* NewRightEar = nullptr;
    eng::Sprite* MixBowl = nullptr;
    eng::Sprite* BowlTPowder = nullptr;
    eng::Sprite* BowlVPowder = nullptr;
    eng::Sprite* BowlOil = nullptr;
    eng::Sprite* BowlMix = nullptr;
    eng::Sprite* Spoon = nullptr;
    eng::Sprite* BowlRim = nullptr;
    eng::Sprite* SpoonThumb = nullptr;
    eng::Sprite* TPowderJar = nullptr;
    eng::Sprite* VPowderJar = nullptr;
    eng::Sprite* OilThumb = nullptr;
    eng::Sprite* OilBottle = nullptr;
    eng::Sprite* PouringBowl = nullptr;
    eng::Sprite* BottleBack = nullptr;
    eng::Sprite* BottleSyringe = nullptr;
    eng::Sprite* BottleFront = nullptr;
    eng::Sprite* EmptySyringe = nullptr;
    eng::Sprite* FaceSyringe = nullptr;

    // --- pick placings, taps, arrival extras and release clean-ups (the stage files) -------------
    void PickHammer();
    void TapLid();
    void PickCross();
    void PickInjection();
    void PickHairGel();
    void PickComb();
    void PickTeethTool();
    void PickCamera();
    void TapShutterFirst();
    void TapShutterSecond();
    void PickCotton();
    void PickOil();
    void PickSpoon();
    void PickEmptySyringe();
    void PickFaceSyringe();
    void ArriveVampire();
    void ArriveEyes();
    void ArriveTeeth();
    void ArriveFangArrows();
    void ArriveCamera();
    void ArriveScalpel();
    void ArriveEarMaking();
    void ArriveNewEars();
    void ArriveFaceInjection();
    void CleanEyes();
    void CleanHandpiece();
    void CleanToothbrush();
    void CleanWaterSpray();
    void CleanToothCutter();
    void CleanToothShaper();
    void CleanEars();
    void CleanCotton();
    void CleanSpoon();
    void CleanEmptySyringe();

    // --- small pieces ---------------------------------------------------------------------
    void SlideSound();
    // The 1 s back-in-out slide by dx, spawned with a SlideSound closure when sound is set.
    eng::Action* slide(float dx, bool sound = true);
    // A closure on `carrier` after seconds (RoomBackground by default: the delayed call-backs).
    void after(float seconds, std::function<void()> fn, eng::Node* carrier = nullptr);
    void scheduleFlash(float delay);
    void playOnce(const char* file);
    void stopLoop();
    void setSlot(const char* slot, float alpha);
    bool gateIdle() const;                   // the sound gate runs no action
    void gateWait(float seconds);
    void addBar(double amount);              // RubProgress += amount, in double, kept as float
    bool hits(eng::Node* a, eng::Node* b) const;
    void placeCollider(eng::Node* tool, float scale, eng::Vec2 offset);
    // A tool's frame animation in its slot, run once, or forever only while the slot holds none
    // still running.
    eng::Action* frames(AnimSlot slot, const char* pattern, int first, int last, float perFrame);
    void loopFrames(eng::Sprite* tool, AnimSlot slot, const char* pattern, int count);
    void treatEye(int k);
    // A teeth tool's target is done: the burst, the tool home, and either the rearm or, after
    // the last of `targets`, the stage's end (returns true then).
    bool teethTargetDone(eng::Sprite* tool, eng::Sprite* arrow, eng::Vec2 burstAt, int targets, int ready);
    void teethToolLeaves(eng::Sprite* tool);   // the bar full, the panel away, the tool slides out
    void teethCleaned(eng::Sprite* tool);      // the end of brushing or rinsing
    void rearm(float delay, int ready);

protected:
    Vampire_Ghost_View() = default;
    friend struct LayerAllocator;
};
