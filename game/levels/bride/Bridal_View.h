#pragma once
// Level 3: the ghost bride, healed with 25 tools one after the other.
//
// Files of this scene, in the order of the story:
//   Bridal_View.cpp                the factory and the set-up (every node built up front)
//   frame.cpp                      the tool table, arrivals, departures, unlock timer, burst,
//                                  praise, progress panel, timed helpers and the finale
//   hints.cpp                      the hint routines and the hint table
//   touch.cpp                      the three touch handlers: pick-up, drag, early release
//   steps_01_04_wounds.cpp         vaccine, scissors, tweezer, needle
//   steps_05_08_face_spots.cpp     nose cream, spray, cotton, powder scoop
//   steps_09_12_cream_making.cpp   cream tube, water jug, glycerin, spoon
//   steps_13_15_skin.cpp           skin cream painting, sharpener, drill (the makeover turn)
//   steps_16_17_blood.cpp          blood bottle, injection
//   steps_18_25_dress_makeup.cpp   dress, hair and the make-up carousel up to the level end
#include <functional>

#include "eng/engine.h"

class Bridal_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Bridal_View* create();
    bool init() override;
    ~Bridal_View() override;

    // --- touch handlers ------------------------------------------------------------
    virtual bool TouchBegan(eng::Touch* touch);
    virtual void TouchMoved(eng::Touch* touch);
    virtual void TouchEnded(eng::Touch* touch);

    // --- frame routines ------------------------------------------------------------
    void ToolCome(int tool);
    void ToolOut(int tool);
    void touch_manage(float dt);
    void ToolCompleteParticle(eng::Vec2 position, float scale, float delay, const std::string& file);
    void Appriciation_Sound();
    void ProgressPanel_Come(float delay);
    void ProgressPanel_Go(float delay);
    void horrorSound(float dt);
    void Hair_Opacity(float dt);
    void Touchwood_Sound(float dt);
    void ScissorAnim_Method(float dt);
    void ViewEndParticle(float dt);

    // --- hint routines ---------------------------------------------------------------
    void OneWayHandMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int count);
    void HandTapEffect(eng::Vec2 position, float delay, float scale, int count, int rotation);
    void ArrowIndication(eng::Vec2 position, float delay, float scale, int count, int index);
    void Round1Indi1(eng::Vec2 position, float delay, float scale, int count, int index, int ignored);
    void OneWayHand(int tool);

    // --- state -------------------------------------------------------------------------
    int ToolState = 0;
    int TouchLock = 0;
    int HitCount = 0;
    int LoopSoundId = 0;
    int PraiseCount = 0;
    eng::Vec2 ToolHome;
    eng::Vec2 TouchPoint;        // last touch in the layer's space
    eng::Vec2 TouchWindow;       // last touch in window coordinates (painting strokes)
    eng::Vec2 TouchWindowPrev;

    // --- nodes (owned by the scene graph) -------------------------------------------------
    eng::SkeletonNode* BrideSkeleton = nullptr;
    eng::Sprite* Background = nullptr;
    eng::Sprite* ProgressPanel = nullptr;
    eng::ProgressBar* RubProgress = nullptr;
    eng::Sprite* HitMarker[4] = {};
    eng::Sprite* PaintMarker[11] = {};
    eng::Sprite* FingerCollider = nullptr;
    eng::Sprite* RubArea = nullptr;
    eng::Sprite* SoundGateNode = nullptr;
    eng::Sprite* WhiteFlash = nullptr;
    eng::Sprite* ToolTray = nullptr;

    eng::DrawNode* PaintStencil = nullptr;
    eng::ClippingNode* PaintClip = nullptr;   // the stencil's clipping node
    eng::Sprite* SkinFaceClipped = nullptr;

    // overlays on the bride
    eng::Sprite* SkinFace = nullptr;
    eng::Sprite* BodyOverlay = nullptr;
    eng::Sprite* DressOverlay = nullptr;
    eng::Sprite* NecklaceOverlay = nullptr;
    eng::Sprite* SharpenerFace = nullptr;
    eng::Sprite* FaceOverlay = nullptr;
    eng::Sprite* BlushOverlay = nullptr;
    eng::Sprite* EyeShadowOverlay = nullptr;
    eng::Sprite* EyeLashOverlay = nullptr;
    eng::Sprite* EarringOverlay[4] = {};      // 1 to 3
    eng::Sprite* HairShadow[3] = {};          // 1 and 2
    eng::Sprite* LipOverlay = nullptr;
    eng::Sprite* BloodBottlePart[4] = {};     // 1 to 3
    eng::ProgressBar* BloodBottleBar = nullptr;
    eng::Sprite* BoneCrack = nullptr;
    eng::Sprite* NoseCreamOverlay = nullptr;

    // the cream-making close-up
    eng::Layer* MakingLayer = nullptr;
    eng::Sprite* MakingBackground = nullptr;
    eng::Sprite* MakingBowl[5] = {};          // 1 to 4

    // tools and their companions
    eng::Sprite* VaccineBottleBack = nullptr;
    eng::Sprite* VaccineSyringe = nullptr;
    eng::Sprite* VaccineBottleFront = nullptr;
    eng::Sprite* ScissorsTool = nullptr;
    eng::ParticleSystem* HairDropParticle = nullptr;
    eng::Sprite* TweezerTool = nullptr;
    eng::Sprite* TweezerUpper = nullptr;
    eng::Sprite* NeedleTool = nullptr;
    eng::Sprite* NoseCreamTool = nullptr;
    eng::Sprite* SprayTool = nullptr;
    eng::ParticleSystem* SprayParticle = nullptr;
    eng::Sprite* CottonTool = nullptr;
    eng::Sprite* PowderBox = nullptr;
    eng::Sprite* PowderScoop = nullptr;
    eng::Sprite* ScoopPowder = nullptr;
    eng::Sprite* CreamTube = nullptr;
    eng::Sprite* CreamDrop = nullptr;
    eng::Sprite* WaterJug = nullptr;
    eng::Sprite* WaterPour = nullptr;
    eng::Sprite* GlycerinTool = nullptr;
    eng::Sprite* GlycerinPour = nullptr;
    eng::Sprite* MixSpoon = nullptr;
    eng::Sprite* CreamBowl[3] = {};           // 1 the bowl, 2 the applicator
    eng::Sprite* SharpenerTool = nullptr;
    eng::Sprite* DrillTool = nullptr;
    eng::Sprite* BloodBottleTool = nullptr;
    eng::Sprite* InjectionTool = nullptr;
    eng::Sprite* DressTool = nullptr;
    eng::Sprite* HairTool = nullptr;
    eng::Sprite* LipstickTool = nullptr;
    eng::Sprite* EarringTool = nullptr;
    eng::Sprite* BlushTool = nullptr;
    eng::Sprite* NecklaceTool = nullptr;
    eng::Sprite* EyeLashTool = nullptr;
    eng::Sprite* EyeShadowTool = nullptr;

    eng::ParticleSystem* BurstParticle = nullptr;
    eng::ParticleSystem* FinaleParticle = nullptr;

    // hints: arrows 1 to 15 and rings 1 to 20 (index 0 unused)
    eng::Sprite* HintHand = nullptr;
    eng::Sprite* ArrowHand[16] = {};
    eng::Sprite* RoundIndicator[21] = {};

    // --- the tool table (frame.cpp) ----------------------------------------------------
    using SpriteOf = eng::Sprite* (*)(Bridal_View&);
    struct ToolRow {
        int ready;
        int held;              // 0: a tap with no held code (163)
        SpriteOf picked;
        const char* pickImage; // texture on pick, or null
        bool panel;            // the pick slides the progress panel in
        int next;              // the code the step's success sets
    };
    static const ToolRow kToolTable[];
    static const int kToolRows;
    static const ToolRow* rowByReady(int code);
    static const ToolRow* rowByHeld(int code);

    // Everything below is public too: the tables and the tests reach it.
    // --- touch: the drag of each held code and its early release ---------------------
    struct DragRow {
        int held;
        eng::Vec2 colliderOffset;
        float colliderScale;
        void (Bridal_View::*onMove)();   // the hit test and what a hit does
    };
    struct ReleaseRow {
        int held;
        void (Bridal_View::*atRelease)();      // extra work at the release itself, or null
        void (Bridal_View::*returnToTray)();   // after the fly-back, or null
    };
    static const DragRow kDragTable[];
    static const ReleaseRow kReleaseTable[];
    void PickUp(const ToolRow& row, eng::Sprite* tool);
    void EarlyRelease(const ToolRow& row, eng::Sprite* tool);

    // --- small helpers -----------------------------------------------------------------
    void after(float seconds, std::function<void()> fn);     // a closure on the scene layer
    static void park(eng::Sprite* s);                        // stop, clear and park a hint sprite
    void requestUnlock(float seconds);
    void addRub(double amount);
    bool barInWindow() const;
    bool colliderHits(eng::Node* target) const;
    void playOnce(const char* file);
    void rubSound(const char* file, float seconds);
    void stopLoopSound();
    void setSlotAlpha(const char* slot, float a);

    // --- steps, one routine per hit or per release ------------------------------------------
    // tools 1 to 4
    void Syringe_Fill();
    void Syringe_Inject();
    void Scissor_Cut();
    void Tweezer_Pluck();
    void Needle_Sew();
    void Syringe_ReleaseFilled();
    void Syringe_Back();
    void SyringeFilled_Back();
    void Scissor_Back();
    void Tweezer_Release();
    void Tweezer_Back();
    void Needle_Back();
    // tools 5 to 8
    void NoseCream_Hit();
    void Spray_Move();
    void Cotton_Move();
    void Cotton_Complete();
    void Scoop_Dip();
    void Scoop_Pour();
    void NoseCream_Back();
    void Spray_Back();
    void Cotton_Release();
    void Cotton_Back();
    void Scoop_Back();
    void ScoopFilled_Release();
    // tools 9 to 12
    void CreamTube_Hit();
    void WaterJug_Hit();
    void Glycerin_Hit();
    void Spoon_Dip();
    void Spoon_Stir();
    void Stir_Complete();
    void CreamTube_Back();
    void WaterJug_Back();
    void Glycerin_Back();
    void Spoon_Back();
    void SpoonStir_Release();
    // tools 13 to 15
    void SkinCream_Paint();
    void Paint_Complete();
    void Sharpener_Rub();
    void Drill_Rub();
    void Sharpener_Complete();
    void Drill_Complete();
    void StopLoop_Release();
    void Sharpener_Back();
    void Drill_Back();
    void MagicPhase();
    // tools 16 and 17
    void BloodBottle_Drop();
    void BloodBottle_Tap();
    void Injection_Hit();
    void BloodBottle_Back();
    void Injection_Back();
    // tools 18 to 25
    void DropTool_Move();
    void Dress_Drop();
    void Hair_Drop();
    void Lipstick_Drop();
    void Earring_Drop();
    void Blush_Drop();
    void Necklace_Drop();
    void EyeLash_Drop();
    void EyeShadow_Drop();
    void DropTool_Back();

    // arrival extras (the "also on arrival" column)
    void Arrive_Spray();
    void Arrive_Powder();
    void Arrive_SkinCream();
    void Arrive_Sharpener();
    void Arrive_Drill();

};
