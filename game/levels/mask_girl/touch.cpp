// Level 4 touch handling: the pick of each ready value when a touch begins, the drag handler of
// each dragging value on every move, and the early release of each dragging value when the
// touch ends. Any other value of ToolState lets the touch pass without effect.
#include "levels/mask_girl/MaskGirlGhost.h"

using M = MaskGirlGhost;

// clang-format off
const M::PickRow M::kPicks[] = {
    { 1, &M::InjectionPick},  { 4, &M::SawPick},          { 7, &M::TissuePick},      {10, &M::SprayPick},
    {13, &M::TweezerPick},    {15, &M::WormPick},         {18, &M::SachetCut},       {20, &M::SachetPick},
    {23, &M::CreamTubePick},  {26, &M::CottonPick},       {29, &M::BandagePick},     {32, &M::DropperPick},
    {35, &M::EyeballPick},    {38, &M::BandageOffTap},    {40, &M::LipGuardPick},    {43, &M::GlucoseTap},
    {45, &M::DripTapTap},     {47, &M::HairScissorPick},  {49, &M::HairCutTap},      {52, &M::RollerPick},
    {55, &M::PowderPick},     {58, &M::JarPick},          {61, &M::SpoonPick},       {64, &M::StirPick},
    {67, &M::CreamHandPick},  {70, &M::FlourPick},        {73, &M::WaterPick},       {76, &M::MaskSpoonPick},
    {79, &M::MaskStirPick},   {81, &M::BoxTap},           {83, &M::FilledBowlPick},  {86, &M::PaperPick},
    {88, &M::PaperTap},       {89, &M::DrillPick},
    {0, nullptr},
};

// The touch-moved dispatch: one drag handler per dragging value.
const M::MoveRow M::kMoves[] = {
    { 2, &M::Injection_Method},     {48, &M::HairScissor_Method},
    { 5, &M::Saw_Method},           {53, &M::Roller_method},
    { 8, &M::Tissue_Method},        {56, &M::YellowPowder_Method},
    {11, &M::Spray_Method},         {59, &M::GreenLiquid_Method},
    {14, &M::Plucker_Method},       {62, &M::SpoonSet_Method},
    {16, &M::Plucker_Method2},      {65, &M::Spoon_Method},
    {21, &M::Scissor_Method},       {68, &M::CreamHand_Method},
    {24, &M::Tube_Method},          {71, &M::MaskPowder_Method},
    {27, &M::ScissorBlood_Method},  {74, &M::MaskWater_Method},
    {30, &M::Bandage_Method},       {77, &M::MaskSpoonSet_Method},
    {33, &M::EyeDroper_Method},     {80, &M::MaskSpoon_Method},
    {36, &M::EyeFix_method},        {84, &M::BoxBowl_Method},
    {41, &M::LipGard_Method},       {87, &M::Paper_Method},
                                    {90, &M::Drill_Method},
    {0, nullptr},
};

const M::ReleaseRow M::kReleases[] = {
    { 2, &M::InjectionRelease},  { 5, &M::SawRelease},         { 8, &M::TissueRelease},     {11, &M::SprayRelease},
    {14, &M::GripRelease},       {16, &M::CarryRelease},       {21, &M::PourRelease},       {24, &M::CreamTubeRelease},
    {27, &M::CottonRelease},     {30, &M::BandageRelease},     {33, &M::DropperRelease},    {36, &M::EyeballRelease},
    {41, &M::LipGuardRelease},   {48, &M::HairScissorRelease}, {53, &M::RollerRelease},     {56, &M::PowderRelease},
    {59, &M::JarRelease},        {62, &M::SpoonRelease},       {65, &M::StirRelease},       {68, &M::CreamHandRelease},
    {71, &M::FlourRelease},      {74, &M::WaterRelease},       {77, &M::MaskSpoonRelease},  {80, &M::MaskStirRelease},
    {84, &M::FilledBowlRelease}, {87, &M::PaperRelease},       {90, &M::DrillRelease},
    {0, nullptr},
};
// clang-format on

bool MaskGirlGhost::TouchBegan(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    // Every touch is claimed, the closed gate included, so the layer gets its moves and end.
    if (TouchEnabled == 0) return true;
    for (const PickRow* r = kPicks; r->pick; ++r) {
        if (r->ready != ToolState) continue;
        (this->*r->pick)();
        break;
    }
    return true;
}

void MaskGirlGhost::TouchMoved(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    StrokePoint = convertToNodeSpace(touch->location());
    PrevTouchPoint = convertToNodeSpace(touch->previousLocation());
    for (const MoveRow* r = kMoves; r->drag; ++r) {
        if (r->dragging != ToolState) continue;
        (this->*r->drag)();
        break;
    }
}

void MaskGirlGhost::TouchEnded(eng::Touch* touch) {
    TouchPoint = convertTouchToNodeSpace(touch);
    for (const ReleaseRow* r = kReleases; r->release; ++r) {
        if (r->dragging != ToolState) continue;
        (this->*r->release)();
        break;
    }
}
