/*
 * Set-up helpers that hang a coin panel or a background on a level and start its looping voice.
 */
#include "levels/common/level_setup.h"

#include "app/design.h"
#include "app/globals.h"
#include "hud/coin_panal.h"

void addCoinPanel(eng::Layer* level, coin_panal*& global, int z) {
    global = coin_panal::create();
    if (global) level->addChild(global, z);
}

eng::Sprite* addBackground(eng::Layer* level, const char* image) {
    auto* background = eng::Sprite::create(image);
    background->setPosition(designToScreen(384, 512));
    background->setScale(designScale(1));
    level->addChild(background);
    return background;
}

void startGhostVoice(int level, int introFlag, const char* voice) {
    // When either test fails, nothing plays and GhostGirlSD keeps the value it held before.
    if (LEVEL_NO == level && introFlag == 0) GhostGirlSD = eng::audio().play(voice, true, 1.0f);
}
