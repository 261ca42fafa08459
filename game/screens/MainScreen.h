#pragma once
// The main menu: a bobbing title, the ghost girl switching between her mad and calm moods, a
// pulsing Play (level select, after a bounce and a sparkle) and More games; any key quits.
#include "eng/engine.h"

class MainScreen : public eng::Layer {
public:
    static eng::Scene* createScene();
    static MainScreen* create();
    bool init() override;

    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    void TouchEnded(eng::Touch* touch);
    void KeyReleased(eng::KeyCode key);

    eng::Vec2 TouchPoint;                // last touch in the layer's space
    eng::Sprite* Background = nullptr;
    eng::Sprite* Title = nullptr;
    eng::Sprite* MoreGames = nullptr;
    eng::Sprite* Play = nullptr;
    eng::ParticleSystem* Sparkle = nullptr;
    eng::SkeletonNode* GhostGirl = nullptr;
    bool Leaving = false;                // a Play bounce has ended and replaced the scene

protected:
    MainScreen() = default;
    friend struct LayerAllocator;

private:
    void OpenLevelSelect();
};
