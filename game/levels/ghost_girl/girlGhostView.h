#pragma once
// Level 2: the ghost girl, turned in 30 chained tool steps into a normal girl with wings and a
// dress. Every node is built at set-up; the steps only move, show, hide, fade and re-texture.
//
// Files: girlGhostView.cpp (set-up), frame.cpp (arrival, departure, hints, burst, praise,
// progress panel, flash, finale), touch.cpp (the step-code table and the three handlers), then
// one file per group of steps (steps_01_03_injection.cpp ... steps_27_30_wings.cpp).
#include <functional>
#include <string>

#include "eng/engine.h"

class girlGhostView : public eng::Layer {
public:
    static eng::Scene* createScene();
    static girlGhostView* create();
    ~girlGhostView() override = default;

    bool init() override;   // the set-up
    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);
    void KeyReleased(eng::KeyCode) {}   // no keyboard listener is registered

    // --- the step frame -----------------------------------------------------------
    void toolCome(float step);
    void toolGo(float k);
    void touchSoundGirl();
    void OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int times);
    void TapEffect(eng::Vec2 pos, float delay, float scale, int times, int rotation);
    void toolEndParticle(eng::Vec2 pos);
    void progressbar_Come();
    void progressbar_go();
    void whiteFlash();
    void ViewEndParticle(float);

    // One row per step code set: the member, its ready, dragging and done values, and the
    // routines touch began, moved and ended run for it. Rows stand in member order, which is
    // the order the pick-up tests them in.
    struct StepRow {
        int step;
        int girlGhostView::*state;
        int ready, dragging, done;
        bool (girlGhostView::*pick)(const StepRow&);      // null for none
        void (girlGhostView::*drag)(const StepRow&);
        void (girlGhostView::*release)(const StepRow&);
    };
    static const StepRow kStepRows[];
    static const int kStepRowCount;

    // --- members (zero at creation; public for the tests and the host's traces) -------------
    eng::Vec2 TouchPoint;
    eng::Vec2 ToolHome[5];                     // entries 1 to 4
    eng::ParticleSystem* burstParticle = nullptr;
    eng::ParticleSystem* finaleParticle = nullptr;
    eng::Sprite* ProgressPanel = nullptr;
    eng::ProgressBar* RubProgress = nullptr;
    eng::Sprite* FingerCollider = nullptr;
    eng::Sprite* WhiteFlash = nullptr;
    eng::Sprite* backgroundSprite = nullptr;
    eng::Sprite* ToolTray = nullptr;
    eng::SkeletonNode* girlSkeleton = nullptr;
    eng::Sprite* bodySprite = nullptr;
    eng::Sprite* hammerFace = nullptr;
    eng::Sprite* hammerHair = nullptr;
    eng::Sprite* eyeBack = nullptr;
    eng::Sprite* skullBack = nullptr;
    eng::Sprite* skullFront = nullptr;
    eng::Sprite* tissueDust = nullptr;
    eng::Sprite* lightBody = nullptr;
    eng::Sprite* lightFace = nullptr;
    eng::Sprite* eyeBrowLeft = nullptr;
    eng::Sprite* eyeBrowRight = nullptr;
    eng::Sprite* hairSprite = nullptr;
    eng::Sprite* hairUp = nullptr;
    eng::Sprite* hairHook = nullptr;
    eng::Sprite* eyeLashes = nullptr;
    eng::Sprite* makeoverOverlay = nullptr;
    eng::Sprite* injectionThumb = nullptr;
    eng::Sprite* injectionTool = nullptr;
    eng::Sprite* bottleThumb = nullptr;
    int injectionState = 0;
    eng::Layer* potionLayer = nullptr;
    eng::Sprite* potionBackground = nullptr;
    eng::Sprite* stoveBack = nullptr;
    eng::Sprite* stoveFront = nullptr;
    eng::Sprite* potBack = nullptr;
    eng::Sprite* potWater = nullptr;
    eng::Sprite* potLeaves = nullptr;
    eng::Sprite* potFront = nullptr;
    eng::Sprite* jugShadow = nullptr;
    eng::Sprite* jugThumb = nullptr;
    eng::Sprite* jugTool = nullptr;
    eng::Sprite* waterStream = nullptr;
    int jugState = 0;
    eng::Sprite* leavesShadow = nullptr;
    eng::Sprite* leavesPlate = nullptr;
    int leavesState = 0;
    eng::Sprite* cupShadow = nullptr;
    eng::Sprite* cupBack = nullptr;
    eng::Sprite* cupLiquid = nullptr;
    eng::Sprite* cupFront = nullptr;
    eng::Sprite* faceLiquid = nullptr;
    int cupState = 0;
    eng::Sprite* sprayThumb = nullptr;
    eng::Sprite* sprayTool = nullptr;
    int sprayState = 0;
    eng::Sprite* hammerThumb = nullptr;
    eng::Sprite* hammerTool = nullptr;
    int hammerState = 0;
    eng::Sprite* tissueThumb = nullptr;
    eng::Sprite* tissueTool = nullptr;
    int tissueState = 0;
    eng::Sprite* eyeBoxBack = nullptr;
    eng::Sprite* eyeBoxFront = nullptr;
    eng::Sprite* eyeBalls[3] = {};             // entries 1, 2
    eng::Sprite* eyeSockets[3] = {};           // entries 1, 2
    int eyeBallState = 0;
    eng::Sprite* mouthThumb = nullptr;
    eng::Sprite* mouthTool = nullptr;
    int mouthState = 0;
    eng::Layer* machineLayer = nullptr;
    eng::Sprite* machineBackground = nullptr;
    eng::Sprite* machineBowlBack = nullptr;
    eng::Sprite* machineWater = nullptr;
    eng::Sprite* machineStone = nullptr;
    eng::Sprite* machineRing = nullptr;
    eng::Sprite* machineBody = nullptr;
    eng::Sprite* machineBowlFront = nullptr;
    eng::Sprite* machineButton = nullptr;
    eng::Sprite* stoneBowlShadow = nullptr;
    eng::Sprite* stoneBowlStones = nullptr;
    eng::Sprite* stoneBowlFront = nullptr;
    int stoneBowlState = 0;
    int mixerState = 0;
    eng::Sprite* facePackBowlBack = nullptr;
    eng::Sprite* facePackPaste = nullptr;
    eng::Sprite* facePackBowlFront = nullptr;
    eng::Sprite* facePackApplier = nullptr;
    eng::Sprite* facePackMask = nullptr;
    int facePackState = 0;
    eng::Sprite* noseBoard = nullptr;
    eng::Sprite* lipLiquid = nullptr;
    eng::Sprite* noseLiquid = nullptr;
    eng::Sprite* noseColour = nullptr;
    eng::Sprite* lipColour = nullptr;
    eng::Sprite* colourBowls[4] = {};          // entries 0 to 3
    int colourBowlState = 0;
    int lipColourState = 0;
    int noseColourState = 0;
    eng::Sprite* makeupTissueThumb = nullptr;
    eng::Sprite* makeupTissueTool = nullptr;
    int makeupTissueState = 0;
    eng::Sprite* eyeBrowMarkerThumb = nullptr;
    eng::Sprite* eyeBrowMarkerTool = nullptr;
    int eyeBrowState = 0;
    eng::Sprite* shampooShadow = nullptr;
    eng::Sprite* shampooBottle = nullptr;
    eng::Sprite* shampooFoam = nullptr;
    int shampooState = 0;
    eng::Sprite* hairThumbs[5] = {};           // entries 1 to 4
    eng::Sprite* hairLocks[5] = {};            // entries 1 to 4
    int hairState = 0;
    eng::Sprite* scannerThumb = nullptr;
    eng::Sprite* scannerLine = nullptr;
    eng::Sprite* scannerLeft = nullptr;
    eng::Sprite* scannerRight = nullptr;
    int scannerState = 0;
    eng::Layer* wingLayer = nullptr;
    eng::Sprite* wingBackground = nullptr;
    eng::Sprite* wingsBoard = nullptr;
    eng::Sprite* wingsBoardParts[4] = {};      // entries 1 to 3
    eng::Sprite* wingsGlow = nullptr;
    eng::Sprite* magicBottleShadow = nullptr;
    eng::Sprite* magicBottle = nullptr;
    eng::Sprite* greenLiquid = nullptr;
    eng::Sprite* redLiquid = nullptr;
    int magicBottleState = 0;
    eng::Sprite* wingsThumb = nullptr;
    int wingsState = 0;
    eng::Sprite* dressThumb = nullptr;
    int dressState = 0;
    int HitCount = 0;
    int SelectedIndex = 0;
    eng::ParticleSystem* stoveFire = nullptr;
    eng::ParticleSystem* steamParticle = nullptr;
    eng::ParticleSystem* sprayParticle = nullptr;
    eng::ParticleSystem* meltingParticle = nullptr;
    eng::ParticleSystem* stoneParticle = nullptr;
    eng::ParticleSystem* dustParticle = nullptr;
    eng::ParticleSystem* magicWallParticle = nullptr;
    eng::ParticleSystem* magicLiquidParticle = nullptr;
    eng::Sprite* HintHand = nullptr;
    unsigned char horrorSoundOn = 0;

    // --- per-step routines (one group of steps per file) --------------------------------
    // Steps 1 to 3: bottle and injection.
    void bottleCome();
    bool bottlePick(const StepRow&);
    void bottleDrag(const StepRow&);
    void bottleRelease(const StepRow&);
    void injectionFillCome();
    bool injectionFillPick(const StepRow&);
    void injectionFillDrag(const StepRow&);
    void injectionFillRelease(const StepRow&);
    void injectionFaceCome();
    bool injectionFacePick(const StepRow&);
    void injectionFaceDrag(const StepRow&);
    void injectionFaceRelease(const StepRow&);
    // Steps 4 to 7: the potion kitchen (the jug serves step 13 too).
    void jugPotCome();
    bool jugPick(const StepRow&);
    void jugPotDrag(const StepRow&);
    void jugRelease(const StepRow&);
    void leavesCome();
    bool leavesPick(const StepRow&);
    void leavesDrag(const StepRow&);
    void leavesRelease(const StepRow&);
    void potCome();
    bool potPick(const StepRow&);
    void potDrag(const StepRow&);
    void potRelease(const StepRow&);
    void cupCome();
    bool cupPick(const StepRow&);
    void cupDrag(const StepRow&);
    void cupRelease(const StepRow&);
    // Steps 8 to 12: spray, hammer, tissue, eye balls, mouth.
    void sprayCome();
    bool sprayPick(const StepRow&);
    void sprayDrag(const StepRow&);
    void sprayRelease(const StepRow&);
    void hammerCome();
    bool hammerPick(const StepRow&);
    void hammerDrag(const StepRow&);
    void hammerRelease(const StepRow&);
    void tissueCome();
    bool tissuePick(const StepRow&);
    void tissueDrag(const StepRow&);
    void tissueRelease(const StepRow&);
    void eyeBallCome();
    bool eyeBallPick(const StepRow&);
    void eyeBallDrag(const StepRow&);
    void eyeBallRelease(const StepRow&);
    void mouthCome();
    bool mouthPick(const StepRow&);
    void mouthDrag(const StepRow&);
    void mouthRelease(const StepRow&);
    // Steps 13 to 16: mixer and face pack.
    void jugMixerCome();
    void jugMixerDrag(const StepRow&);
    void stoneBowlCome();
    bool stoneBowlPick(const StepRow&);
    void stoneBowlDrag(const StepRow&);
    void stoneBowlRelease(const StepRow&);
    void mixerCome();
    bool mixerTap(const StepRow&);
    void facePackCome();
    bool facePackPick(const StepRow&);
    void facePackDrag(const StepRow&);
    void facePackRelease(const StepRow&);
    // Steps 17 to 22: colours, make-up tissue, eyebrows.
    void colourBowlCome(int pour);
    bool colourBowlPick(const StepRow&);
    void colourBowlDrag(const StepRow&);
    void colourBowlRelease(const StepRow&);
    void lipColourCome();
    bool lipColourPick(const StepRow&);
    void lipColourDrag(const StepRow&);
    void lipColourRelease(const StepRow&);
    void noseColourCome();
    bool noseColourPick(const StepRow&);
    void noseColourDrag(const StepRow&);
    void noseColourRelease(const StepRow&);
    void makeupTissueCome();
    bool makeupTissuePick(const StepRow&);
    void makeupTissueDrag(const StepRow&);
    void makeupTissueRelease(const StepRow&);
    void eyeBrowCome();
    bool eyeBrowPick(const StepRow&);
    void eyeBrowDrag(const StepRow&);
    void eyeBrowRelease(const StepRow&);
    void eyeBrowRearm();
    // Steps 23 to 26: makeover turn, shampoo, hair, scanner.
    void shampooCome();
    bool shampooPick(const StepRow&);
    void shampooDrag(const StepRow&);
    void shampooRelease(const StepRow&);
    void hairLocksCome();
    bool hairLockPick(const StepRow&);
    void hairLockDrag(const StepRow&);
    void hairLockRelease(const StepRow&);
    void hairLockRearm();
    void hairTieCome();
    bool hairTieTap(const StepRow&);
    bool hairSetTap(const StepRow&);
    void scannerCome();
    bool scannerPick(const StepRow&);
    void scannerDrag(const StepRow&);
    void scannerRelease(const StepRow&);
    // Steps 27 to 30: magic liquids, board break, wings, dress.
    void magicBottleCome(int pour);
    bool magicBottlePick(const StepRow&);
    void magicBottleDrag(const StepRow&);
    void magicBottleRelease(const StepRow&);
    void wingsBoardBreak();
    void wingsCome();
    bool wingsPick(const StepRow&);
    void wingsDrag(const StepRow&);
    void wingsRelease(const StepRow&);
    void dressCome();
    bool dressPick(const StepRow&);
    void dressDrag(const StepRow&);
    void dressRelease(const StepRow&);

    // --- small shared pieces of the frame ----------------------------------------------
    void SlideSound();
    // The 1 s back-eased slide by dx, spawned with its SlideSound when sound is set.
    eng::Action* slide(float dx, bool sound = true);
    // The jelly: six 0.1 s scales that pop a node into view.
    static eng::Action* jelly();
    // Runs fn after seconds, on the layer.
    void afterDelay(float seconds, std::function<void()> fn);
    // The 5 x 5 target rectangle whose lower-left corner is at p.
    static eng::Rect smallTarget(eng::Vec2 p) { return eng::Rect(p.x, p.y, 5, 5); }
    void addRubProgress();   // RubProgress += 0.3921, added in double and kept as float
    static eng::Action* frames(const char* pattern, std::initializer_list<int> numbers, float perFrame);

protected:
    girlGhostView() = default;
    friend struct LayerAllocator;
};
