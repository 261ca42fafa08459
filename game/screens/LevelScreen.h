#pragma once
// Level select: seven level buttons, all open, each wobbling at its own rhythm; Home and the
// back key lead to the main menu, More games to the more-apps page.
#include "eng/engine.h"

class LevelScreen : public eng::Layer {
public:
    static eng::Scene* createScene();
    static LevelScreen* create();
    bool init() override;

    void Change_Scene();    // hides the icon ad and opens the scene of LEVEL_NO

    bool TouchBegan(eng::Touch* touch);
    void KeyReleased(eng::KeyCode key);

    static constexpr int kLevels = 7;

    // Nodes and state, for tests and traces.
    eng::Vec2 TouchPoint;
    int SelectState = 0;     // 1: a level may be chosen; 2: one has been chosen
    eng::Sprite* Background = nullptr;   // its running delay also marks the level buttons busy
    eng::Sprite* Home = nullptr;
    eng::Sprite* MoreGames = nullptr;
    eng::Sprite* IconAdPlaceholder = nullptr;
    eng::ParticleSystem* Sparkle = nullptr;
    eng::Sprite* LevelButton[kLevels + 1] = {};   // 1 to 7
    eng::Vec2 LevelPosition[kLevels + 1];

protected:
    LevelScreen() = default;
    friend struct LayerAllocator;
};
