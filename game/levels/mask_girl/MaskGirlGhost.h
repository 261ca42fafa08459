#pragma once
// Level 4: the masked ghost girl, treated in 28 tool steps from an injection to a paper mask
// carved with a drill. Every node is built at set-up; the steps only move, show, hide, fade and
// re-texture them.
//
// Files, in the order of the story:
//   MaskGirlGhost.cpp              the factory and the set-up (every node, in draw order)
//   frame.cpp                      arrival and departure, bursts, praise, progress panel, finale
//   hints.cpp                      the glide, back-and-forth and arrow hints, and HandMethod
//   touch.cpp                      the three touch handlers and their step tables
//   steps_01_05_worms.cpp          injection, saw, tissue, spray, worms
//   steps_06_11_eyes.cpp           green liquid, cream tube, cotton, bandages, eyes
//   steps_12_17_roller.cpp         bandages off, lip guard, glucose, hair, roller
//   steps_18_22_cream.cpp          cream making and the normal girl
//   steps_23_28_drill.cpp          mask making and the drilled paper mask, the level end
#include <functional>
#include <string>
#include <vector>

#include "eng/engine.h"

class MaskGirlGhost : public eng::Layer {
public:
    static eng::Scene* createScene();
    static MaskGirlGhost* create();
    ~MaskGirlGhost() override = default;
    bool init() override;   // the set-up

    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);

    // --- the step frame ------------------------------------------------------------------
    void ToolCome(int step, float delay);
    void ToolOut(int k, float delay);
    void Intersects_Sound();
    void Appriciation_Sound();
    void ToolCompleteParticle(eng::Vec2 position, float scale, float delay, const std::string& file);
    void ViewComplete(float);
    void ProgressPanel_Come(float delay);
    void ProgressPanel_Go(float delay);

    // --- hints -----------------------------------------------------------------------------
    void OneWayHandMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int times);
    void TwoWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int times);
    void ArrowIndication(eng::Vec2 position, float delay, float scale, int times, int index);
    void HandMethod(int hintCase);

    // --- members (zero at creation; public for the tests and the host's traces) -------------
    eng::Vec2 TouchPoint;
    eng::Vec2 ToolHome;
    eng::Vec2 StrokePoint;
    eng::Vec2 PrevTouchPoint;
    int LoopSoundId = 0;
    int HitCount = 0;
    int StrokeCount = 0;
    int ToolState = 0;
    unsigned char TouchEnabled = 0;   // 1: touches are accepted

    int SprayIndex = 0;
    int SelectedIndex = 0;
    int CreamIndex = 0;
    int BandageIndex = 0;
    int EyeballIndex = 0;
    int EyeIndex = 0;
    int BandageOffIndex = 0;
    int HairPathIndex = 0;
    int HairPathLeft = 0;

    // shared nodes
    eng::Sprite* Background = nullptr;
    eng::Sprite* ProgressPanel = nullptr;
    eng::ProgressBar* RubProgress = nullptr;
    eng::ParticleSystem* FinaleParticle = nullptr;
    eng::Sprite* HintHand = nullptr;
    eng::Sprite* ArrowHand[16] = {};           // 1 to 15
    eng::Sprite* WhiteFlash = nullptr;
    eng::Sprite* TargetMarker1 = nullptr;
    eng::Sprite* TargetMarker2 = nullptr;
    eng::Sprite* SoundGateNode = nullptr;
    eng::SkeletonNode* GhostSkeleton = nullptr;
    eng::SkeletonNode* NormalGirlSkeleton = nullptr;
    eng::ParticleSystem* StepBurstParticle = nullptr;

    // steps 1 to 5
    eng::Sprite* InjectionThumb = nullptr;
    eng::Sprite* InjectionTool = nullptr;
    eng::Sprite* MaskPiece1 = nullptr;
    eng::Sprite* MaskPiece2 = nullptr;
    eng::Sprite* SawThumb = nullptr;
    eng::Sprite* SawTool = nullptr;
    eng::ParticleSystem* SawParticle = nullptr;
    eng::Sprite* TissueSpot[5] = {};           // 1 to 4
    eng::Sprite* TissueThumb = nullptr;
    eng::Sprite* TissueTool = nullptr;
    eng::Sprite* TissueDirt = nullptr;
    eng::Sprite* WoundMarker[4] = {};          // 1 to 3
    eng::Sprite* SprayBottle = nullptr;
    eng::ParticleSystem* SprayParticle = nullptr;
    eng::Sprite* WormPlate = nullptr;
    eng::Sprite* PlateWorm[11] = {};           // 1 to 10
    eng::Sprite* TweezerThumb = nullptr;
    eng::Sprite* TweezerTool = nullptr;
    eng::Sprite* FaceWorm[11] = {};            // 1 to 10
    eng::Sprite* TweezerWorm = nullptr;

    // steps 6 to 11
    eng::Sprite* SachetBack = nullptr;
    eng::Sprite* ScissorTool = nullptr;
    eng::Sprite* ScissorOverlay = nullptr;
    eng::Sprite* SachetFront = nullptr;
    eng::Sprite* CreamTubeThumb = nullptr;
    eng::Sprite* CreamTubeTool = nullptr;
    eng::Sprite* BloodMarker[5] = {};          // 1 to 4
    eng::Sprite* CottonTool = nullptr;
    eng::Sprite* CottonBlood = nullptr;
    eng::Sprite* BandageThumb = nullptr;
    eng::Sprite* BandageTool = nullptr;
    eng::Sprite* EyeMarker[3] = {};            // 1, 2
    eng::Sprite* EyeDropper = nullptr;
    eng::ParticleSystem* DropParticle = nullptr;
    eng::Sprite* EyeBoxBack = nullptr;
    eng::Sprite* BoxEyeball[3] = {};           // 1, 2
    eng::Sprite* EyeBoxFront = nullptr;
    eng::Sprite* HeldEyeball = nullptr;

    // steps 13 to 17
    eng::Sprite* LipGuardThumb = nullptr;
    eng::Sprite* LipGuardTool = nullptr;
    eng::Sprite* GlucoseThumb = nullptr;
    eng::Sprite* DripTap = nullptr;
    eng::Sprite* GlucoseDrip = nullptr;
    eng::Sprite* HairGuideLine = nullptr;
    eng::Sprite* HairScissorThumb = nullptr;
    eng::Sprite* HairScissorTool = nullptr;
    eng::ParticleSystem* HairCutEffect = nullptr;
    eng::Sprite* RollerThumb = nullptr;
    eng::Sprite* RollerTool = nullptr;

    // steps 18 to 21
    eng::Sprite* CreamTable = nullptr;
    eng::Sprite* MixingBowlBack = nullptr;
    eng::Sprite* CreamMix = nullptr;
    eng::Sprite* BowlPowder = nullptr;
    eng::Sprite* BowlLiquid = nullptr;
    eng::Sprite* MixingBowlFront = nullptr;
    eng::Sprite* LiquidJar = nullptr;
    eng::ParticleSystem* LiquidPourEffect = nullptr;
    eng::Sprite* PowderBowl = nullptr;
    eng::Sprite* PowderBowlFill = nullptr;
    eng::Sprite* PowderBowlOverlay = nullptr;
    eng::Sprite* PowderBowlBack = nullptr;
    eng::Sprite* MixSpoon = nullptr;
    eng::Sprite* PowderLump = nullptr;
    eng::Sprite* CreamHand = nullptr;

    // steps 23 to 28
    eng::Sprite* MaskTable = nullptr;
    eng::Sprite* MaskBoxThumb = nullptr;
    eng::Sprite* MaskBowlBack = nullptr;
    eng::Sprite* MaskBowlFlour = nullptr;
    eng::Sprite* MaskBowlWater = nullptr;
    eng::Sprite* MaskBowlFront = nullptr;
    eng::Sprite* WaterJug = nullptr;
    eng::ParticleSystem* WaterPourEffect = nullptr;
    eng::Sprite* FlourBag = nullptr;
    eng::ParticleSystem* FlourPourEffect = nullptr;
    eng::Sprite* MaskMixSpoon = nullptr;
    eng::Sprite* MaskBox = nullptr;
    eng::ProgressBar* MaskBoxFill = nullptr;
    eng::Sprite* MaskBoxRim = nullptr;
    eng::Sprite* FilledBowl = nullptr;
    eng::Sprite* FilledBowlContent = nullptr;
    eng::Sprite* FilledBowlFront = nullptr;
    eng::ParticleSystem* BowlPourEffect = nullptr;
    eng::Sprite* PaperThumb = nullptr;
    eng::Sprite* PaperTool = nullptr;
    eng::DrawNode* DrillStencil = nullptr;
    eng::ClippingNode* MaskClip = nullptr;
    eng::Sprite* CarvedPaper = nullptr;
    eng::Sprite* DrillMarker[78] = {};         // 1 to 77
    eng::Sprite* DrillTool = nullptr;

    // --- the Parts' point lists, in their order -------------------------------------------
    static const eng::Vec2 kSawPath[13];
    struct WormRow { eng::Vec2 plate; float plateRotation; eng::Vec2 face; float faceRotation; eng::Vec2 grip; };
    static const WormRow kWorms[11];           // 1 to 10
    static const eng::Vec2 kCreamPoint[4];     // 1 to 3
    static const eng::Vec2 kDropPoint[3];      // 1, 2
    struct HairRow { eng::Vec2 point; float angle; };
    static const HairRow kHairPath[14];
    static const eng::Vec2 kDrillPoints[78];   // 1 to 77

    // --- touch tables (touch.cpp) ----------------------------------------------------------
    struct PickRow { int ready; void (MaskGirlGhost::*pick)(); };
    struct MoveRow { int dragging; void (MaskGirlGhost::*drag)(); };
    struct ReleaseRow { int dragging; void (MaskGirlGhost::*release)(); };
    static const PickRow kPicks[];
    static const MoveRow kMoves[];
    static const ReleaseRow kReleases[];

    // --- steps 1 to 5 ------------------------------------------------------------------------
    void InjectionCome(float delay);
    void InjectionPick();
    void Injection_Method();
    void InjectionRelease();
    void SawCome(float delay);
    void SawPick();
    void Saw_Method();
    void SawRelease();
    void TissueCome(float delay);
    void TissuePick();
    void Tissue_Method();
    void TissueRelease();
    void SprayCome(float delay);
    void SprayPick();
    void Spray_Method();
    void SprayRelease();
    void InsectsShow(float);
    void TweezerCome(float delay);
    void TweezerPick();
    void Plucker_Method();
    void GripRelease();
    void InsectsHide_Method();
    void PlateAction();
    void WormPick();
    void Plucker_Method2();
    void CarryRelease();
    void PlateOut(float delay);

    // --- steps 6 to 11 -----------------------------------------------------------------------
    void SachetCome(float delay);
    void SachetCut();
    void SachetPick();
    void Scissor_Method();
    void PourRelease();
    void GreenLiquidHide(float);
    void CreamTubeCome(float delay);
    void CreamTubePick();
    void Tube_Method();
    void CreamTubeRelease();
    void TubeCreamShow();
    void CottonCome(float delay);
    void CottonPick();
    void ScissorBlood_Method();
    void CottonRelease();
    void BandageCome(float delay);
    void BandagePick();
    void Bandage_Method();
    void BandageRelease();
    void BandageShow();
    void DropperCome(float delay);
    void DropperPick();
    void EyeDroper_Method();
    void DropperRelease();
    void EyeballCome(float delay);
    void EyeballPick();
    void EyeFix_method();
    void EyeballRelease();
    void EyeShow();

    // --- steps 12 to 17 ----------------------------------------------------------------------
    void BandagesOffCome();
    void BandageOffTap();
    void BandageHide();
    void LipGuardCome(float delay);
    void LipGuardPick();
    void LipGard_Method();
    void LipGuardRelease();
    void GlucoseCome(float delay);
    void GlucoseTap();
    void DripCome(float delay);
    void DripTapTap();
    void DripRun();
    void SkinColorChange(float);
    void HairScissorCome(float delay);
    void HairScissorPick();
    void HairScissor_Method();
    void HairScissorRelease();
    void HairCutTap();
    void ScissorMoveAction();
    void HairFlash(float delay);
    void RollerCome(float delay);
    void RollerPick();
    void Roller_method();
    void RollerRelease();
    void CreamTableFlash(float delay);

    // --- steps 18 to 22 ----------------------------------------------------------------------
    void PowderCome();
    void PowderPick();
    void YellowPowder_Method();
    void PowderRelease();
    void JarCome();
    void JarPick();
    void GreenLiquid_Method();
    void JarRelease();
    void SpoonCome();
    void SpoonPick();
    void SpoonSet_Method();
    void SpoonRelease();
    void StirPick();
    void Spoon_Method();
    void StirRelease();
    void CreamTableOut(float delay);
    void CreamHandCome();
    void CreamHandPick();
    void CreamHand_Method();
    void CreamHandRelease();
    void NormalGirlFlash(float delay);
    void MaskTableCome(float delay);

    // --- steps 23 to 28 ----------------------------------------------------------------------
    void FlourCome();
    void FlourPick();
    void MaskPowder_Method();
    void FlourRelease();
    void WaterCome();
    void WaterPick();
    void MaskWater_Method();
    void WaterRelease();
    void MaskSpoonCome();
    void MaskSpoonPick();
    void MaskSpoonSet_Method();
    void MaskSpoonRelease();
    void MaskStirPick();
    void MaskSpoon_Method();
    void MaskStirRelease();
    void BoxTap();
    void FilledBowlCome(float delay);
    void FilledBowlPick();
    void BoxBowl_Method();
    void FilledBowlRelease();
    void BoxFlash(float delay);
    void PaperCome(float delay);
    void PaperPick();
    void Paper_Method();
    void PaperRelease();
    void PaperTap();
    void DrillCome(float delay);
    void DrillPick();
    void Drill_Method();
    void DrillRelease();
    void DrillOut(float delay);
    void MaskMakingProcess(int stage);

    // --- small shared pieces (frame.cpp) ----------------------------------------------------
    // The 1 s back-eased arrival from 1000 right: after delay, with the slide sound and then
    // `arrived` on the lead node; the companions slide with it, silently.
    void SlideIn(eng::Node* lead, std::initializer_list<eng::Node*> with, float delay, std::function<void()> arrived);
    // The departure: after delay a 1 s move by dx eased back-in; the lead has the slide sound
    // and then `gone` when given.
    void SlideOut(eng::Node* lead, const std::vector<eng::Node*>& with, float dx, float delay,
                  std::function<void()> gone);
    // The 0.5 s back-in-out fly to ToolHome with "ToolsBack.mp3"; hides the tool after when asked;
    // then `then`.
    void FlyHome(eng::Node* tool, bool hideAfter, std::function<void()> then);
    eng::Action* FlyHomeAction();
    // The early release: the step back at its ready value at once, the tool flown home (hidden
    // after it when asked), then the thumb shown where there is one, the gate open and `hint`.
    void EarlyRelease(int ready, eng::Node* tool, bool hideTool, eng::Node* thumb, std::function<void()> hint);
    void Rearm(int ready, int hintCase);      // the gate open at the ready value, HandMethod(hintCase)
    // The pour of steps 19, 23 and 24: the jump over the bowl and the tilt, the stream and its
    // loop while `fills` grows to full size in 1.5 s, the burst, then home and `then`.
    void PourIntoBowl(eng::Sprite* tool, eng::Vec2 over, float tilt, const char* sound, eng::ParticleSystem* stream,
                      eng::Node* fills, std::function<void()> then);
    // The common pick: the touch inside box starts dragging (false: not inside, nothing done).
    bool CommonPick(eng::Node* box, int dragging);
    void HideHintHand();
    void ParkArrow(int n);                    // stopped, opacity 0, parked
    void HideArrows(int first, int last);     // stopped, invisible, parked
    void GlideTo(eng::Node* from, eng::Node* target, float yOffset, float delay = 0);
    // The white flash of a view change: delay, 0.5 s in, 0.2 s white, 0.5 s out, then `then`.
    void Flash(float delay, std::function<void()> then);
    // A closure on SoundGateNode after `delay` (the view changes made while the screen is white).
    void WhileWhite(float delay, std::function<void()> fn);
    void RubSound(const char* file, float gate);
    void StopRubSounds();                     // the gate's actions and the loop sound
    void AddRub(double percent);              // RubProgress += percent, added in double
    float SlotAlpha(eng::SkeletonNode* s, const char* slot);
    void SetSlotAlpha(eng::SkeletonNode* s, const char* slot, float a);
    void AddSlotAlpha(eng::SkeletonNode* s, const char* slot, double by);
    static void PlayOnce(const char* file);
    static eng::Action* Squash();             // the six 0.1 s scales of a tool set in place
    static eng::Action* Frames(const char* pattern, int first, int last, float perFrame);
    // The clamped spoon of steps 20 and 25: true when this event may count (over the counter node).
    bool StirMove(eng::Sprite* spoon, eng::Sprite* counter);

protected:
    MaskGirlGhost() = default;
    friend struct LayerAllocator;
};
