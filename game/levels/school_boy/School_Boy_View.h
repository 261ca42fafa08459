#pragma once
// Level 5: the zombie school boy. Tools arrive one tray at a time; the linear step code
// ToolState runs from 0 to 67 until the healed boy (a second skeleton) has replaced the zombie.
//
// Files of this scene, in the order of the story:
//   School_Boy_View.cpp          the factory and the set-up (every node built up front)
//   frame.cpp                    arrivals, departures, pick and drop sounds, burst, flash, finale
//   hints.cpp                    the hint hand and the hint table
//   touch.cpp                    the step table, the three handlers and the early release
//   steps_00_11_insects.cpp      vaccine, x-ray lens, fire, tweezers
//   steps_12_19_brew.cpp         water, powder, spoon and stirring in the kitchen
//   steps_20_26_machine.cpp      cream spots, the temperature machine, its wires and button
//   steps_27_38_bath.cpp         soap, foam, shower, face sponge and shower, new eyes
//   steps_39_55_oven.cpp         the second brew on the plate and the oven
//   steps_56_67_scanner.cpp      face mask, cutter, shaper, pen, hair spray, scanner
#include <functional>

#include "eng/engine.h"

class School_Boy_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static School_Boy_View* create();
    ~School_Boy_View() override = default;
    bool init() override;   // the set-up

    // --- touch handlers ------------------------------------------------------------------
    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);

    // --- frame routines ------------------------------------------------------------------
    void ToolCome(int k);
    void ToolOut(int k);
    void OneWayHand(int k);
    void OneWayHandMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int count);
    void HandTapEffect(eng::Vec2 at, float delay, float scale, int count, int rotation);
    void Tap_Sound();
    void Intersects_Sound();
    void ToolEnd(eng::Vec2 at);
    void ViewCompleteParticle();
    void flash_effect_method(int k);
    void visit_xray();
    void Tool_Return_Sound();   // never called
    void HideOneWayHand();      // never called
    void random_temperature_method(float dt);

    // One row per waiting code: the pick (or tap) test and what the held code does on a move.
    // A tap has no held code (-1). The touch-began test runs for the row of the current code.
    struct StepRow {
        int waiting, held;
        bool (School_Boy_View::*pick)();                 // true when it took the touch
        void (School_Boy_View::*drag)();                 // null for a tap
    };
    static const StepRow kStepRows[];
    static const StepRow* rowByWaiting(int code);
    static const StepRow* rowByHeld(int code);

    // --- shared members --------------------------------------------------------------------
    eng::Vec2 TouchPoint;
    eng::Vec2 ToolHome;
    eng::Sprite* Background = nullptr;
    eng::Sprite* WhiteFlash = nullptr;
    eng::Sprite* FingerCollider = nullptr;
    eng::Sprite* FaceHitArea = nullptr;
    eng::Sprite* SoundGateNode = nullptr;
    eng::Sprite* HintHand = nullptr;
    int ToolState = 0;
    int TouchLock = 0;
    int LoopSoundId = 0;
    eng::Sprite* ProgressPanel = nullptr;
    eng::ProgressBar* RubProgress = nullptr;
    eng::SkeletonNode* ZombieSkeleton = nullptr;
    eng::SkeletonNode* BoySkeleton = nullptr;
    int SelectedIndex = 0;
    eng::Sprite* ToolTray = nullptr;
    eng::Layer* KitchenLayer = nullptr;
    eng::Sprite* KitchenProgressPanel = nullptr;
    eng::ProgressBar* KitchenRubProgress = nullptr;
    eng::ParticleSystem* BurstParticle = nullptr;
    eng::ParticleSystem* FinaleParticle = nullptr;

    // --- codes 0 to 11: vaccine, x-ray, fire, tweezers ----------------------------------
    eng::Sprite* BottleSpot = nullptr;
    eng::Sprite* SyringeThumb = nullptr;
    eng::Sprite* BottleBack = nullptr;
    eng::Sprite* BottleSyringe = nullptr;
    eng::Sprite* BottleFront = nullptr;
    eng::Sprite* InjectionRing = nullptr;
    eng::Sprite* HeldSyringe = nullptr;
    eng::Sprite* XrayPanel = nullptr;
    eng::Sprite* XrayPicture = nullptr;
    eng::Sprite* XrayLensLine = nullptr;
    eng::Sprite* XrayLensFront = nullptr;
    eng::Sprite* XrayLensBack = nullptr;
    eng::ClippingNode* XrayClipper = nullptr;
    eng::RenderTexture* XrayCanvas = nullptr;
    eng::Sprite* FirePanel = nullptr;
    eng::Sprite* FireTool = nullptr;
    eng::Sprite* FireButton = nullptr;
    eng::ParticleSystem* FireParticle = nullptr;
    eng::Sprite* TweezerThumb = nullptr;
    eng::Sprite* RoundIndicator[5] = {};   // entries 1 to 4
    eng::Sprite* TweezerDown = nullptr;
    eng::Sprite* InsectMarker[5] = {};     // entries 1 to 4
    eng::Sprite* TweezerUp = nullptr;
    int XrayHitCount = 0;

    // --- codes 12 to 26: first brew, cream spots, machine ---------------------------------
    eng::Sprite* CreamSpot[3] = {};        // entries 1, 2
    eng::Sprite* MachineLight = nullptr;
    eng::Sprite* SocketMarker[4] = {};     // entries 1 to 3
    eng::Sprite* Wire[4] = {};             // entries 1 to 3
    eng::Sprite* Machine = nullptr;
    eng::Sprite* MachineButton = nullptr;
    eng::Label* SmallReadoutLabel = nullptr;
    eng::Label* DegreeDotLabel = nullptr;
    eng::Label* DegreeCLabel = nullptr;
    eng::Label* TemperatureLabel = nullptr;
    eng::Sprite* CreamBowlBack = nullptr;
    eng::Sprite* CreamBowlLiquid = nullptr;
    eng::Sprite* CreamBowlFront = nullptr;
    eng::Sprite* CreamSpoonThumb = nullptr;
    eng::Sprite* CreamSpoon = nullptr;
    eng::Sprite* CreamOnSpoon = nullptr;
    eng::Sprite* MachinePanel = nullptr;
    eng::Sprite* HeldMachine = nullptr;
    eng::Sprite* HeldMachineButton = nullptr;
    eng::Sprite* KitchenBackground = nullptr;
    eng::Sprite* KitchenEye[3] = {};       // entries 1, 2: the jumping eyes in the box
    eng::Sprite* MixBowlBack = nullptr;
    eng::Sprite* MixWater = nullptr;
    eng::Sprite* MixFlour = nullptr;
    eng::Sprite* StirSpoon = nullptr;
    eng::Sprite* MixBowlFront = nullptr;
    eng::Sprite* WaterGlassFull = nullptr;
    eng::Sprite* WaterGlass = nullptr;
    eng::Sprite* WaterPour = nullptr;
    eng::Sprite* PowderJar = nullptr;
    eng::Sprite* ScoopThumb = nullptr;
    eng::Sprite* Scoop = nullptr;
    eng::Sprite* PowderPour = nullptr;
    eng::Sprite* SpoonPanel = nullptr;
    eng::Sprite* HeldSpoon = nullptr;
    int WireHitCount = 0;

    // --- codes 27 to 38: bath and new eyes -------------------------------------------------
    eng::ParticleSystem* SkinParticle = nullptr;
    eng::Sprite* FoamSprites[34] = {};     // entries 1 to 33
    eng::Sprite* SpongePanel = nullptr;
    eng::Sprite* HeldSponge = nullptr;
    eng::Sprite* SoapPanel = nullptr;
    eng::Sprite* HeldSoap = nullptr;
    eng::ParticleSystem* SoapDrops = nullptr;
    eng::Sprite* ShowerPanel = nullptr;
    eng::Sprite* HeldShower = nullptr;
    eng::ParticleSystem* ShowerSpray = nullptr;
    eng::Sprite* EyeBoxBack = nullptr;
    eng::Sprite* EyeBall[3] = {};          // entries 1, 2
    eng::Sprite* EyeBoxFront = nullptr;
    eng::Sprite* FittedEye[3] = {};        // entries 1, 2
    int EyeHitCount = 0;

    // --- codes 39 to 55: second brew and oven (in the kitchen) -----------------------------
    eng::Sprite* MixPlate = nullptr;
    eng::Sprite* PlateFlour = nullptr;
    eng::Sprite* PlateWater = nullptr;
    eng::Sprite* PlateMixture = nullptr;
    eng::Sprite* CreamDrop[8] = {};        // entries 1 to 7
    eng::Sprite* PlateStirSpoon = nullptr;
    eng::Sprite* CreamPanel = nullptr;
    eng::Sprite* HeldCream = nullptr;
    eng::ParticleSystem* CreamDrops = nullptr;
    eng::Sprite* GlycerinPanel = nullptr;
    eng::Sprite* HeldGlycerin = nullptr;
    eng::Sprite* GlycerinPour = nullptr;
    eng::Sprite* OvenBack = nullptr;
    eng::Sprite* OvenPlate = nullptr;
    eng::Sprite* OvenLiquid = nullptr;
    eng::ParticleSystem* OvenSteam = nullptr;
    eng::Sprite* OvenDoor = nullptr;
    eng::Sprite* OvenButton = nullptr;
    eng::Sprite* PlatePanel = nullptr;
    eng::Sprite* PlateLiquidPanel = nullptr;

    // --- codes 56 to 67: face mask, hairline, hair, scanner --------------------------------
    eng::Sprite* FaceMask = nullptr;
    eng::Sprite* PastePlatePanel = nullptr;
    eng::Sprite* PasteOnPlate = nullptr;
    eng::Sprite* PasteSpoonPanel = nullptr;
    eng::Sprite* HeldPasteSpoon = nullptr;
    eng::Sprite* PasteSpoonTip = nullptr;
    eng::Sprite* CutterPanel = nullptr;
    eng::Sprite* HeldCutter = nullptr;
    eng::Sprite* ShaperPanel = nullptr;
    eng::Sprite* HeldShaper = nullptr;
    eng::Sprite* HairlineMarker = nullptr;
    eng::Sprite* PenPanel = nullptr;
    eng::Sprite* HeldPen = nullptr;
    eng::Sprite* SprayPanel = nullptr;
    eng::Sprite* HeldSpray = nullptr;
    eng::ParticleSystem* SprayMist = nullptr;
    eng::Sprite* ScannerPanel = nullptr;
    eng::Sprite* Scanner = nullptr;
    eng::Sprite* ScannerLight = nullptr;

    // --- the steps (picks, drags; the releases are one table in touch.cpp) -------------------
    bool BottlePick();
    void BottleMove();
    bool SyringeFillPick();
    void SyringeFillMove();
    bool InjectionPick();
    void InjectionMove();
    bool XrayPick();
    void XrayMove();
    bool FirePick();
    void FireMove();
    bool TweezerPick();
    void TweezerMove();
    bool WaterPick();
    void WaterMove();
    bool PowderPick();
    void PowderMove();
    bool SpoonPick();
    void SpoonMove();
    bool StirPick();
    void StirMove();
    bool CreamPick();
    void CreamMove();
    bool MachinePick();
    void MachineMove();
    bool WirePick();
    void WireMove();
    bool ButtonTap();
    bool SoapPick();
    void SoapMove();
    bool FoamPick();
    void FoamMove();
    bool RinsePick();
    void RinseMove();
    bool FaceSpongePick();
    void FaceSpongeMove();
    bool FaceShowerPick();
    void FaceShowerMove();
    bool EyeBallPick();
    void EyeBallMove();
    bool PlateWaterPick();
    void PlateWaterMove();
    bool GlycerinPick();
    void GlycerinMove();
    bool CreamTubePick();
    void CreamTubeMove();
    void PlateSpoonMove();
    bool PlateStirPick();
    void PlateStirMove();
    bool OvenOpenTap();
    bool PlateInPick();
    void PlateInMove();
    bool OvenCloseTap();
    bool OvenStopTap();
    bool PlateOutPick();
    void PlateOutMove();
    bool PastePick();
    void PasteMove();
    bool CutterPick();
    void CutterMove();
    bool ShaperPick();
    void ShaperMove();
    bool PenPick();
    void PenMove();
    bool SprayPick();
    void SprayMove();
    bool ScannerTap();

    // Early-release extras that the release table names.
    void ReleaseInjection();
    void ReleaseTweezers();
    void ReturnWire();
    void ReturnEyeBall();
    void ReleaseFaceSponge();
    void ReturnOvenPlate();
    void ReleasePen();

    // Shared by the two brews: the glass pours into `into`, which then calls `filled`; `done`
    // comes 2.8 s after the drop. The spoon is laid into `stirSpoon`'s place over `target`.
    void pourWater(eng::Sprite* into, eng::Vec2 tilt, std::function<void()> filled, std::function<void()> done);
    void layDownSpoon(eng::Node* target, eng::Sprite* stirSpoon);
    bool ovenButtonTapped(int next);
    // The stirring spoons: the pick, and a move that keeps the spoon inside `bounds` and says
    // whether it is over `over` (then with the rate-limited stirring sound).
    bool pickStirSpoon(eng::Sprite* spoon);
    bool stir(eng::Sprite* spoon, eng::Rect bounds, eng::Node* over);
    // The end of a rubbing step: the tools home (each to ToolHome + its offset) and hidden, the
    // tray back after 0.5 s; 0.6 s later the burst at burstAt, the panel parked and ToolOut(out);
    // 1.1 s after that ToolCome(next).
    void finishTool(std::initializer_list<std::pair<eng::Sprite*, eng::Vec2>> tools, eng::Sprite* tray, eng::Vec2 burstAt,
                    int out, int next);
    // The end of a stirring: the kitchen's bar full, the spoon home; the burst, the bar parked,
    // the flash and the next arrival.
    void finishStirring(eng::Sprite* spoon, eng::Vec2 burstAt, int flash, int next);

    // --- small shared pieces -------------------------------------------------------------------
    // A pick: the hint hidden with its sound, the held code, the gate shut, the tool's home.
    void pickUp(int held, eng::Node* touched);
    // Runs fn after seconds on the scene layer; chains are written as sequences of these.
    void after(float seconds, std::function<void()> fn);
    void layerChain(std::initializer_list<eng::Action*> steps);
    eng::Action* later(float seconds, std::function<void()> fn);
    // The 0.5 s back-in-out move home that ends a step or sends a released tool back.
    static eng::Action* flyHome(eng::Vec2 to);
    static eng::Action* jump(eng::Vec2 to, float height);   // 0.5 s, one jump
    static eng::Action* showAfter(float seconds);
    // A looping tool sound into LoopSoundId.
    void startLoop(const char* file);
    void stopLoop();
    // The rub sound gate: plays file once when SoundGateNode runs nothing, then holds for seconds.
    void gatedSound(const char* file, float seconds);
    void stopGate();
    void panelShown();
    void panelParked();
    void setSlot(eng::SkeletonNode* skeleton, const char* slot, float alpha);
    void addSlot(eng::SkeletonNode* skeleton, const char* slot, double amount);
    static void addPercent(eng::ProgressBar* bar, double amount);   // widened to double, back to float
    static eng::Action* frames(const char* pattern, int first, int last, float perFrame);

protected:
    School_Boy_View() = default;
    friend struct LayerAllocator;
};
