// Level 5 hints: the glide and tap of the hint hand, and the hint table that says, for each
// row, where the hand goes.
#include "app/design.h"
#include "levels/school_boy/School_Boy_View.h"
#include "levels/school_boy/node_refs.h"

using eng::Vec2;
namespace act = eng::act;
using V = School_Boy_View;

void V::OneWayHandMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int count) {
    HintHand->setPosition(from);
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(scale * 0.6f);
    // The count is taken unsigned: -1 glides until Tap_Sound stops the hand.
    auto* round = act::sequence({act::fadeTo(0, 255), act::moveTo(1, to), act::fadeTo(0.5f, 0), act::moveTo(0, from)});
    HintHand->runAction(act::sequence({act::delay(delay), act::repeat(round, static_cast<uint32_t>(count)), act::fadeTo(0, 0),
                                       act::moveTo(0, designToScreen(ParkPosition))}));
}

void V::HandTapEffect(Vec2 at, float delay, float /*scale*/, int count, int rotation) {
    HintHand->setPosition(at);
    HintHand->setOpacity(0);
    HintHand->setRotation(static_cast<float>(rotation));
    // The pulse is always between 0.5 and 0.6, whatever scale the caller passes.
    auto* round = act::sequence({act::scaleTo(0.3f, 0.5f), act::scaleTo(0.3f, 0.6f)});
    HintHand->runAction(act::sequence({act::delay(delay), act::fadeTo(0, 255), act::repeat(round, static_cast<uint32_t>(count))}));
}

namespace {

using sbref::NodeOf;

// Where an end of the glide (or the tap) lies.
enum class Where {
    Fixed,           // the row's point
    NodeTip,         // the node's position + (25, -25)
    InsectFound,     // the first InsectMarker whose opacity is 255, + (25, -25)
    InsectLeft,      // the first InsectMarker whose opacity is not 0
    InsectRinged,    // InsectMarker[i] for the first RoundIndicator[i] of scale other than 0
    FreeWire,        // the first Wire of opacity 255 at + (25, +25) -> its SocketMarker + (25, -25)
    FreeSocket,      // the first FittedEye of opacity 255, + (25, -25)
};

struct HintRow {
    int k;
    bool tap;
    Where fromKind;
    Vec2 from;
    NodeOf fromNode;
    Where toKind;
    Vec2 to;
    NodeOf toNode;
};

constexpr Vec2 kTip{25, -25};

// clang-format off
constexpr HintRow kHints[] = {
    { 1, false, Where::Fixed, {633, 60}, nullptr, Where::NodeTip, {}, SB(BottleSpot)},
    { 2, false, Where::Fixed, {284, 60}, nullptr, Where::NodeTip, {}, SB(BottleSpot)},
    { 3, false, Where::NodeTip, {}, SB(BottleSpot), Where::NodeTip, {}, SB(InjectionRing)},
    { 4, false, Where::Fixed, {633, 60}, nullptr, Where::InsectFound, {}, nullptr},
    { 5, false, Where::Fixed, {633, 60}, nullptr, Where::InsectLeft, {}, nullptr},
    { 6, false, Where::Fixed, {533, 60}, nullptr, Where::InsectRinged, {}, nullptr},
    { 7, false, Where::Fixed, {650, 125}, nullptr, Where::NodeTip, {}, SB(MixWater)},      // PlateWater from code 25
    { 8, false, Where::Fixed, {506, 471}, nullptr, Where::Fixed, {406, 453}, nullptr},     // (425, 333) -> (310, 328) from 25
    { 9, false, Where::Fixed, {571, 136}, nullptr, Where::Fixed, {528, 832}, nullptr},
    {10, false, Where::FreeWire, {}, nullptr, Where::FreeWire, {}, nullptr},
    {11, true,  Where::NodeTip, {}, SB(MachineButton), Where::Fixed, {}, nullptr},
    {12, false, Where::Fixed, {617, 79}, nullptr, Where::Fixed, {296, 62}, nullptr},
    {13, false, Where::Fixed, {297, 65}, nullptr, Where::Fixed, {415, 691}, nullptr},
    {14, false, Where::Fixed, {481, 69}, nullptr, Where::Fixed, {415, 691}, nullptr},
    {15, false, Where::Fixed, {450, 60}, nullptr, Where::FreeSocket, {}, nullptr},
    {16, true,  Where::NodeTip, {}, SB(OvenButton), Where::Fixed, {}, nullptr},
    {17, false, Where::Fixed, {478, 89}, nullptr, Where::Fixed, {355, 366}, nullptr},
    {18, false, Where::Fixed, {355, 366}, nullptr, Where::Fixed, {478, 89}, nullptr},
    {19, false, Where::Fixed, {533, 91}, nullptr, Where::Fixed, {415, 691}, nullptr},
    {20, false, Where::Fixed, {599, 70}, nullptr, Where::Fixed, {373, 822}, nullptr},
    {21, true,  Where::Fixed, {515, 60}, nullptr, Where::Fixed, {}, nullptr},
};
// clang-format on

// The point of one end; false when a search finds no free target.
bool resolve(V& v, Where kind, Vec2 fixed, NodeOf node, bool from, Vec2& out) {
    switch (kind) {
        case Where::Fixed: out = designToScreen(fixed); return true;
        case Where::NodeTip: out = node(v)->position() + kTip; return true;
        case Where::InsectFound:
        case Where::InsectLeft:
        case Where::InsectRinged:
            for (int i = 1; i <= 4; ++i) {
                const bool free = kind == Where::InsectFound  ? v.InsectMarker[i]->opacity() == 255
                                  : kind == Where::InsectLeft ? v.InsectMarker[i]->opacity() != 0
                                                              : v.RoundIndicator[i]->scale() != 0;
                if (free) {
                    out = v.InsectMarker[i]->position() + kTip;
                    return true;
                }
            }
            return false;
        case Where::FreeWire:
            for (int i = 1; i <= 3; ++i) {
                if (v.Wire[i]->opacity() != 255) continue;
                out = from ? v.Wire[i]->position() + Vec2{25, 25} : v.SocketMarker[i]->position() + kTip;
                return true;
            }
            return false;
        case Where::FreeSocket:
            for (int i = 1; i <= 2; ++i)
                if (v.FittedEye[i]->opacity() == 255) {
                    out = v.FittedEye[i]->position() + kTip;
                    return true;
                }
            return false;
    }
    return false;
}

}  // namespace

void V::OneWayHand(int k) {
    const HintRow* row = nullptr;
    for (const auto& h : kHints)
        if (h.k == k) row = &h;
    if (!row) return;
    Vec2 from, to;
    if (!resolve(*this, row->fromKind, row->from, row->fromNode, true, from)) return;
    if (row->tap) {
        HandTapEffect(from, 0, 0, -1, 0);
        return;
    }
    if (!resolve(*this, row->toKind, row->to, row->toNode, false, to)) return;
    // From code 25 on, the mixing rows point at the plate of the second brew.
    if (k == 7 && ToolState >= 25) to = PlateWater->position() + kTip;
    if (k == 8 && ToolState >= 25) {
        from = designToScreen(425, 333);
        to = designToScreen(310, 328);
    }
    OneWayHandMove(from, to, 0, 0, 1.0f, -1);
}
