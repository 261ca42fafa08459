#pragma once
// Level 1: the ghost dog, treated in 26 tool steps from a cross that silences its howl to a
// body scanner that x-rays it. One step code (ToolState) drives everything; the tables of
// steps, targets and arrivals live in frame.cpp.
//
// Files: Dog_View.cpp (set-up), frame.cpp (arrival, hints, burst, finale, fades),
// touch.cpp (touch handlers), then one steps_NN_MM_<what>.cpp per group of steps.
#include <string>

#include "eng/engine.h"

class Dog_View;

// One row of the step table: the codes of a step and the routines that the touch handlers
// call in them. A tap step has no dragging value; its touch routine is the tap.
struct DogStepRow {
    int arrival;
    int ready;
    int dragging;                       // 0: a tap step
    int tool;                           // slot of the tool picked or tapped (0: chosen by the routine)
    bool rubbing;                       // shows the progress panel on pick-up
    eng::Vec2 hintFrom, hintTo;         // the glide hint of the arrival and of an early release
    bool (Dog_View::*touch)(const DogStepRow&);
    void (Dog_View::*drag)();
    void (Dog_View::*release)(const DogStepRow&);
};

// An arrival value and the routine that brings its tools.
struct DogArrivalRow {
    int value;
    void (Dog_View::*come)();
};

class Dog_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Dog_View* create();
    bool init() override;

    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);

    // --- the step frame ---------------------------------------------------------
    void ToolCome(float step);
    void OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int times);
    void TapEffect(eng::Vec2 pos, float delay, float scale, int times, int rotation);
    void StopHandEffect();
    void ToolEnd(eng::Vec2 pos);
    void ViewCompleteParticle(float);
    void ReduceCreamEffect(float);
    void ReduceFaceCreamEffect(float);
    void ReduceStichEffect(float);

    // Step codes that no handler tests.
    static constexpr int ToolDone = 100;
    static constexpr int ToolBlocked = 1000;

    // --- members, in the order the level keeps them --------------------------------
    int ToolState = ToolBlocked;
    int SelectedIndex = 0;
    int LoopSoundId = 0;
    int HitCount = 0;
    eng::Vec2 TouchPoint;
    eng::Vec2 ToolHome;
    eng::ProgressBar* RubProgress = nullptr;
    eng::Sprite* ProgressPanel = nullptr;
    eng::SkeletonNode* dogSkeleton = nullptr;
    eng::ParticleSystem* burstParticle = nullptr;
    eng::ParticleSystem* finaleParticle = nullptr;
    eng::ParticleSystem* pourParticle = nullptr;
    eng::ParticleSystem* hairParticle = nullptr;
    eng::Sprite* FingerCollider = nullptr;
    eng::Sprite* HintHand = nullptr;
    eng::Sprite* faceRubMarker = nullptr;
    eng::Sprite* SpriteSlots[129] = {};

    // Slot alpha of the dog's skeleton (0 hidden, 1 shown).
    float slotAlpha(const std::string& slot);

