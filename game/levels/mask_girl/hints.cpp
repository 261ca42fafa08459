// Level 4 hints: the glide of the hint hand, the back-and-forth of the stirring steps, the
// bouncing arrows, and the hint table HandMethod that the steps call by case.
#include "app/design.h"
#include "levels/mask_girl/MaskGirlGhost.h"

using eng::Vec2;
namespace act = eng::act;

// Shows a one-way drag: the hand appears at the start, glides for a second, fades out at the
// target and jumps back unseen, 1.5 seconds a round. Both points are in design coordinates. A hint
// already running is not stopped here, so call HideHintHand first if there may be one.
void MaskGirlGhost::OneWayHandMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int times) {
    HintHand->setPosition(designToScreen(from));
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(designScale(scale));
    // The count is taken unsigned: -1 glides for as long as the scene lives, until a pick stops it.
    auto* round = act::sequence({act::fadeTo(0, 255), act::moveTo(1.0f, designToScreen(to)), act::fadeTo(0.5f, 0),
                                 act::place(designToScreen(from))});
    // The closing fade and parking matter for a finite count, where they leave the hand hidden and
    // away from the scene.
    HintHand->runAction(act::sequence({act::delay(delay), act::repeat(round, static_cast<uint32_t>(times)),
                                       act::fadeTo(0, 0), act::place(ParkPosition)}));
}

// Unlike the one-way glide, the hand stays visible on the way back, so the fade-in stands outside
// the repeated part. One round is two seconds, one out and one back.
void MaskGirlGhost::TwoWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int times) {
    HintHand->setPosition(designToScreen(from));
    HintHand->setRotation(static_cast<float>(rotation));
    HintHand->setScale(designScale(scale));
    auto* round = act::sequence({act::moveTo(1.0f, designToScreen(to)), act::moveTo(1.0f, designToScreen(from))});
    HintHand->runAction(act::sequence({act::delay(delay), act::fadeTo(0, 255),
                                       act::repeat(round, static_cast<uint32_t>(times)), act::fadeTo(0, 0),
                                       act::place(ParkPosition)}));
}

// The index chooses the arrow sprite, not the target, and the same index must later go to
// ParkArrow or HideArrows to remove it. Indexes outside 1 to 15 show nothing, so a larger group of
// targets cannot get an arrow apiece.
void MaskGirlGhost::ArrowIndication(Vec2 position, float delay, float scale, int times, int index) {
    if (index < 1 || index > 15) return;
    eng::Sprite* arrow = ArrowHand[index];
    arrow->setOpacity(255);
    arrow->setScale(designScale(scale));
    arrow->setPosition(designToScreen(position));
    arrow->runAction(act::sequence({act::delay(delay), act::show(),
                                    act::repeat(act::jumpBy(0.7f, {0, 0}, 10, 1), static_cast<uint32_t>(times)),
                                    act::hide(), act::place(ParkPosition)}));
}

// --- the hint table --------------------------------------------------------------------------------

