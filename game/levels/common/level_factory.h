#pragma once
// The scene of a level by its number: 1 Dog_View, 2 girlGhostView, 3 Bridal_View,
// 4 MaskGirlGhost, 5 School_Boy_View, 6 Boy_surgery_View, 7 Vampire_Ghost_View.
namespace eng { class Scene; }

// A new scene holding that level's layer, or null for a number outside 1 to 7.
eng::Scene* createLevelScene(int level);
