#pragma once
// The leave-level pop-up that the coin panel's Home opens over the paused level: Yes back to
// level select, No back into the level with its music and ghost voice, More games.
#include "eng/engine.h"

class Exit_PopUp_Ad_View : public eng::Layer {
public:
    static Exit_PopUp_Ad_View* create();
    bool init() override;

    void BgSound();         // makeover music out, horror music looping (into soundbg)
    void Change_Sound1();   // every sound out, makeover music looping (into MakeUpSound)

    void Yes_Btn();
    void No_Btn();
    void More_Btn();

    // Nodes, for tests and traces.
    eng::Size WinSize;
    float sx = 1, sy = 1;
    eng::Vec2 TouchPoint;
    eng::Button* Background = nullptr;
    eng::Sprite* PopUp = nullptr;
    eng::Button* Yes = nullptr;
    eng::Button* No = nullptr;
    eng::Button* MoreGames = nullptr;

protected:
    Exit_PopUp_Ad_View() = default;
    friend struct LayerAllocator;

private:
    bool Closed = false;    // Yes or No has acted; the pop-up takes no second answer
};

// The looping ghost voice of a level as its scene starts it, or null outside 1 to 7.
const char* levelGhostVoice(int level);
