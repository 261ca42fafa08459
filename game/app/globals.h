#pragma once
// Process-wide state shared by the screens and the level scenes. Plain globals, set to their
// start values when the library is loaded and reset only by the end of the process.
class coin_panal;
class MorvaneRewardListener;

extern int LEVEL_NO;                    // the level being played, 1 to 7 (0 at start)
extern int Total_Coin;                  // 100 at every launch; +10 per coin panel built
extern float Device_Resosultion_Height; // the window's frame height in pixels, taken at launch
extern float StoreiconadX;              // design position of the icon ad last placed (2000: none)
extern float StoreiconadY;
extern int open_check;                  // 1 while the leave-level pop-up is open
extern int soundbg;                     // id of the looping horror music
extern int MakeUpSound;                 // id of the looping makeover music
extern int GhostGirlSD;                 // id of the current level's looping ghost voice

// Level k's ghost voice has been silenced (commonk) / level k reached its makeover music (common1k).
extern int common1, common2, common3, common4, common5, common6, common7;
extern int common11, common12, common13, common14, common15, common16, common17;

extern int soundmanageRux;              // level 3's praise mode: 0 horror, 1 normal

// Each level scene's coin panel (not owning: the panel is a child of the scene's layer).
extern coin_panal* coin_Dog_View;
extern coin_panal* girlGhostViewCoin;
extern coin_panal* Coin_Bridal_View;
extern coin_panal* CoinPanal_MaskGirlGhost;
extern coin_panal* coin_panal_School_Boy_View;
extern coin_panal* Coin_Boy_surgery_View;
extern coin_panal* coin_Vampire_Ghost_View;

extern MorvaneRewardListener* morvaneRewardListener;   // the registered reward listener, if any

// Sets every global back to its start value (tests start each case from a fresh launch).
void resetGlobals();