namespace {

// GlideToFirst leads the hand from a tool to one open target, and ArrowOnEach marks the open
// targets together. EyeballToEye is separate because its starting sprite depends on the target's
// number, which a fixed row cannot name.
enum class Hint { GlideToFirst, ArrowOnEach, EyeballToEye };
// Stands for one of the scene's sprite arrays. A new value needs a case in both groupSize and
// member.
enum class Group { TissueSpot, WoundMarker, FaceWorm, EyeMarker, BloodMarker, DrillMarker };
// How a row recognises a target that still needs the tool. The steps record their progress in the
// opacity or tag of the sprites, so no separate list of open targets is kept.
enum class Test { OpacityNot255, TagNot, TagIs };

struct HintRow {
    int hintCase;
    Hint hint;
    // Null in rows that do not glide from a fixed tool; only GlideToFirst reads it.
    eng::Sprite* MaskGirlGhost::*from;   // where a glide starts
    Group group;
    Test test;
    // Read by the two tag tests alone; the zero in the opacity rows has no effect.
    int tag;
};

using M = MaskGirlGhost;
// Many cases come in pairs: a glide while the tool waits, then arrows once it is held. The tags
// link the steps: the spray sets a treated wound to -1, so rows 3 and 4 look for wounds without
// -1, and rows 6 and 7 for wounds that have it. Changing a tag in a step means changing its rows
// here.
constexpr HintRow kHints[] = {
    {1, Hint::GlideToFirst, &M::TissueThumb, Group::TissueSpot, Test::OpacityNot255, 0},
    {2, Hint::ArrowOnEach, nullptr, Group::TissueSpot, Test::OpacityNot255, 0},
    {3, Hint::GlideToFirst, &M::SprayBottle, Group::WoundMarker, Test::TagNot, -1},
    {4, Hint::ArrowOnEach, nullptr, Group::WoundMarker, Test::TagNot, -1},
    {5, Hint::GlideToFirst, &M::TweezerThumb, Group::FaceWorm, Test::TagNot, 100},
    {6, Hint::GlideToFirst, &M::ScissorTool, Group::WoundMarker, Test::TagIs, -1},
    {7, Hint::ArrowOnEach, nullptr, Group::WoundMarker, Test::TagIs, -1},
    {8, Hint::GlideToFirst, &M::CreamTubeThumb, Group::WoundMarker, Test::TagIs, 150},
    {9, Hint::ArrowOnEach, nullptr, Group::WoundMarker, Test::TagIs, 150},
    {10, Hint::GlideToFirst, &M::BandageThumb, Group::WoundMarker, Test::TagIs, 200},
    {11, Hint::ArrowOnEach, nullptr, Group::WoundMarker, Test::TagIs, 200},
    {12, Hint::GlideToFirst, &M::EyeDropper, Group::EyeMarker, Test::TagIs, -1},
    {13, Hint::ArrowOnEach, nullptr, Group::EyeMarker, Test::TagIs, -1},
    {14, Hint::EyeballToEye, nullptr, Group::EyeMarker, Test::TagIs, 250},
    {15, Hint::ArrowOnEach, nullptr, Group::EyeMarker, Test::TagIs, 250},
    {16, Hint::ArrowOnEach, nullptr, Group::WoundMarker, Test::TagIs, 250},
    {17, Hint::GlideToFirst, &M::DrillTool, Group::DrillMarker, Test::TagIs, -1},
    {18, Hint::GlideToFirst, &M::CottonTool, Group::BloodMarker, Test::TagIs, -1},
    {19, Hint::ArrowOnEach, nullptr, Group::BloodMarker, Test::TagIs, -1},
};

// Targets are numbered from 1, so the size is also the last valid index.
int groupSize(Group g) {
    switch (g) {
        case Group::TissueSpot: return 4;
        case Group::WoundMarker: return 3;
        case Group::FaceWorm: return 10;
        case Group::EyeMarker: return 2;
        case Group::BloodMarker: return 4;
        case Group::DrillMarker: return 77;
    }
    return 0;
}

eng::Sprite* member(M& v, Group g, int n) {
    switch (g) {
        case Group::TissueSpot: return v.TissueSpot[n];
        case Group::WoundMarker: return v.WoundMarker[n];
        case Group::FaceWorm: return v.FaceWorm[n];
        case Group::EyeMarker: return v.EyeMarker[n];
        case Group::BloodMarker: return v.BloodMarker[n];
        case Group::DrillMarker: return v.DrillMarker[n];
    }
    return nullptr;
}

bool qualifies(const HintRow& row, const eng::Sprite* s) {
    switch (row.test) {
        // The tissue step sets a finished spot to 255, so other values mean there is still
        // something to rub.
        case Test::OpacityNot255: return s->opacity() != 255;
        case Test::TagNot: return s->tag() != row.tag;
        case Test::TagIs: return s->tag() == row.tag;
    }
    return false;
}

}  // namespace

// Evaluates the targets at the moment of the call, so a step calls it again after progress or a
// release to move the hint on. An unknown case shows nothing.
void MaskGirlGhost::HandMethod(int hintCase) {
    const HintRow* row = nullptr;
    for (const HintRow& r : kHints)
        if (r.hintCase == hintCase) row = &r;
    if (!row) return;
    auto glide = [this](eng::Node* a, eng::Node* b) {
        const Vec2 p = a->position(), q = b->position();
        OneWayHandMove({p.x + 50, p.y}, {q.x + 50, q.y}, 0, 0, 1, -1);
    };
    switch (row->hint) {
        case Hint::GlideToFirst:
            // The lowest open number wins. With tissue spots 1 and 2 finished, case 1 leads the
            // hand to spot 3; with none open, no hint appears.
            for (int n = 1; n <= groupSize(row->group); ++n) {
                eng::Sprite* s = member(*this, row->group, n);
                if (!qualifies(*row, s)) continue;
                glide(this->*row->from, s);
                return;
            }
            return;
        case Hint::ArrowOnEach:
            for (int n = 1; n <= groupSize(row->group); ++n) {
                eng::Sprite* s = member(*this, row->group, n);
                if (!qualifies(*row, s)) continue;
                // Arrow n goes to target n, which lets a step remove the arrow of one finished
                // target with ParkArrow(n) and leave the others bouncing.
                ArrowIndication({s->position().x + 55, s->position().y + 90}, 0, 1, -1, n);
            }
            return;
        case Hint::EyeballToEye:
            // From the box eyeball with the eye's number, whether or not it is still in the box.
            for (int n = 1; n <= 2; ++n) {
                if (!qualifies(*row, EyeMarker[n])) continue;
                glide(BoxEyeball[n], EyeMarker[n]);
                return;
            }
            return;
    }
}
