#pragma once
// Level 6: the boy in the glass jar. He is freed from the jar, has wires, shards and his shirt
// taken off, gets new clothes cut and sewn in a close-up, has his stomach, head and face
// repaired and his robot leg replaced, and is shown finished. The boy is built from sprites.
//
// Files of this scene, in the order of the story:
//   Boy_surgery_View.cpp          the factory and the set-up (the node table, in creation order)
//   frame.cpp                     arrivals and departures (as tables), the unlock timer, the step
//                                 burst, the praise voice, the progress panel and the finale
//   hints.cpp                     the hint hand, the arrows and the rings
//   touch.cpp                     the three touch tables and the early-release core
//   steps_01_04_jar.cpp           lamp, hammer, freeing the boy, plier, tweezer, shirt scissor
//   steps_05_06_cloth.cpp         the cloth close-up: scissor and sewing machine along paths
//   steps_07_13_stomach.cpp       screws, lid, cassettes, cotton, soldering, lid back
//   steps_14_19_face.cpp          fire tool, tissue, glue, hair, eye dropper, eye cotton
//   steps_20_24_finish.cpp        robot leg, leg glue, new leg, cloth, cap and the finish pack
#include <functional>
#include <iterator>
#include <string>

#include "eng/engine.h"

class Boy_surgery_View : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Boy_surgery_View* create();
    ~Boy_surgery_View() override = default;

    bool init() override;   // the set-up
    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);
    void KeyReleased(eng::KeyCode) {}   // no keyboard listener is registered

    // --- frame routines (frame.cpp, hints.cpp) ------------------------------------------
    void ToolCome(int step);
    void ToolOut(int type);
    void touch_manage(float);
    void ToolCompleteParticle(eng::Vec2 pos, float scale, float delay, const std::string& file);
    void randompart(eng::Vec2 pos);
    void Appriciation_Sound();
    void Full_Screen_Particle(eng::Vec2 pos, float scale, float delay, const std::string& file);
    void ProgressPanel_Come(float delay);
    void ProgressPanel_Go(float delay);
    void OneWayHandMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int times);
    void HandTapEffect(eng::Vec2 pos, float delay, float scale, int times, int rotation);
    void HideOneWayHand();
    void ArrowIndication(eng::Vec2 pos, float delay, float scale, int times, int index);
    void HideArrow(int index);
    void HideAllArrow(int count);
    void Round1Indi1(eng::Vec2 pos, float delay, float scale, int times, int index, int);
    void HideRound1(int index);
    void HideAllRound1(int count);

    // --- the path walks of the cloth close-up (steps_05_06_cloth.cpp) --------------------
    void PencilMove();
    void MachineMove();

    // --- drag handlers, one per tool ------------------------------------------------------
    void Tool1_Action();   // hammer
    void Tool2_Action();   // plier
    void Tool3_Action();   // tweezer
    void Tool4_Action();   // shirt scissor
    void Tool5_Action();   // close-up scissor
    void Tool6_Action();   // sewing machine
    void Tool7_Action();   // screwdriver
    void Tool8_Action();   // lid off
    void Tool9_Action();   // old cassette
    void Tool10_Action();  // stomach cotton
    void Tool11_Action();  // new cassette
    void Tool12_Action();  // soldering iron
    void Tool13_Action();  // lid back
    void Tool14_Action();  // fire tool
    void Tool15_Action();  // tissue
    void Tool16_Action();  // glue on the hairline
    void Tool17_Action();  // new hair
    void Tool18_Action();  // eye dropper
    void Tool19_Action();  // eye cotton
    void Tool20_Action();  // leg glue
    void Tool21_Action();  // new leg
    void Tool22_Action();  // cloth on the hand
    void Tool23_Action();  // cap
    void Tool24_Action();  // finish pack

    // --- picks and taps (touch began), one per row of the touch-began table ----------------
    void LampTap();
    void HammerPick();
    void HammerTap();
    void JarBoyTap();
    void PlierPick();
    void TweezerPick();
    void ShirtScissorPick();
    void ClothScissorPick();
    void ClothScissorTap();
    void MachinePick();
    void MachineTap();
    void ScrewdriverPick();
    void LidPick();
    void OldCassettePick();
    void StomachCottonPick();
    void NewCassettePick();
    void SolderingPick();
    void LidBackPick();
    void FireToolPick();
    void TissuePick();
    void GluePick();
    void HairPick();
    void DropperPick();
    void EyeCottonPick();
    void RobotLegTap();
    void LegGluePick();
    void NewLegPick();
    void ClothPick();
    void CapPick();
    void PackPick();
    void BodyTap();

    // --- the touch tables (touch.cpp) ---------------------------------------------------------
    using NodeOf = eng::Node* (*)(Boy_surgery_View&);
    using StateOf = int Boy_surgery_View::*;
    struct BeganRow {
        StateOf state;                       // ToolState or ClothSubStep
        int value;
        NodeOf target;                       // the touch must lie in its box
        void (Boy_surgery_View::*action)();
    };
    struct MovedRow {
        StateOf state;
        int value;
        NodeOf follower;                     // moved to the touch
        bool moveCollider;
        eng::Vec2 colliderOffset;
        float colliderScale;                 // 0: left as it is
        void (Boy_surgery_View::*handler)();
    };
    enum class Back { HideThenPanel, Show, HideThenRetexture };
    struct EndedRow {
        StateOf state;
        int held;
        NodeOf tool;                         // flies to ToolHome in 0.5 s
        Back back;
        NodeOf panel;                        // shown (or retextured) 0.5 s after the release
        const char* panelImage;              // the picture for HideThenRetexture
        bool hideArrows;                     // ArrowHand 1 to 10
        int rings;                           // RoundIndicator 1 to rings
        eng::Vec2 hintFrom, hintTo;
        NodeOf alsoHide;                     // hidden at the release, or null
    };
    static const BeganRow kBeganRows[];
    static const MovedRow kMovedRows[];
    static const EndedRow kEndedRows[];
    static const int kBeganRowCount, kMovedRowCount, kEndedRowCount;
    void EarlyRelease(const EndedRow& row);

    // --- small helpers ----------------------------------------------------------------------
    void after(float seconds, std::function<void()> fn);   // a closure on the scene layer
    void unlockAfter(float seconds);                         // touch_manage once, after seconds
    void playOnce(const char* file);
    void beginPick(StateOf state);                           // sound, gate, held code, hint hidden
    void pickUp(eng::Sprite* panel, eng::Sprite* tool);      // ToolHome, panel hidden, tool shown there
    void rubSound(const char* file, float seconds);
    void addRub(double amount);
    void fadeBy(eng::Node* n, int delta);                    // opacity as a counter, clamped to 0..255
    bool colliderHits(eng::Node* target) const;
    eng::Action* landing(eng::Vec2 at);                      // the 1 s jump with "bubble_pop.mp3"
    eng::Action* wiggle(const char* sound);                  // five 0.2 s turns, the sound at once
    void flyHome(eng::Node* tool, eng::Node* panel);         // 0.5 s home and hidden; panel shown 0.5 s later
    void slideIn(eng::Node* panel, float delay, eng::Vec2 spot);
    void whiteFlash();                                       // up in 0.7 s, down by 1.5 s
    void rubDone();                                          // the common ending of the rubbing tools
    void magicTurn();

    // --- the multi-target tools that pull their targets out (plier, tweezer, screwdriver) -----
    struct PullStep {
        eng::Sprite* tool;
        eng::Sprite* panel;
        eng::Sprite* const* targets;         // entries 1 to count
        int count;
        const eng::Vec2* landAt;             // entries 1 to count
        const char* wiggleSound;
        const char* dropSound;
        const char* closedImage;             // the tool's picture 1.2 s after the hit, or null
        eng::Sprite* const* skinCuts;        // hidden 3 s after the hit, or null
        int ready;
        int outType;
        eng::Vec2 hintFrom, hintTo;
    };
    int FirstUntreated(eng::Sprite* const* targets, int count) const;   // 0 for none
    void PullOut(const PullStep& step, int k);

    // --- what some arrivals and departures add (their tables are in frame.cpp) ----------------
    void ArriveShirtScissor();
    void ArriveCloseUp();
    void ArriveGlue();
    void ThrowShirtHalves();
    void NextClothPiece();
    void LeaveCloseUp();
    void RearmLidBack();

    // --- scalar state (zero at creation unless the set-up says otherwise) ---------------------
    int ToolState = 0;
    int TouchLock = 0;
    int ClothSubStep = 0;
    int ClothStage = 0;
    int CutPass = 0;
    int SewPass = 0;
    int CutPointIndex = 0;
    int SewPointIndex = 0;
    int SegmentsLeft = 0;
    float CutSegmentTime[2] = {};   // x-time, y-time; [0] holds the larger after the step
    float SewSegmentTime[2] = {};
    int CuredFlag = 0;
    int PraiseIndex = 0;
    int RubTick = 0;
    int LoopSoundId = 0;
    eng::Vec2 TouchPoint;
    eng::Vec2 ToolHome;
    eng::Vec2 PlierTargets[3];      // 1, 2
    eng::Vec2 TweezerTargets[4];    // 1 to 3
    eng::Vec2 ScrewPoints[100];     // 1 to 4 used
    eng::Vec2 CutPathPoint[100];    // CutPath: points 1 to 38, angles 1 to 37
    float CutPathAngle[100] = {};
    eng::Vec2 SewPathPoint[100];    // SewPath: points 1 to 40 and their angles
    float SewPathAngle[100] = {};

    static const int ScissorPassSegments[7];   // passes 1 to 6
    static const int SewPassSegments[7];

    // --- nodes (owned by the scene graph) ----------------------------------------------------
    eng::Sprite* Background = nullptr;
    eng::Sprite* Lamp = nullptr;
    eng::Layer* JarLayer = nullptr;
    eng::Sprite* JarBack = nullptr;
    eng::Sprite* JarBoy = nullptr;
    eng::Sprite* JarRedEyes = nullptr;
    eng::Sprite* JarFront = nullptr;
    eng::Sprite* JarGlass = nullptr;
    eng::Sprite* GlassBreak = nullptr;
    eng::Sprite* JarDarkness = nullptr;
    eng::Layer* CharacterLayer = nullptr;
    eng::Sprite* BodyShadow = nullptr;
    eng::Sprite* RobotLeg = nullptr;
    eng::Sprite* OldBody = nullptr;
    eng::Sprite* BodyDirt = nullptr;
    eng::Sprite* OldHair = nullptr;
    eng::Sprite* BurntHair = nullptr;
    eng::Sprite* OldEyeLeft = nullptr;
    eng::Sprite* OldEyeRight = nullptr;
    eng::Sprite* StomachOpen = nullptr;
    eng::Sprite* OldCassetteTray = nullptr;
    eng::Sprite* NewCassette = nullptr;
    eng::Sprite* OldCassette = nullptr;
    eng::Sprite* NewCassetteFitted = nullptr;
    eng::Sprite* StomachBlood = nullptr;
    eng::Sprite* StomachLid = nullptr;
    eng::Sprite* StomachDirt = nullptr;
    eng::Sprite* Screw[5] = {};        // Screw1 to Screw4
    eng::Sprite* Shirt = nullptr;
    eng::Sprite* ShirtRightHalf = nullptr;
    eng::Sprite* Scissor = nullptr;
    eng::Sprite* ShirtLeftHalf = nullptr;
    eng::Sprite* CutMark = nullptr;
    eng::Sprite* HeadWire[3] = {};     // HeadWire1, HeadWire2
    eng::Sprite* ShardCut[4] = {};     // ShardCut1 to ShardCut3
    eng::Sprite* GlassShard[4] = {};   // GlassShard1 to GlassShard3
    eng::Layer* ClothCloseUpLayer = nullptr;
    eng::Sprite* ClothBackground = nullptr;
    eng::Sprite* ClothCutGuide2 = nullptr;
    eng::Sprite* ClothPiece2 = nullptr;
    eng::Sprite* ClothPiece2Outline = nullptr;
    eng::Sprite* ClothPiece2Sewn = nullptr;
    eng::Sprite* ClothCutGuide1 = nullptr;
    eng::Sprite* ClothPiece1 = nullptr;
    eng::Sprite* ClothPiece1Outline = nullptr;
    eng::Sprite* ClothPiece1Sewn = nullptr;
    eng::Layer* FinishLayer = nullptr;   // slot 29 of the sprite slots
    eng::ParticleSystem* FireSprayParticle = nullptr;
    eng::Sprite* SolderingPanel = nullptr;
    eng::Sprite* SolderingIron = nullptr;
    eng::ParticleSystem* SparkParticle = nullptr;
    eng::Sprite* StomachCottonPanel = nullptr;
    eng::Sprite* StomachCotton = nullptr;
    eng::Sprite* ScrewdriverPanel = nullptr;
    eng::Sprite* Screwdriver = nullptr;
    eng::Sprite* MachinePanel = nullptr;
    eng::Sprite* SewingMachine = nullptr;
    eng::Sprite* HammerPanel = nullptr;
    eng::Sprite* Hammer = nullptr;
    eng::Sprite* PlierPanel = nullptr;
    eng::Sprite* Plier = nullptr;
    eng::Sprite* TweezerPanel = nullptr;
    eng::Sprite* Tweezer = nullptr;
    eng::Sprite* ScissorPanel = nullptr;
    eng::Sprite* WhiteFlash = nullptr;
    eng::Sprite* SoundGateNode = nullptr;
    eng::Sprite* HintHand = nullptr;
    eng::Sprite* ArrowHand[16] = {};       // 1 to 15
    eng::Sprite* FingerCollider = nullptr;
    eng::Sprite* HitMarker = nullptr;
    eng::Sprite* RoundIndicator[21] = {};  // 1 to 20
    eng::Sprite* ProgressPanel = nullptr;
    eng::ProgressBar* RubProgress = nullptr;
    // Slots 0 to 34 under their fixed numbers; 15 is never filled and 29 is FinishLayer.
    eng::Sprite* SpriteSlots[35] = {};
    eng::ParticleSystem* StepBurst = nullptr;
    eng::ParticleSystem* FinaleParticle = nullptr;

protected:
    Boy_surgery_View() = default;
    friend struct LayerAllocator;
};
