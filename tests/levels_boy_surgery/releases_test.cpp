// Level 6: the early releases of the stomach, face and finish tools, one table. A tool let go
// off its target goes back to its ready code and flies home; what the rubs did stays.
#include "app/design.h"
#include "levels_boy_surgery/boy_fixture.h"

using eng::Vec2;
using V = Boy_surgery_View;

// The unary plus turns the captureless lambda into a plain function pointer, so it can sit in a
// table. The node is looked up in the view passed at the call, which lets one table serve every
// relaunch.
#define NODE(expr) +[](V& b) -> eng::Node* { return b.expr; }

TEST_F(BoyTest, EarlyReleasesSendEachToolHomeWithItsHint) {
    // `ready` is the code before the pick-up and again after the release; holding the tool is
    // ready + 1, for example 21, 22, 21. `picked` is the node pressed and `tool` the node that
    // flies home. They are the same node when the sprite itself is dragged, as with the lid at 24.
    struct Case {
        int step, ready;
        V::NodeOf picked, tool;
        bool toolShown;             // shown again at home (dragged itself) or hidden
        V::NodeOf panel;            // shown (or retextured) 0.5 s later, or null
        const char* panelImage;
        Vec2 hintFrom, hintTo;
    };
    // Steps 10 and 11 appear several times because each holds several tools: step 10 passes
    // through 24, 26 and 29, step 11 through 33, 36 and 39. The extra drags in the loop bring the
    // level to the later codes.
    const Case cases[] = {
        {9, 21, NODE(ScrewdriverPanel), NODE(Screwdriver), false, NODE(ScrewdriverPanel), nullptr, {80, 121}, {391, 432}},
        {10, 24, NODE(StomachLid), NODE(StomachLid), true, nullptr, nullptr, {401, 442}, {394, 554}},
        {10, 26, NODE(OldCassette), NODE(OldCassette), true, nullptr, nullptr, {399, 438}, {94, 72}},
        {10, 29, NODE(StomachCottonPanel), NODE(StomachCotton), false, NODE(StomachCottonPanel), nullptr, {80, 121}, {391, 432}},
        {11, 33, NODE(NewCassette), NODE(NewCassette), true, nullptr, nullptr, {80, 121}, {391, 432}},
        {11, 36, NODE(SolderingPanel), NODE(SolderingIron), false, NODE(SolderingPanel), nullptr, {80, 121}, {391, 432}},
        {11, 39, NODE(StomachLid), NODE(StomachLid), true, nullptr, nullptr, {397, 573}, {392, 432}},
        {12, 42, NODE(SpriteSlots[2]), NODE(SpriteSlots[3]), false, NODE(SpriteSlots[2]), nullptr, {133, 112}, {400, 815}},
        {13, 45, NODE(SpriteSlots[4]), NODE(SpriteSlots[5]), false, NODE(SpriteSlots[4]), nullptr, {80, 121}, {391, 432}},
        {14, 48, NODE(SpriteSlots[6]), NODE(SpriteSlots[7]), false, NODE(SpriteSlots[6]), nullptr, {133, 112}, {400, 815}},
        {15, 51, NODE(SpriteSlots[8]), NODE(SpriteSlots[9]), false, NODE(SpriteSlots[8]), "BGS_face-hair.png", {133, 112}, {400, 815}},
        {16, 54, NODE(SpriteSlots[12]), NODE(SpriteSlots[13]), false, NODE(SpriteSlots[12]), nullptr, {133, 112}, {394, 723}},
        {17, 57, NODE(SpriteSlots[18]), NODE(SpriteSlots[19]), false, NODE(SpriteSlots[18]), nullptr, {133, 112}, {394, 723}},
        {19, 62, NODE(SpriteSlots[6]), NODE(SpriteSlots[7]), false, NODE(SpriteSlots[6]), nullptr, {133, 112}, {453, 366}},
        {20, 65, NODE(SpriteSlots[21]), NODE(SpriteSlots[21]), true, nullptr, nullptr, {133, 112}, {453, 366}},
        {21, 68, NODE(SpriteSlots[23]), NODE(SpriteSlots[23]), true, nullptr, nullptr, {133, 112}, {408, 429}},
        {22, 71, NODE(SpriteSlots[26]), NODE(SpriteSlots[27]), false, NODE(SpriteSlots[26]), "BGS_face-cap.png", {133, 112}, {400, 815}},
        {23, 74, NODE(SpriteSlots[28]), NODE(SpriteSlots[28]), true, nullptr, nullptr, {133, 112}, {408, 429}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ready);
        Launch();
        PlayUpTo(c.step);
        ASSERT_FALSE(HasFatalFailure());
        // The stomach steps without an arrival of their own.
        if (c.ready == 26 || c.ready == 29) {
            Drag(At(v->StomachLid), At(v->HitMarker));
            WaitReady(26);
        }
        // Only 29 needs this second drag: the lid is already off, and putting the old cassette on
        // its tray makes the cotton ready.
        if (c.ready == 29) {
            Drag(At(v->OldCassette), At(v->OldCassetteTray));
            WaitReady(29);
        }
        // Both 36 and 39 need the new cassette fitted first, which takes the level from 33 to 36.
        if (c.ready == 36 || c.ready == 39) {
            Drag(At(v->NewCassette), At(v->NewCassetteFitted));
            WaitReady(36);
        }
        if (c.ready == 39) {
            // Subtracting {180, -20} aims 180 left of the slot and 20 higher.
            Drag(At(v->SolderingPanel), At(v->SpriteSlots[0]) - Vec2{180, -20});
            WaitReady(39);
        }
        // A fatal failure inside a helper only leaves that helper, so it has to be asked for here;
        // otherwise the checks below would run on a level in the wrong state.
        ASSERT_FALSE(HasFatalFailure());
        eng::Node* tool = c.tool(*v);
        // Read before the press, because a sprite that is dragged itself moves away from this
        // place. A separate tool has to land where its panel was pressed.
        const Vec2 home = At(c.picked(*v));
        zvtest::press(home);
        ASSERT_EQ(v->ToolState, c.ready + 1);
        zvtest::move({700, 950});
        zvtest::move({690, 940});
        // The bar and the counter are read after the moves and before the release, so the
        // comparison at the end measures the release alone.
        const float bar = v->RubProgress->percentage();
        const int tick = v->RubTick;
        zvtest::release({690, 940});
        EXPECT_EQ(v->ToolState, c.ready);
        EXPECT_TRUE(eng::audio().isFilePlaying("general_tools_back_to_place.mp3"));
        EXPECT_EQ(v->SoundGateNode->runningActionCount(), 0);
        zvtest::seconds(0.5);
        EXPECT_NEAR(At(tool).x, home.x, 1e-3);
        EXPECT_NEAR(At(tool).y, home.y, 1e-3);
        EXPECT_EQ(tool->isVisible(), c.toolShown);
        if (c.panel) {
            EXPECT_TRUE(c.panel(*v)->isVisible());
        }
        // Only 51 and 71 name an image. The cap's panel shows BGS_face-hair.png while the cap is
        // held, so the release has to put BGS_face-cap.png back.
        if (c.panelImage) {
            EXPECT_EQ(static_cast<eng::Sprite*>(c.panel(*v))->texture(), c.panelImage);
        }
        // The lock outlasts the flight: still 1 at 0.5 s, when the tool is home, and 0 by 0.6 s. A
        // new touch cannot catch the tool in the air.
        EXPECT_EQ(v->TouchLock, 1);
        zvtest::seconds(0.1);
        EXPECT_EQ(v->TouchLock, 0);
        // When the lock opens the hand stands exactly at the hint's start; one second later it has
        // travelled to the end, compared with a tolerance because it was moved there.
        EXPECT_EQ(At(v->HintHand), c.hintFrom);
        zvtest::seconds(1.0);
        EXPECT_NEAR(At(v->HintHand).x, c.hintTo.x, 1e-3);
        EXPECT_NEAR(At(v->HintHand).y, c.hintTo.y, 1e-3);
        // The bar, the counter and the panel stay as they were; the rings of the eyes stay.
        EXPECT_EQ(v->RubProgress->percentage(), bar);
        EXPECT_EQ(v->RubTick, tick);
        // 45 is the panel's place on the canvas and -455 its parking place, so a release in these
        // rub steps must not slide it out.
        if (c.ready == 29 || c.ready == 42 || c.ready == 45 || c.ready == 57) {
            EXPECT_NEAR(v->ProgressPanel->position().x, 45, 1e-3);
        }
        if (c.ready == 54 || c.ready == 57) {
            EXPECT_EQ(v->RoundIndicator[1]->opacity(), 255);
        }
    }
}
