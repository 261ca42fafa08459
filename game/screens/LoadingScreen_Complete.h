#pragma once
// The screen between two levels: a bar fills by 1 % every 0.1 s under a percentage label,
// then the scene of the new LEVEL_NO opens.
#include <string>

#include "eng/engine.h"

class LoadingScreen_Complete : public eng::Layer {
public:
    static eng::Scene* createScene();
    static LoadingScreen_Complete* create();
    bool init() override;

    void progressbar_fill_start(float dt);
    void progress_done(float dt);
    void Open_Level(float dt);

    bool TouchBegan(eng::Touch* touch);

    // Nodes, for tests and traces.
    eng::Vec2 TouchPoint;
    eng::Sprite* Background = nullptr;
    eng::Sprite* MoreGames = nullptr;
    eng::Sprite* BarBack = nullptr;
    eng::ProgressBar* Bar = nullptr;
    eng::Label* PercentLabel = nullptr;
    eng::Sprite* Animation = nullptr;

protected:
    LoadingScreen_Complete() = default;
    friend struct LayerAllocator;
};

// The label text for a bar value: the whole number right-aligned in three places, then "%".
std::string percentText(float percentage);
