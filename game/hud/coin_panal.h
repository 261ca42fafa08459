#pragma once
// The in-level panel every level scene lays over itself: Home, More games and (once the level
// is complete) Next, the icon-ad place, and the two services the scenes use.
//
//   coin_Dog_View = coin_panal::create();          // null when the panel could not be made
//   if (coin_Dog_View) addChild(coin_Dog_View, 10);
//   ...
//   if (coin_Dog_View) coin_Dog_View->Enter_Next_Btn();
#include "eng/engine.h"

class coin_panal : public eng::Layer {
public:
    static coin_panal* create();
    bool init() override;

    void Coin_value_plus();    // Total_Coin += 10, stored under "TotalGameCoin"
    void Enter_Next_Btn();     // the level is complete: Next jumps into view beside Home
    void Change_Sound();       // every sound out, the magic jingle once, the makeover music looping
    void Replace_Level();      // opens the leave-level pop-up over the paused level
    void Replace_Next();       // LEVEL_NO + 1, then the hand-off screen

    virtual bool TouchBegan(eng::Touch* touch);
    virtual void TouchMoved(eng::Touch* touch);
    virtual void TouchEnded(eng::Touch* touch);

    // Nodes, for the scenes' tests and the host's traces.
    eng::Vec2 TouchPoint;
    eng::Sprite* Home = nullptr;
    eng::Sprite* Next = nullptr;
    eng::Sprite* MoreGames = nullptr;
    eng::Sprite* BusyNode = nullptr;
    eng::Sprite* IconAdPlaceholder = nullptr;
    bool NextShown = false;    // Enter_Next_Btn has brought Next into view: only then does it answer

    // Tests: the next n panels fail their set-up, as a panel whose layer cannot be made.
    static int failNextSetUps;

protected:
    coin_panal() = default;
    friend struct LayerAllocator;
};
