#pragma once
// The in-level panel every level scene lays over itself: Home, More games and (once the level
// is complete) Next, the icon-ad place, and the two services the scenes use.
#include "eng/engine.h"

class coin_panal : public eng::Layer {
public:
    static coin_panal* create();
    bool init() override;

    void Coin_value_plus();    // Total_Coin += 10, stored under "TotalGameCoin"
    void Enter_Next_Btn();     // the level is complete: Next slides into view
    void Change_Sound();       // horror music out, makeover music in
    void Replace_Level();      // opens the leave-level pop-up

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
};
