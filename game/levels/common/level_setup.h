#pragma once
// Set-up steps the level scenes share.
#include "eng/engine.h"

class coin_panal;

// The level's coin panel, made and kept in the level's global; added to the level at z, or,
// when it could not be made, the global stays null and nothing is added.
void addCoinPanel(eng::Layer* level, coin_panal*& global, int z);

// A full-canvas background at the canvas centre, at local z 0.
eng::Sprite* addBackground(eng::Layer* level, const char* image);

// The level's looping ghost voice into GhostGirlSD, when `level` is the one being played and
// its voice has not been silenced yet (introFlag 0).
void startGhostVoice(int level, int introFlag, const char* voice);
