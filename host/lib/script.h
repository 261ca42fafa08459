#pragma once
// Input scripts: one command a line, '#' starts a comment. Coordinates are design-canvas points
// (x right, y up); the player turns them into window pixels for the frame size.
//
//   wait 1.5
//   tap 657 405
//   drag 600 150 400 500 0.8
//   expect scene MainScreen
//
// A word with blanks or a '#' in it can be quoted: expect playing "Laughing Ghost_Chudail_Sound.mp3".
// A UTF-8 byte-order mark at the start of a file is skipped.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace zvhost {

enum class Op {
    Wait,               // wait SECONDS
    Tap,                // tap X Y [FINGER]
    Down,               // down X Y [FINGER]
    Move,               // move X Y [FINGER]
    Up,                 // up X Y [FINGER]
    Drag,               // drag X1 Y1 X2 Y2 [SECONDS]
    Rub,                // rub X Y DX DY COUNT [FINGER]
    Key,                // key NAME
    Background,         // background
    Foreground,         // foreground
    BridgeIconAd,       // bridge icon-ad TEXT
    BridgeBannerHeight, // bridge banner-height TEXT
    ExpectScene,        // expect scene NAME
    ExpectPlaying,      // expect playing FILE
    ExpectNotPlaying,   // expect not-playing FILE
    Dump,               // dump FILE
    Snapshot,           // snapshot FILE.png: the frame as the window shows it
};

enum class Key { Back, Menu, Escape, Enter, Space, Other };

struct Command {
    Op op = Op::Wait;
    int line = 0;                 // 1-based line in its file
    double seconds = 0;           // wait, drag
    float x = 0, y = 0;           // the point (drag: the start)
    float x2 = 0, y2 = 0;         // drag: the end
    float dx = 0, dy = 0;         // rub: half the stroke
    int count = 0;                // rub: number of move events
    int finger = 0;
    Key key = Key::Back;
    std::string text;             // scene name, sound file, dump file, bridge answer
    std::string source;           // the line as written, for messages
};

struct Script {
    std::string file;             // as named on the command line ("-" for standard input)
    std::vector<Command> commands;
};

struct ScriptError {
    std::string file;
    int line = 0;                 // 0: the file itself (cannot be read)
    std::string message;
    std::string str() const;      // "file:line: message"
};

// The default length of a drag, and the bounds a script must keep.
constexpr double kDefaultDragSeconds = 0.5;
constexpr double kMaxWaitSeconds = 1e6;
constexpr int kMaxFinger = 15;
constexpr int kMaxRubCount = 1000000;

// Parses a whole script; on the first bad line returns false with err naming it.
bool parseScript(std::istream& in, const std::string& fileName, Script& out, ScriptError& err);
bool parseScriptText(const std::string& text, const std::string& fileName, Script& out, ScriptError& err);
// Reads a file ("-": standard input) and parses it.
bool loadScript(const std::string& path, Script& out, ScriptError& err);

// A number as scripts and the program's options write it: the whole text, finite, in range.
bool parseNumber(const std::string& text, double& v);

// Script text as a message shows it: at most about 60 characters, whatever is not printable
// as \xNN (control bytes never reach the terminal), and the full length when it was cut.
constexpr size_t kShownChars = 60;
std::string shown(const std::string& text, size_t most = kShownChars);

const char* opName(Op op);
const char* keyName(Key k);

}  // namespace zvhost
