// Level 6 set-up: the scene factory, the preloads, the coin panel, and every node in the order
// it is created (among siblings of equal z a later row draws above an earlier one), then the
// ghost voice, the first arrival, the two paths, the progress panel and the touch listener.
#include "levels/boy_surgery/Boy_surgery_View.h"

#include "app/design.h"
#include "app/globals.h"
#include "app/screen_factory.h"
#include "app/touches.h"
#include "hud/view_scale.h"
#include "levels/common/level_setup.h"

using eng::Vec2;
using V = Boy_surgery_View;

namespace {

// The 36 sounds, preloaded in this order (twelve of them the scene never plays).
const char* const kPreloads[] = {
    "BoneCrack.mp3", "water_on_fire.mp3", "cotton.mp3", "electric.mp3", "QY_Screw.mp3", "sewing-machine.mp3",
    "Scissor.mp3", "glass_crack.mp3", "ice_ball_hammer.mp3", "lamp.mp3", "cheer.mp3", "cleaningSpray.mp3",
    "clockTickKelo.mp3", "ClockTreeing.mp3", "dresup_change.mp3", "horror_sound_1.mp3", "horror_sound_2.mp3",
    "horror_sound_3.mp3", "horror_sound_4.mp3", "horror_sound_5.mp3", "injection_levels11.mp3", "KX_Drop.mp3",
    "marker.mp3", "KQ_Full_Screen.mp3", "VQ_Glue.mp3", "pour.mp3", "powder.mp3", "YJ_pour_liquid.mp3",
    "rubbing_cream.mp3", "JW_towel.mp3", "tweezers.mp3", "horror_appreciation_1.mp3", "horror_appreciation_2.mp3",
    "horror_appreciation_3.mp3", "horror_appreciation_4.mp3", "horror_appreciation_5.mp3",
};

// Bits that a row may combine with |. makeNode() honours Hidden for every kind of node, Clear for
// sprites only and Grouped for particles only, so Clear on a layer or particle row would have no
// effect.
enum Flags : unsigned {
    Hidden = 1u << 0,    // invisible
    Clear = 1u << 1,     // opacity 0
    Grouped = 1u << 2,   // a particle whose particles move with it
};

using SpriteRef = eng::Sprite*& (*)(V&, int);
using LayerRef = eng::Layer*& (*)(V&);
using ParticleRef = eng::ParticleSystem*& (*)(V&);
using ParentRef = eng::Node* (*)(V&);

// One node. Exactly one of sprite, layer and particle is set; a sprite row with count n makes
// entries 1 to n of an array at the same place.
struct NodeRow {
    // The accessor returns a reference to the scene's own pointer, not a copy, so makeNode() can
    // store the new node straight into the field that the row names.
    SpriteRef sprite = nullptr;
    LayerRef layer = nullptr;
    ParticleRef particle = nullptr;
    // A picture for a sprite row, a particle description for a particle row; layer rows leave it
    // null.
    const char* file = nullptr;
    // Called at the moment the row is built, so the parent's row has to stand earlier in the
    // table. SpriteSlots[14], for example, hangs under SpriteSlots[13] and therefore follows it;
    // swapped, it would ask for a parent that has not been made.
    ParentRef parent = nullptr;   // null: the scene's own layer
    int z = 0;
    // Measured in the parent's space. For a node directly in the scene this is a canvas point, and
    // a negative x such as -362.78 puts a panel beyond the left edge. Layer rows ignore it.
    Vec2 at{};
    unsigned flags = 0;
    // The point of the picture that lands on `at`, as a fraction of its size. The robot leg's
    // {0.55, 1} places it by its top edge, slightly right of the middle. Only sprite rows use the
    // anchor and the rotation.
    Vec2 anchor{0.5f, 0.5f};
    float scale = 1;
    float rotation = 0;
    // With count 0 this is the single i handed to the accessor. Rows such as SPR(Screw[1]) write
    // their entry into the expression and ignore it.
    int index = 0;
    // With count n the accessor is called for i from 1 to n, and entry 0 is not written. The array
    // therefore needs n + 1 places: 21 for the 20 rings, 16 for the 15 arrow hands.
    int count = 0;
};

// The expression is pasted into the lambda body, so it may use the parameter i, as
// RoundIndicator[i] does; rows that do not are the reason for maybe_unused. The unary plus turns
// the lambda into a plain function pointer, which works only while it captures nothing.
#define SPR(expr) +[](V& v, [[maybe_unused]] int i) -> eng::Sprite*& { return v.expr; }
#define LAY(expr) +[](V& v) -> eng::Layer*& { return v.expr; }
#define PAR(expr) +[](V& v) -> eng::ParticleSystem*& { return v.expr; }
// Returns a plain node pointer by value, so a row can hang under a layer (JarLayer) or under
// another sprite (StomachLid) alike.
#define IN(expr) +[](V& v) -> eng::Node* { return v.expr; }

// Far outside the 768 x 1024 canvas, at the same point as ParkPosition in app/design.h. Sprites
// placed here can stay visible and opaque without being seen.
constexpr Vec2 kPark{10000, 10000};

// clang-format off
const NodeRow kNodes[] = {
    // 1, 2: background and lamp
    {.sprite = SPR(Background), .file = "BGS_Bg.png", .at = {384, 512}},
    {.sprite = SPR(Lamp), .file = "BGS_lamp-off.png", .at = {393.216888f, 774.524597f}},
    // 3 to 10: the jar
    {.layer = LAY(JarLayer)},
    {.sprite = SPR(JarBack), .file = "BGS_cup_Back.png", .parent = IN(JarLayer), .at = {384, 512}},
    {.sprite = SPR(JarBoy), .file = "BGS_cup_cha.png", .parent = IN(JarLayer), .at = {384, 512}},
    {.sprite = SPR(JarRedEyes), .file = "BGS_cup_red-eye.png", .parent = IN(JarLayer), .at = {386.05f, 703.90f}},
    {.sprite = SPR(JarFront), .file = "BGS_cup_Front.png", .parent = IN(JarLayer), .at = {384, 512}},
    {.sprite = SPR(JarGlass), .file = "BGS_cup_Glass.png", .parent = IN(JarLayer), .at = {384, 512}},
    {.sprite = SPR(GlassBreak), .file = "BGS_glass_break_1.png", .parent = IN(JarLayer), .at = {384, 512}, .flags = Clear},
    {.sprite = SPR(JarDarkness), .file = "BGS_black-bg.png", .parent = IN(JarLayer), .at = {384, 512}},
    // 11 to 21: the boy
    {.layer = LAY(CharacterLayer), .flags = Hidden},
    {.sprite = SPR(BodyShadow), .file = "BGS_char_cha's Shadow.png", .parent = IN(CharacterLayer), .at = {395.264862f, 461.337402f}},
    {.sprite = SPR(RobotLeg), .file = "BGS_char_leg robot.png", .parent = IN(CharacterLayer), .at = {465.920807f, 404.533813f}, .anchor = {0.55f, 1}},
    {.sprite = SPR(SpriteSlots[22]), .file = "BGS_char_leg-new_use.png", .parent = IN(CharacterLayer), .at = {465.920807f, 404.533813f}, .flags = Hidden, .anchor = {0.55f, 1}},
    {.sprite = SPR(OldBody), .file = "BGS_char_cha-old.png", .parent = IN(CharacterLayer), .at = {395.264862f, 461.337402f}},
    {.sprite = SPR(BodyDirt), .file = "BGS_char_Dirt.png", .parent = IN(CharacterLayer), .at = {395.264862f, 461.337402f}},
    {.sprite = SPR(OldHair), .file = "BGS_char_Hair old.png", .parent = IN(CharacterLayer), .at = {407.552826f, 805.229248f}},
    {.sprite = SPR(BurntHair), .file = "BGS_burn hair.png", .parent = IN(CharacterLayer), .at = {407.552826f, 805.229248f}, .flags = Clear},
    {.sprite = SPR(OldEyeLeft), .file = "BGS_char_eye old left.png", .parent = IN(CharacterLayer), .at = {354.304871f, 723.09436f}},
    {.sprite = SPR(OldEyeRight), .file = "BGS_char_eye old right.png", .parent = IN(CharacterLayer), .at = {437.24881f, 723.09436f}},
    {.sprite = SPR(StomachOpen), .file = "BGS_stom_open.png", .parent = IN(CharacterLayer), .at = {393.216888f, 441.379395f}},
    // 22 to 30: the stomach
    {.sprite = SPR(OldCassetteTray), .file = "BGS_stom_old.png", .at = {-362.78302f, 119.748322f}, .flags = Hidden},
    {.sprite = SPR(NewCassette), .file = "BGS_stom_new.png", .at = {-362.78302f, 119.748322f}},
    {.sprite = SPR(OldCassette), .file = "BGS_stom_Cassette-old.png", .parent = IN(CharacterLayer), .at = {393.216888f, 441.379395f}},
    {.sprite = SPR(NewCassetteFitted), .file = "BGS_stom_Cassette-new.png", .parent = IN(CharacterLayer), .at = {393.216888f, 441.379395f}, .flags = Hidden},
    {.sprite = SPR(StomachBlood), .file = "BGS_stom_Blood.png", .at = {393.216888f, 441.379395f}, .flags = Hidden},
    {.sprite = SPR(SpriteSlots[0]), .file = "BGS_stom_connect-1.png", .parent = IN(CharacterLayer), .at = {390.144867f, 408.371887f}, .flags = Clear},
    {.sprite = SPR(SpriteSlots[1]), .file = "BGS_stom_connect-2.png", .parent = IN(CharacterLayer), .at = {399.36084f, 406.83667f}, .flags = Clear},
    {.sprite = SPR(StomachLid), .file = "BGS_stom_open-old.png", .parent = IN(CharacterLayer), .at = {393.216888f, 441.379395f}},
    {.sprite = SPR(StomachDirt), .file = "BGS_stom_Dirt.png", .parent = IN(StomachLid), .at = {62.465034f, 42.219139f}},
    {.sprite = SPR(Screw[1]), .file = "BGS_stom_Screw.png", .parent = IN(CharacterLayer), .at = {347.136871f, 469.01355f}},
    {.sprite = SPR(Screw[2]), .file = "BGS_stom_Screw.png", .parent = IN(CharacterLayer), .at = {437.24881f, 469.01355f}},
    {.sprite = SPR(Screw[3]), .file = "BGS_stom_Screw.png", .parent = IN(CharacterLayer), .at = {437.24881f, 412.9776f}},
    {.sprite = SPR(Screw[4]), .file = "BGS_stom_Screw.png", .parent = IN(CharacterLayer), .at = {347.136871f, 412.209961f}},
    // 31 to 34: hairline and eye marks
    {.sprite = SPR(SpriteSlots[10]), .file = "BGS_hair arrow line.png", .at = {395.264862f, 816.74353f}, .flags = Hidden},
    {.sprite = SPR(SpriteSlots[11]), .file = "BGS_Glue.png", .at = {395.264862f, 816.74353f}, .flags = Clear},
    {.sprite = SPR(SpriteSlots[16]), .file = "BGS_Eye cleaning blackNew.png", .at = {353.280853f, 682.410706f}, .flags = Clear},
    {.sprite = SPR(SpriteSlots[17]), .file = "BGS_Eye cleaning blackNew.png", .at = {442.368835f, 684.713562f}, .flags = Clear},
    // 35 to 46: shirt, wires, shards
    {.sprite = SPR(Shirt), .file = "BGS_Cloth old.png", .parent = IN(CharacterLayer), .at = {395.26f, 357.71f}},
    {.sprite = SPR(ShirtRightHalf), .file = "BGS_Cloth old 2.png", .parent = IN(CharacterLayer), .at = {477.18f, 357.71f}, .flags = Hidden},
    {.sprite = SPR(Scissor), .file = "BGS_Scissor_use_2.png", .at = kPark},
    {.sprite = SPR(ShirtLeftHalf), .file = "BGS_Cloth old 1.png", .parent = IN(CharacterLayer), .at = {324.61f, 360.01f}, .flags = Hidden},
    {.sprite = SPR(CutMark), .file = "BGS_Mark.png", .at = {405.50f, 459.80f}, .flags = Hidden},
    {.sprite = SPR(HeadWire[1]), .file = "BGS_wire_use_1.png", .parent = IN(CharacterLayer), .at = {367.62f, 762.24f}},
    {.sprite = SPR(HeadWire[2]), .file = "BGS_wire_use_2.png", .parent = IN(CharacterLayer), .at = {470.02f, 664.76f}},
    {.sprite = SPR(ShardCut[1]), .file = "BGS_glass 1_skin.png", .parent = IN(CharacterLayer), .at = {417.79f, 601.04f}},
    {.sprite = SPR(ShardCut[2]), .file = "BGS_glass 2_skin.png", .parent = IN(CharacterLayer), .at = {460.80f, 761.48f}},
    {.sprite = SPR(ShardCut[3]), .file = "BGS_glass 3_skin.png", .parent = IN(CharacterLayer), .at = {350.21f, 668.59f}},
    {.sprite = SPR(GlassShard[1]), .file = "BGS_glass 1.png", .parent = IN(CharacterLayer), .at = {422.91f, 611.02f}},
    {.sprite = SPR(GlassShard[2]), .file = "BGS_glass 2.png", .parent = IN(CharacterLayer), .at = {467.97f, 764.55f}},
    {.sprite = SPR(GlassShard[3]), .file = "BGS_glass 3.png", .parent = IN(CharacterLayer), .at = {339.97f, 683.95f}},
    {.sprite = SPR(SpriteSlots[20]), .file = "BGS_leg glue.png", .at = {450.560822f, 373.061523f}, .flags = Clear},
    {.sprite = SPR(SpriteSlots[24]), .file = "BGS_cloth apply.png", .at = {396.288818f, 357.709259f}, .flags = Hidden},
    {.sprite = SPR(SpriteSlots[25]), .file = "BGS_char_hand-with-dirt.png", .at = {394.312836f, 342.427399f}, .flags = Hidden},
    // 47 to 56: the cloth close-up
    {.layer = LAY(ClothCloseUpLayer), .flags = Hidden},
    {.sprite = SPR(ClothBackground), .file = "BGS_cloth_bg.png", .parent = IN(ClothCloseUpLayer), .at = {384, 512}},
    {.sprite = SPR(ClothCutGuide2), .file = "BGS_cloth_cut_2.png", .parent = IN(ClothCloseUpLayer), .at = {375.357f, 460.964f}, .flags = Hidden},
    {.sprite = SPR(ClothPiece2), .file = "BGS_cloth-2_1.png", .parent = IN(ClothCloseUpLayer), .at = {375.758f, 472.351f}, .flags = Hidden},
    {.sprite = SPR(ClothPiece2Outline), .file = "BGS_cloth-2_outline.png", .parent = IN(ClothPiece2), .at = {248.83f, 210.33f}, .flags = Hidden},
    {.sprite = SPR(ClothPiece2Sewn), .file = "BGS_cloth-2_2.png", .parent = IN(ClothCloseUpLayer), .at = {375.758f, 472.351f}, .flags = Hidden},
    {.sprite = SPR(ClothCutGuide1), .file = "BGS_cloth_cut_1.png", .parent = IN(ClothCloseUpLayer), .at = {375.357f, 460.964f}},
    {.sprite = SPR(ClothPiece1), .file = "BGS_cloth-1_2.png", .parent = IN(ClothCloseUpLayer), .at = {383.131f, 461.773f}},
    {.sprite = SPR(ClothPiece1Outline), .file = "BGS_cloth-1_outline.png", .parent = IN(ClothPiece1), .at = {154.62f, 295.53f}},
    {.sprite = SPR(ClothPiece1Sewn), .file = "BGS_cloth-1_1.png", .parent = IN(ClothCloseUpLayer), .at = {383.131f, 461.773f}, .flags = Hidden},
    // 57 to 62: hair and cap in hand, the finished picture
    {.sprite = SPR(SpriteSlots[9]), .file = "BGS_Hair use.png", .at = kPark},
    {.sprite = SPR(SpriteSlots[27]), .file = "BGS_Cap_use.png", .at = kPark},
    {.layer = LAY(FinishLayer), .flags = Hidden},
    {.sprite = SPR(SpriteSlots[30]), .file = "BGS_Bg.png", .parent = IN(FinishLayer), .at = {384, 512}},
    {.sprite = SPR(SpriteSlots[34]), .file = "BGS_lamp-on.png", .parent = IN(FinishLayer), .at = {393.216888f, 774.524597f}},
    {.sprite = SPR(SpriteSlots[31]), .file = "BGS_fin_back.png", .parent = IN(FinishLayer), .at = {384, 512}},
    {.sprite = SPR(SpriteSlots[32]), .file = "BGS_fin_cha.png", .parent = IN(FinishLayer), .at = {384, 512}},
    {.sprite = SPR(SpriteSlots[33]), .file = "BGS_fin_front.png", .parent = IN(FinishLayer), .at = {384, 512}},
    // 63: the rings
    {.sprite = SPR(RoundIndicator[i]), .file = "spray_bottel_indicatorbgv.png", .at = kPark, .flags = Clear, .scale = 0, .count = 20},
    // 64 to 80: panels and tools of the later steps
    {.sprite = SPR(SpriteSlots[28]), .file = "BGS_fin_Pack panel.png", .at = {-360.734985f, 151.988159f}},
    {.sprite = SPR(SpriteSlots[26]), .file = "BGS_face-cap.png", .at = {-369.951004f, 148.917725f}},
    {.sprite = SPR(SpriteSlots[21]), .file = "BGS_char_leg-new_use.png", .at = {-383.263f, 201}},
    {.sprite = SPR(SpriteSlots[23]), .file = "BGS_cloth panel.png", .at = {-360.734985f, 178.854736f}},
    {.sprite = SPR(SpriteSlots[18]), .file = "BGS_cotton panel.png", .at = {-368.926987f, 91.34655f}},
    {.sprite = SPR(SpriteSlots[19]), .file = "BGS_cotton copy.png", .at = kPark},
    {.sprite = SPR(SpriteSlots[12]), .file = "BGS_eye droper panel.png", .at = {-364.831009f, 125.121674f}},
    {.sprite = SPR(SpriteSlots[13]), .file = "BGS_eye droper.png", .at = kPark},
    {.sprite = SPR(SpriteSlots[14]), .file = "bath_Body_Drop.png", .parent = IN(SpriteSlots[13]), .at = {27.64905f, 0.000264f}, .scale = 0},
    {.sprite = SPR(SpriteSlots[8]), .file = "BGS_face-hair.png", .at = {-369.951004f, 148.917725f}},
    {.sprite = SPR(SpriteSlots[6]), .file = "BGS_Glue panel.png", .at = {-364.831009f, 91.34655f}},
    {.sprite = SPR(SpriteSlots[7]), .file = "BGS_tube.png", .at = kPark},
    {.sprite = SPR(SpriteSlots[4]), .file = "BGS_tissue panel.png", .at = {-392.479019f, 129.727325f}},
    {.sprite = SPR(SpriteSlots[5]), .file = "BGS_Use Tissuue.png", .at = kPark},
    {.sprite = SPR(SpriteSlots[2]), .file = "BGS_stom_fire tool panel.png", .at = {-392.479019f, 129.727325f}},
    {.sprite = SPR(SpriteSlots[3]), .file = "BGS_stom_fire tool.png", .at = kPark},
    {.particle = PAR(FireSprayParticle), .file = "FireSparyPart.plist", .parent = IN(SpriteSlots[3]), .at = {2.049039f, 300.90564f}, .flags = Hidden | Grouped},
    // 81 to 96: the stomach, machine and first tools with their panels
    {.sprite = SPR(SolderingPanel), .file = "BGS_stom_Soldron panel.png", .at = {-393.502983f, 119.748322f}},
    {.sprite = SPR(SolderingIron), .file = "BGS_stom_Soldron use.png", .at = kPark},
    {.particle = PAR(SparkParticle), .file = "spark.plist", .parent = IN(SolderingIron), .at = {480.256866f, 7.676404f}, .flags = Hidden},
    {.sprite = SPR(StomachCottonPanel), .file = "BGS_stom_panel.png", .at = {-402.718987f, 129.727325f}},
    {.sprite = SPR(StomachCotton), .file = "BGS_stom_use.png", .at = kPark},
    {.sprite = SPR(ScrewdriverPanel), .file = "BGS_stom_screw driver panel.png", .at = {-402.718987f, 129.727325f}},
    {.sprite = SPR(Screwdriver), .file = "BGS_stom_screw driver.png", .at = kPark, .anchor = {0.1f, 0.1f}},
    {.sprite = SPR(MachinePanel), .file = "BGS_Machine-panel.png", .at = {-311.58f, 104.40f}},
    {.sprite = SPR(SewingMachine), .file = "BGS_Machine-use-1.png", .at = kPark},
    {.sprite = SPR(HammerPanel), .file = "BGS_Hammer Panel.png", .at = {-311.58f, 104.40f}},
    {.sprite = SPR(Hammer), .file = "BGS_Hammer Use.png", .at = kPark, .anchor = {0.7f, 0.1f}},
    {.sprite = SPR(PlierPanel), .file = "BGS_Plier panel.png", .at = {-362.78f, 136.64f}},
    {.sprite = SPR(Plier), .file = "BGS_wire_usetool_1.png", .at = kPark, .anchor = {0.7f, 0.8f}},
    {.sprite = SPR(TweezerPanel), .file = "BGS_tweezer panel.png", .at = {-362.78f, 136.64f}},
    {.sprite = SPR(Tweezer), .file = "BGS_tweezer_use-1.png", .at = kPark, .anchor = {0.2f, 0.9f}},
    {.sprite = SPR(ScissorPanel), .file = "BGS_Scissor panel.png", .at = {-367.90f, 150.45f}},
    // 97 to 102: flash, gates, hints, probe and target
    {.sprite = SPR(WhiteFlash), .file = "White_Screen_QZ.png", .z = 100, .at = {384, 512}, .flags = Clear},
    {.sprite = SPR(SoundGateNode), .file = "CloseNormal.png", .z = 100, .at = kPark, .anchor = {0.5f, 0.9f}},
    {.sprite = SPR(HintHand), .file = "hand_pointer.png", .z = 100, .at = kPark, .flags = Clear, .anchor = {0.5f, 0.9f}, .scale = 0, .rotation = -45},
    {.sprite = SPR(ArrowHand[i]), .file = "Ghost_arrow.png", .z = 100, .at = kPark, .flags = Hidden, .anchor = {0.5f, 0}, .count = 15},
    {.sprite = SPR(FingerCollider), .file = "CloseNormal.png", .z = 1000, .at = {523, 563}, .flags = Hidden, .scale = 1.5f},
    {.sprite = SPR(HitMarker), .file = "CloseNormal.png", .at = {2000, 2000}, .flags = Hidden},
};
// clang-format on

// CutPath and SewPath: point and angle by index from 1; an angle left out stays 0.
struct PathRow {
    // A raw design point; init() copies it without passing it through designToScreen().
    Vec2 point;
    float angle;
};

// Row 0 is filler that makes the row number equal the point number: 39 rows give points 1 to 38.
// Consecutive rows are joined by their order, so inserting one renumbers everything behind it.
// Points 3 and 4, for instance, share x = 306.301 and form a vertical run of about 148 units.
const PathRow kCutPath[] = {
    {{0, 0}, 0},
    {{266.789f, 188.757f}, 180}, {{278.314f, 587.162f}, -90}, {{306.301f, 587.162f}, 180},
    {{306.301f, 735.329f}, -90}, {{332.642f, 735.329f}, 0}, {{332.642f, 569.053f}, -90},
    {{426.481f, 569.053f}, 180}, {{436.359f, 736.976f}, -90}, {{461.054f, 736.976f}, 0},
    {{461.054f, 580.577f}, -90}, {{489.041f, 580.577f}, 0}, {{493.98f, 192.05f}, 90},
    {{426.482f, 192.05f}, 180}, {{405.08f, 434.057f}, 90}, {{365.569f, 434.057f}, 0},
    {{335.935f, 190.405f}, 90}, {{274.922f, 190.405f}, 180}, {{250.343f, 243.898f}, 180},
    {{246.006f, 509.92f}, 45}, {{222.874f, 486.788f}, 0}, {{246.006f, 385.584f}, 90},
    {{156.368f, 385.584f}, -220}, {{145.476f, 433.927f}, -170}, {{186.55f, 586.302f}, -140},
    {{307.995f, 668.711f}, -50}, {{349.372f, 633.992f}, -90}, {{439.009f, 633.992f}, -180},
    {{443.056f, 675.699f}, -60}, {{608.585f, 480.149f}, 10}, {{591.831f, 385.133f}, 90},
    {{535.446f, 385.133f}, 180}, {{506.531f, 500.795f}, 0}, {{506.531f, 296.942f}, 90},
    {{249.184f, 302.725f}, 180}, {{246.292f, 512.362f}, 50}, {{224.145f, 493.779f}, 0},
    {{224.145f, 389.684f}, 90}, {{159.085f, 389.684f}, 0},
};

// Built like kCutPath, with filler in row 0 and 41 rows for points 1 to 40. Negative coordinates
// are real values here, as at point 12 (-1.824, 269.527), and must not be taken for unset entries.
// Point 24 is exactly the position of ClothPiece2, so moving that sprite means looking at this row
// too.
const PathRow kSewPath[] = {
    {{0, 0}, 0},
    {{383.404f, 459.21f}, 0}, {{400.753f, 219.212f}, 5}, {{380.057f, 148.54f}, 0.155f},
    {{374.237f, 63.809f}, 1.158f}, {{354.081f, 73.444f}, 87.287f}, {{145.215f, 111.625f}, 87.287f},
    {{2.233f, 104.85f}, 87.287f}, {{0.644f, 138.391f}, 87.287f}, {{158.055f, 145.85f}, 87.287f},
    {{153.572f, 240.462f}, 87.287f}, {{0.102f, 233.18f}, 87.287f}, {{-1.824f, 269.527f}, 0},
    {{196.258f, -79.958f}, 0}, {{191.994f, 73.235f}, 0}, {{160.93f, 150.442f}, 0},
    {{133.582f, 313.777f}, 0}, {{150.931f, 464.137f}, 89.079f}, {{534.06f, 315.223f}, 89.079f},
    {{541.289f, 248.718f}, 89.079f}, {{299.845f, 215.465f}, 89.079f}, {{299.845f, 185.104f}, 89.079f},
    {{538.397f, 151.851f}, 89.079f}, {{536.951f, 92.574f}, 0}, {{375.758f, 472.351f}, 0},
    {{375.758f, 248.641f}, 9}, {{417.788f, 359.567f}, 9}, {{478.055f, 356.51f}, 9},
    {{478.055f, 268.971f}, 24}, {{282.684f, 78.837f}, 24}, {{193.2f, 148.868f}, 24},
    {{109.481f, 153.889f}, 24}, {{27.778f, 371.764f}, 45}, {{86.726f, 474.439f}, 45},
    {{154.812f, 519.181f}, 45}, {{195.664f, 474.439f}, 0}, {{94.508f, 377.174f}, 0},
    {{94.508f, 291.58f}, 0}, {{112.016f, 272.127f}, 0}, {{117.852f, 462.767f}, 0},
    {{372.688f, 470.548f}, 0},
};

// Builds what one table row describes: it finds the parent, creates the layer, particle or
// sprites, stores each pointer through the row's accessor and adds the node to the parent. Layers
// and particles share the first exit, while sprite rows go on to the loop, which can make several
// nodes from one row.
void makeNode(V& v, const NodeRow& row) {
    eng::Node* parent = row.parent ? row.parent(v) : &v;
    eng::Node* made = nullptr;
    if (row.layer) {
        auto* l = eng::Layer::create();   // at the identity: its children's boxes compare with the scene's
        // The rows that follow read this pointer back through IN(...), so it has to be stored
        // before the next row is built.
        row.layer(v) = l;
        made = l;
    } else if (row.particle) {
        auto* p = eng::ParticleSystem::create(row.file);
        // Only the row of FireSprayParticle asks for this, so its flames travel with the tool it
        // is attached to; SparkParticle keeps the engine's default position type.
        if (row.flags & Grouped) p->setPositionType(eng::ParticlePositionType::Grouped);
        // Position and scale both follow the window ratios. In a 1536 x 2048 window without the
        // design resolution both ratios are 2, so (384, 512) becomes (768, 1024) and scale 1
        // becomes 2.
        p->setPosition(designToScreen(row.at));
        p->setScale(designScale(row.scale));
        row.particle(v) = p;
        made = p;
    }
    if (made) {
        // Hiding a layer hides its children with it, which is how CharacterLayer,
        // ClothCloseUpLayer and FinishLayer keep whole pictures out of sight although their own
        // rows are mostly visible.
        if (row.flags & Hidden) made->setVisible(false);
        parent->addChild(made, row.z);
        return;
    }
    // Count 20 gives i = 1 to 20. Count 0 gives first = last = index, so the loop body runs
    // exactly once.
    const int first = row.count > 0 ? 1 : row.index;
    const int last = row.count > 0 ? row.count : row.index;
    for (int i = first; i <= last; ++i) {
        auto* s = eng::Sprite::create(row.file);
        s->setAnchorPoint(row.anchor);
        s->setPosition(designToScreen(row.at));
        // A scale of 0 stays 0 whatever the window size, so the rings and the hint hand start with
        // no extent as well as with opacity 0; bringing them into view takes both a scale and an
        // opacity.
        s->setScale(designScale(row.scale));
        s->setRotation(row.rotation);
        if (row.flags & Hidden) s->setVisible(false);
        // Opacity 0 leaves the node visible to the engine, so a fade alone can bring it up; a
        // Hidden node needs setVisible(true) first.
        if (row.flags & Clear) s->setOpacity(0);
        parent->addChild(s, row.z);
        row.sprite(v, i) = s;
    }
}

}  // namespace