private:
    Dog_View() = default;
    friend struct LayerAllocator;
    static const DogStepRow kSteps[];
    static const DogArrivalRow kArrivals[];

    // --- shared helpers (frame.cpp) -------------------------------------------------
    eng::Sprite* slot(int n) const { return n > 0 && n < 129 ? SpriteSlots[n] : nullptr; }
    eng::Sprite* addSlot(int n, const char* image, eng::Vec2 pos, int z = 0);
    void setSlotAlpha(const std::string& slot, float a);
    float addSlotAlpha(const std::string& slot, double delta);   // in double, stored as float
    void addProgress(double percent);
    void SoundGate(const char* sound, float gate);
    void stopLoopSound();
    void parkSlot(int n);
    void showArrow(int n, bool show);
    eng::Vec2 slotPos(int n) const;
    eng::Action* SlideSound();
    eng::Action* SlideBy(float dx);                 // the 1 s back-in-out eased slide
    eng::Action* SlideOut();                        // slide sound with the slide to the right
    eng::Action* PopScale(float s);                 // the close-ups' 0.5 s eased scale
    void ToolSlideIn(int n, int ready);             // slide from the right, then ready
    void Glide(int ready, float delay);             // the step's own glide hint
    void placeTargets(int arrival);
    void showArrowsLater(int first, int last);

    // Pick-up, drag and release, routed by the step table (touch.cpp).
    const DogStepRow* rowByReady(int ready) const;
    const DogStepRow* rowByDragging(int dragging) const;
    bool PickTool(const DogStepRow& row);
    void StartDrag(const DogStepRow& row, eng::Sprite* tool);
    void SendToolHome(eng::Sprite* tool, int ready);
    void ReleaseGlide(const DogStepRow& row);
    void ReleaseNothing(const DogStepRow& row);
    eng::Sprite* heldTool(const DogStepRow& row) const;

    // --- steps 1 to 4 (steps_01_04_cleaning.cpp) -------------------------------------
    void Cross_Come();
    void Cross_Move();
    void Cotton_Come();
    bool Cotton_Pick(const DogStepRow& row);
    void Cotton_Move();
    void Cotton_Swap(int leaving, int arriving);
    void Cotton_Release(const DogStepRow& row);
    void Dropper_Come();
    void Dropper_Move();
    void EyeStick_Come();
    void EyeStick_Move();
    void EyeStick_Release(const DogStepRow& row);

    // --- steps 5 to 7 (steps_05_07_cream_scan.cpp) -----------------------------------
    void CreamStick_Come();
    void CreamStick_Move();
    void CreamStick_Release(const DogStepRow& row);
    void CreamFade_Come();
    void FaceScanner_Come();
    void FaceScanner_Move();

    // --- steps 8 to 11 (steps_08_11_mask_eyes.cpp) -----------------------------------
    void FaceCream_Come();
    void FaceCream_Move();
    void Hand_Come();
    void Hand_Move();
    void FaceCreamFade_Come();
    void EyeBall_Come();
    bool EyeBall_Pick(const DogStepRow& row);
    void EyeBall_Move();
    void EyeBall_Release(const DogStepRow& row);
    void EyeBall_Hint(float delay);

    // --- steps 12 and 13 (steps_12_13_teeth.cpp) --------------------------------------
    void Hammer_Come();
    bool Hammer_Tap(const DogStepRow& row);
    void NewTeeth_Come();
    bool NewTeeth_Pick(const DogStepRow& row);
    void NewTeeth_Move();
    void NewTeeth_Release(const DogStepRow& row);
    void TeethClose_Come();

    // --- steps 14 to 16 (steps_14_16_wounds.cpp) --------------------------------------
    void BodyTool_Come(int slotOfTool, int ready);
    void Trimmer_Come();
    void Trimmer_Move();
    void Trimmer_Release(const DogStepRow& row);
    void Tweezer_Come();
    void Tweezer_Move();
    void Tweezer_Release(const DogStepRow& row);
    void Needle_Come();
    void Needle_Move();
    void Needle_Release(const DogStepRow& row);

    // --- steps 17 to 22 (steps_17_22_oil.cpp) -----------------------------------------
    void Coconut_Come();
    void Coconut_Move();
    void Gooseberry_Come();
    void Gooseberry_Move();
    void IntoMortar(int fruit, int fruitZ, eng::Vec2 jump, int topZ, int next);
    void Stone_Come();
    bool Stone_Pick(const DogStepRow& row);
    void Stone_Move();
    void Stone_Release(const DogStepRow& row);
    void Pounding_Come();
    bool Pounding_Tap(const DogStepRow& row);
    void Mortar_Come();
    bool Mortar_Pick(const DogStepRow& row);
    void Mortar_Move();
    void Mortar_Release(const DogStepRow& row);
    void OilClose_Come();

    // --- steps 23 to 26 and the level end (steps_23_26_oiling_xray.cpp) ---------------
    void OilStick_Come();
    void OilStick_Move();
    void OilStick_Release(const DogStepRow& row);
    void SkinFade_Come();
    void BodyScanner_Come();
    bool BodyScanner_Pick(const DogStepRow& row);
    void BodyScanner_Move();
    bool XRay_Tap(const DogStepRow& row);
    void LevelEnd();
};

