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
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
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

struct ScriptError {
    std::string file;
    int line = 0;                 // 0: the file itself (cannot be read)
    std::string message;
    std::string str() const;      // "file:line: message"
};

// A script's commands, in memory of little more than its text: the text is kept as read, with
// where each command's line starts, and a command is parsed from its line again each time it
// is asked for, by the parser that checked every line when the script was read. Commands can
// also be given whole, as tests build scripts.
class CommandList {
public:
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    Command operator[](size_t i) const;
    Command front() const { return (*this)[0]; }
    Command back() const { return (*this)[size() - 1]; }
    void push_back(Command c);
    void pop_back() { lines_.pop_back(); }
    void clear();
    CommandList& operator=(std::initializer_list<Command> commands);

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Command;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Command;
        const_iterator(const CommandList* list, size_t i) : list_(list), i_(i) {}
        Command operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() { ++i_; return *this; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const CommandList* list_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Reads the whole stream in place of what the list held, checking each line as it comes;
    // on the first bad line returns false with err naming it. sizeHint: the stream's length,
    // when known.
    bool read(std::istream& in, const std::string& fileName, ScriptError& err, size_t sizeHint = 0);

private:
    struct Line {
        uint32_t at;      // where the line's text starts, or for a command given whole its place in given_
        uint32_t number;  // 1-based; 0: a command given whole
    };
    std::string text_;
    std::vector<Line> lines_;
    std::vector<Command> given_;
};

struct Script {
    std::string file;             // as named on the command line ("-" for standard input)
    CommandList commands;
};

// The most text a script may hold: its line starts and numbers are kept in 32 bits.
constexpr size_t kMaxScriptBytes = 0x7FFFFFFF;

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