// Indexed by pass number from 1, with entry 0 as filler: pass 1 has 5 segments and pass 4 has 7.
// These counts and the order of kCutPath belong together, so a change to one calls for a look at
// the other.
const int Boy_surgery_View::ScissorPassSegments[7] = {0, 5, 6, 5, 7, 7, 5};
// The same layout for the six sewing passes over kSewPath: pass 1 has 7 segments, pass 4 has 5.
const int Boy_surgery_View::SewPassSegments[7] = {0, 7, 8, 8, 5, 7, 7};

// The chain is createScene(), then create(), then init(). If the layer cannot be made, the result
// is still a scene, only an empty one, so a caller cannot detect the failure by testing for null.
eng::Scene* Boy_surgery_View::createScene() { return createSceneWith<Boy_surgery_View>(); }

Boy_surgery_View* Boy_surgery_View::create() { return createLayer<Boy_surgery_View>(); }

// Builds the whole level in one go and fails only when the base layer does; createLayer() then
// deletes the object. The order matters: the node table fills the pointers that later steps rely
// on, and the touch listener comes last, when everything a touch could reach has been set up.
bool Boy_surgery_View::init() {
    if (!eng::Layer::init()) return false;

    // Some of these files, Scissor.mp3 and cheer.mp3 among them, were already requested by GameApp
    // at launch; the list names what this level wants without relying on that.
    for (const char* file : kPreloads) eng::audio().preload(file);

    // A coin_panal adds 10 to Total_Coin in its own init(), so the reward is booked when the level
    // is entered, not when it is completed: 100 becomes 110. The pointer may be null if the panel
    // could not be made, so test it before use.
    addCoinPanel(this, Coin_Boy_surgery_View, 40);
    // Squeezing the layer before its children exist is fine, since the scale belongs to the layer
    // and applies to whatever is added later. The retry runs as an action on this layer, so
    // stopping all of the layer's actions would end it too.
    viewScale(this);

    // After this loop every node of the table exists. The two paths, ProgressPanel and RubProgress
    // are filled in only further down, so whatever ToolCome(1) does immediately cannot count on
    // them.
    for (const auto& row : kNodes) makeNode(*this, row);
    // Targets are separate from the sprites' centres: wire 1 is centred at (367.62, 762.24) but
    // its target is (325, 734), lower and to the left. If a wire is moved in the table, its target
    // has to be moved by hand. Like the path points, they are stored as raw design numbers.
    PlierTargets[1] = {325, 734};
    PlierTargets[2] = {413, 645};
    // Each of these lies 19 to 22 units to the right of its shard's centre: shard 1 stands at x =
    // 422.91, its target at x = 445.
    TweezerTargets[1] = {445, 611};
    TweezerTargets[2] = {489, 761};
    TweezerTargets[3] = {359, 682};
    // Each point sits about 12 to 13 units right of its screw's centre and 10 to 12 above it.
    // Screw 1 at (347.14, 469.01) gives (360.45, 480.53). The numbering matches Screw[1] to
    // Screw[4].
    ScrewPoints[1] = {360.448853f, 480.52774f};
    ScrewPoints[2] = {449.536804f, 480.52774f};
    ScrewPoints[3] = {450.560822f, 423.724182f};
    ScrewPoints[4] = {360.448853f, 422.188965f};

    // Level 6 goes with common6, the global that notes that this level's ghost voice has been
    // silenced. Being a global, it keeps its value after the scene is gone.
    startGhostVoice(6, common6, "Horror_Male_Vessik2.mp3");
    TouchLock = 1;
    ToolCome(1);

    for (int k = 1; k < static_cast<int>(std::size(kCutPath)); ++k) {
        CutPathPoint[k] = kCutPath[k].point;
        // There are 38 points but angles only for 1 to 37; the 0 in the last row merely completes
        // the row and is not copied.
        if (k <= 37) CutPathAngle[k] = kCutPath[k].angle;
    }
    for (int k = 1; k < static_cast<int>(std::size(kSewPath)); ++k) {
        SewPathPoint[k] = kSewPath[k].point;
        // Point 23 gets no angle from the table, so its entry keeps the value it had; the 0 in
        // that row is a placeholder.
        if (k != 23) SewPathAngle[k] = kSewPath[k].angle;
    }

    // 103, 104: the progress panel, parked left of the canvas (opacity 255), and its bar
    ProgressPanel = eng::Sprite::create("back_part.png");
    ProgressPanel->setPosition(designToScreen(Vec2{-455, 512}));
    ProgressPanel->setScale(designScale(1));
    ProgressPanel->setOpacity(255);
    // Layer 4 puts the panel above the scene's z 0 nodes and below the white flash and the hints
    // at 100.
    addChild(ProgressPanel, 4);
    RubProgress = eng::ProgressBar::create(eng::Sprite::create("Up_part.png"));
    RubProgress->setType(eng::ProgressType::Bar);
    // Midpoint y = 0 with a change rate of {0, 1} makes the bar grow upwards from its bottom edge
    // at full width: 0 percent shows nothing, 50 percent the lower half.
    RubProgress->setMidpoint({1, 0});
    RubProgress->setBarChangeRate({0, 1});
    RubProgress->setPercentage(0);
    eng::Size panel = ProgressPanel->contentSize();
    // A child's position counts from the panel's lower left corner, so half the panel's size
    // centres the bar: a 200 x 600 panel would give (100, 300). No designToScreen() is applied,
    // because this is a distance inside the panel. As its child, the bar moves wherever the panel
    // moves.
    RubProgress->setPosition({panel.width / 2, panel.height / 2});
    ProgressPanel->addChild(RubProgress);

    // The listener does not swallow touches, and neither does the coin panel's, so both see the
    // same touch; a tap on Home or Next also reaches this level's TouchBegan().
    forwardTouches(this, false);
    return true;
}
