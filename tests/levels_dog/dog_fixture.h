#pragma once
// A level-1 fixture on the headless engine: builds Dog_View as level select would, plays touches
// in design points and time in frames, and knows the main path of every step. What it plays can
// be written out as a host input script (tests/scripts/dog.script is made this way).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "levels/dog/Dog_View.h"

namespace dogtest {

using eng::Vec2;

// Where the player grabs each tool in its tray, and where the targets lie.
struct Spots {
    static constexpr Vec2 cross{662, 146};
    static constexpr Vec2 cotton{667, 120};
    static constexpr Vec2 dropper{662, 146};
    static constexpr Vec2 eyeStick{662, 146};
    static constexpr Vec2 creamStick{636, 102};
    static constexpr Vec2 faceScanner{579, 175};
    static constexpr Vec2 creamPot{675, 91};
    static constexpr Vec2 hand{657, 156};
    static constexpr Vec2 eyeBall1{609, 95};
    static constexpr Vec2 eyeBall2{700, 95};
    static constexpr Vec2 thumb1{636, 59};
    static constexpr Vec2 thumb2{636, 100};
    static constexpr Vec2 trimmer{711, 96};
    static constexpr Vec2 tweezer{703, 158};
    static constexpr Vec2 needle{672, 105};
    static constexpr Vec2 coconut{111, 135};
    static constexpr Vec2 gooseberry{111, 135};
    static constexpr Vec2 stone{565, 100};
    static constexpr Vec2 mortar{379, 283};
    static constexpr Vec2 oilStick{628, 121};
    static constexpr Vec2 scannerHead{639, 63};
};

class DogLevel : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void open();                               // a new Dog_View scene, run at once
    bool inLevel() const;                      // the scene still runs (no Home/Next left it)
    eng::Sprite* slot(int n) const { return dog->SpriteSlots[n]; }
    float alpha(const std::string& name) const { return dog->slotAlpha(name); }
    int state() const { return dog->ToolState; }
    float bar() const { return dog->RubProgress->percentage(); }

    // --- the player's input (recorded as script lines) ---------------------------------
    void down(Vec2 p, int finger = 0);
    void move(Vec2 p, int finger = 0);
    void up(Vec2 p, int finger = 0);
    void tap(Vec2 p);
    void rub(Vec2 p, int count);   // count moves at p, alternating ±1 in x, a frame apart (as the host rubs)
    int rubUntil(Vec2 p, const std::function<bool()>& done, int limit = 5000);
    void wait(double seconds);
    // Waits until ToolState is s, then rounds the wait up to the next tenth of a second.
    void waitState(int s, double limit = 20);
    void waitUntil(const std::function<bool()>& cond, double limit = 20);

    // --- the main path ---------------------------------------------------------------------
    void playStep(int arrival);                // from the step's ready state to its end
    void playTo(int arrival);                  // from the start up to that arrival's ready state
    void playAll();                            // the whole level up to its end (Next shown)
    static int readyOf(int arrival);           // the ready code an arrival leads to

    std::vector<std::string> script;           // what was played, in the host's script language
    Dog_View* dog = nullptr;
    eng::Scene* scene = nullptr;

private:
    void emit(const std::string& line) { script.push_back(line); }
    void frameOnce();
    int pendingFrames = 0;
};

// The blood spots of step 2 (index = spot number 2 to 8), where the arrival puts their markers.
extern const Vec2 kSpotsForTests[9];

// Arrival values in the order the level plays them.
extern const std::vector<int> kArrivalOrder;

}  // namespace dogtest
