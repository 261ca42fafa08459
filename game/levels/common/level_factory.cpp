/*
 * Turns a level number from 1 to 7 into a scene by calling createScene of the matching view. Any
 * other number gives a null pointer, so a caller has to test the result before using it.
 */
#include "levels/common/level_factory.h"

#include "levels/boy_surgery/Boy_surgery_View.h"
#include "levels/bride/Bridal_View.h"
#include "levels/dog/Dog_View.h"
#include "levels/ghost_girl/girlGhostView.h"
#include "levels/mask_girl/MaskGirlGhost.h"
#include "levels/school_boy/School_Boy_View.h"
#include "levels/vampire/Vampire_Ghost_View.h"

eng::Scene* createLevelScene(int level) {
    switch (level) {
    case 1: return Dog_View::createScene();
    case 2: return girlGhostView::createScene();
    case 3: return Bridal_View::createScene();
    case 4: return MaskGirlGhost::createScene();
    case 5: return School_Boy_View::createScene();
    case 6: return Boy_surgery_View::createScene();
    case 7: return Vampire_Ghost_View::createScene();
    default: return nullptr;
    }
}
