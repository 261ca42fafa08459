/*
 * Holds the state that outlives any single screen, together with one function that returns it to
 * its launch values. The initialisers and resetGlobals() each spell those values out, so a new or
 * changed global has to be edited in both places.
 */
#include "app/globals.h"

int LEVEL_NO = 0;
int Total_Coin = 100;
float Device_Resosultion_Height = 0;
float StoreiconadX = 0;
float StoreiconadY = 0;
int open_check = 0;
int soundbg = 0;
int MakeUpSound = 0;
int GhostGirlSD = 0;
int common1 = 0, common2 = 0, common3 = 0, common4 = 0, common5 = 0, common6 = 0, common7 = 0;
int common11 = 0, common12 = 0, common13 = 0, common14 = 0, common15 = 0, common16 = 0, common17 = 0;
int soundmanageRux = 0;
coin_panal* coin_Dog_View = nullptr;
coin_panal* girlGhostViewCoin = nullptr;
coin_panal* Coin_Bridal_View = nullptr;
coin_panal* CoinPanal_MaskGirlGhost = nullptr;
coin_panal* coin_panal_School_Boy_View = nullptr;
coin_panal* Coin_Boy_surgery_View = nullptr;
coin_panal* coin_Vampire_Ghost_View = nullptr;
MorvaneRewardListener* morvaneRewardListener = nullptr;

// Only the variables change: sounds whose ids are cleared are not stopped, and the panels and the
// listener are not deleted, because these pointers do not own them.
void resetGlobals() {
    LEVEL_NO = 0;
    Total_Coin = 100;
    Device_Resosultion_Height = 0;
    StoreiconadX = StoreiconadY = 0;
    open_check = 0;
    soundbg = MakeUpSound = GhostGirlSD = 0;
    common1 = common2 = common3 = common4 = common5 = common6 = common7 = 0;
    common11 = common12 = common13 = common14 = common15 = common16 = common17 = 0;
    soundmanageRux = 0;
    coin_Dog_View = girlGhostViewCoin = Coin_Bridal_View = CoinPanal_MaskGirlGhost = nullptr;
    coin_panal_School_Boy_View = Coin_Boy_surgery_View = coin_Vampire_Ghost_View = nullptr;
    morvaneRewardListener = nullptr;
}
