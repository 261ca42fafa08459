/*
 * Reads input scripts and turns each line into a Command. A line goes from tokenize() to
 * parseLine(), where a LineParser checks the arguments and keeps the reason for the first failure.
 * CommandList::read() sends every line through this once, to find errors, and stores just the text
 * and the line positions. Indexing the list later parses the same line again, so both passes must
 * go through parseScriptLine() and agree. Text from the script is put through shown() before it is
 * quoted in a message.
 */
#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace zvhost {

namespace {

// The quoted flag lets later checks tell "5" from 5, and an empty quoted word from no word at all.
// The start offset lets rest() cut the raw text out of the line.
struct Token {
    std::string text;
    size_t start = 0;      // offset of the token in the line
    bool quoted = false;
};

// Splits a line into words; '#' outside quotes ends it. Returns false on an unterminated quote.
bool tokenize(const std::string& line, std::vector<Token>& out, size_t& contentEnd, std::string& why) {
    out.clear();
    size_t i = 0, n = line.size();
    // contentEnd ends up just past the last word. In "expect scene Main # x" the '#' sets it to
    // 18, and the trimming at the end brings it to 17.
    contentEnd = n;
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') { contentEnd = i; break; }
        Token t;
        t.start = i;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char q = line[i++];
                if (q == '"') { closed = true; break; }
                // A backslash as the last byte of the line has nothing to escape. It is added as
                // it is, and the line then fails as an unterminated quote.
                if (q == '\\' && i < n) {
                    char e = line[i++];
                    switch (e) {
                        case 'n': t.text += '\n'; break;
                        case 't': t.text += '\t'; break;
                        default: t.text += e; break;   // \" \\ and anything else as itself
                    }
                } else {
                    t.text += q;
                }
            }
            if (!closed) { why = "unterminated quote"; return false; }
            // Without this test "ab"c would split silently into two words. A '#' may follow
            // directly, since it starts a comment.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                why = "text right after a closing quote";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    while (contentEnd > 0 && (line[contentEnd - 1] == ' ' || line[contentEnd - 1] == '\t' || line[contentEnd - 1] == '\r'))
        --contentEnd;
    return true;
}

bool toNumber(const Token& t, double& v) { return !t.quoted && parseNumber(t.text, v); }

// The whole word must be used up: "1.5" stops at the point and is refused. errno is cleared first
// because strtol sets it on overflow but never resets it. Callers must pass bounds that fit an
// int, as the result is narrowed.
bool toInt(const Token& t, long lo, long hi, int& v) {
    if (t.quoted || t.text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long l = std::strtol(t.text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || l < lo || l > hi) return false;
    v = static_cast<int>(l);
    return true;
}

// Points are kept as floats; anything beyond this is surely a typing error.
constexpr double kMaxCoordinate = 1e7;

// Checks the arguments of one line. Index 0 is the command word, so arguments start at 1. A check
// that fails sets why and returns false, which lets parseLine() chain the checks with && and keep
// the first reason. It holds references, so the tokens and the line must outlive it.
struct LineParser {
    const std::vector<Token>& tok;
    const std::string& line;
    size_t contentEnd;
    std::string why;

    bool number(size_t i, const char* what, double lo, double hi, double& v) {
        if (i >= tok.size()) { why = std::string("missing ") + what; return false; }
        if (!toNumber(tok[i], v)) { why = std::string("bad ") + what + " '" + shown(tok[i].text) + "'"; return false; }
        // A NaN would pass both comparisons, but parseNumber() has already refused it.
        if (v < lo || v > hi) { why = std::string(what) + " out of range: " + shown(tok[i].text); return false; }
        return true;
    }
    bool coord(size_t i, const char* what, float& v) {
        double d;
        if (!number(i, what, -kMaxCoordinate, kMaxCoordinate, d)) return false;
        v = static_cast<float>(d);
        return true;
    }
    bool finger(size_t i, int& f) {
        // The finger is the last argument wherever it is taken, so a missing word simply means
        // finger 0.
        if (i >= tok.size()) { f = 0; return true; }
        if (!toInt(tok[i], 0, kMaxFinger, f)) {
            why = "bad finger '" + shown(tok[i].text) + "' (0 to " + std::to_string(kMaxFinger) + ")";
            return false;
        }
        return true;
    }
    bool maxArgs(size_t n) {
        // n counts the command word too: "tap 1 2 0" has four words and passes maxArgs(4), and a
        // fifth word would be the one named.
        if (tok.size() > n) { why = "too many arguments (from '" + shown(tok[n].text) + "')"; return false; }
        return true;
    }
    // The rest of the line from token i: one quoted word as it is, else the raw text.
    bool rest(size_t i, const char* what, std::string& out) {
        if (i >= tok.size()) { why = std::string("missing ") + what; return false; }
        if (tok[i].quoted) {
            if (!maxArgs(i + 1)) return false;
            out = tok[i].text;
            return true;
        }
        // Raw text would keep the quote marks of a word such as "Screen" in Main "Screen", so a
        // mixture is refused rather than guessed at.
        for (size_t k = i; k < tok.size(); ++k)
            if (tok[k].quoted) { why = std::string("quote the whole ") + what + " or none of it"; return false; }
        // Cutting from the line instead of joining the words keeps the blanks between them as
        // written, so a name with two spaces in it stays intact.
        out = line.substr(tok[i].start, contentEnd - tok[i].start);
        return true;
    }
};

bool parseKey(const std::string& s, Key& k) {
    static const struct { const char* name; Key key; } keys[] = {
        {"back", Key::Back}, {"menu", Key::Menu}, {"escape", Key::Escape},
        {"enter", Key::Enter}, {"space", Key::Space}, {"other", Key::Other},
    };
    for (const auto& e : keys)
        if (s == e.name) { k = e.key; return true; }
    return false;
}

// Needs at least one token and a freshly reset Command, since arguments that are left out keep the
// defaults already in c. On failure c may be partly filled.
bool parseLine(const std::vector<Token>& tok, const std::string& line, size_t contentEnd, Command& c, std::string& why) {
    LineParser p{tok, line, contentEnd, {}};
    const std::string& w = tok[0].text;
    bool ok = false;
    if (tok[0].quoted) {
        p.why = "a command is not quoted";
    } else if (w == "wait") {
        c.op = Op::Wait;
        ok = p.number(1, "seconds", 0, kMaxWaitSeconds, c.seconds) && p.maxArgs(2);
    } else if (w == "tap" || w == "down" || w == "move" || w == "up") {
        c.op = w == "tap" ? Op::Tap : w == "down" ? Op::Down : w == "move" ? Op::Move : Op::Up;
        ok = p.coord(1, "x", c.x) && p.coord(2, "y", c.y) && p.finger(3, c.finger) && p.maxArgs(4);
    } else if (w == "drag") {
        c.op = Op::Drag;
        // Set before the checks, so that it stands when no time is given. "drag 1 2 3 4" makes
        // five words, below the six that would include one.
        c.seconds = kDefaultDragSeconds;
        ok = p.coord(1, "x1", c.x) && p.coord(2, "y1", c.y) && p.coord(3, "x2", c.x2) && p.coord(4, "y2", c.y2) &&
             (tok.size() < 6 || p.number(5, "seconds", 0, kMaxWaitSeconds, c.seconds)) && p.maxArgs(6);
    } else if (w == "rub") {
        c.op = Op::Rub;
        ok = p.coord(1, "x", c.x) && p.coord(2, "y", c.y) && p.coord(3, "dx", c.dx) && p.coord(4, "dy", c.dy);
        if (ok) {
            // The count has no default, unlike the finger after it. With "rub 1 2 3 4 5" the 5 is
            // therefore the count and the finger is 0.
            if (tok.size() < 6) { p.why = "missing count"; ok = false; }
            else if (!toInt(tok[5], 0, kMaxRubCount, c.count)) { p.why = "bad count '" + shown(tok[5].text) + "'"; ok = false; }
        }
        ok = ok && p.finger(6, c.finger) && p.maxArgs(7);
    } else if (w == "key") {
        c.op = Op::Key;
        if (tok.size() < 2) p.why = "missing key name (back, menu, escape, enter, space, other)";
        else if (!parseKey(tok[1].text, c.key)) p.why = "unknown key '" + shown(tok[1].text) + "' (back, menu, escape, enter, space, other)";
        else ok = p.maxArgs(2);
    } else if (w == "background" || w == "foreground") {
        c.op = w == "background" ? Op::Background : Op::Foreground;
        ok = p.maxArgs(1);
    } else if (w == "bridge") {
        // Both answers are kept as text; a banner height is not checked to be a number here.
        if (tok.size() < 2) p.why = "missing what to set (icon-ad or banner-height)";
        else if (tok[1].text == "icon-ad") { c.op = Op::BridgeIconAd; ok = p.rest(2, "text", c.text); }
        else if (tok[1].text == "banner-height") { c.op = Op::BridgeBannerHeight; ok = p.rest(2, "text", c.text); }
        else p.why = "unknown bridge answer '" + shown(tok[1].text) + "' (icon-ad or banner-height)";
    } else if (w == "expect") {
        if (tok.size() < 2) p.why = "missing what to expect (scene, playing or not-playing)";
        else if (tok[1].text == "scene") { c.op = Op::ExpectScene; ok = p.rest(2, "scene name", c.text); }
        else if (tok[1].text == "playing") { c.op = Op::ExpectPlaying; ok = p.rest(2, "file", c.text); }
        else if (tok[1].text == "not-playing") { c.op = Op::ExpectNotPlaying; ok = p.rest(2, "file", c.text); }
        else p.why = "unknown expectation '" + shown(tok[1].text) + "' (scene, playing or not-playing)";
    } else if (w == "snapshot" || w == "dump") {
        c.op = w == "snapshot" ? Op::Snapshot : Op::Dump;
        ok = p.rest(1, "file", c.text);
        // A quoted "" gets through rest() as an empty text. The bridge and expect commands accept
        // that, but a file name may not be empty.
        if (ok && c.text.empty()) { p.why = "empty file name"; ok = false; }
    } else {
        p.why = "unknown command '" + shown(w) + "'";
    }
    if (!ok) why = p.why;
    return ok;
}

}  // namespace

// The limit counts characters of the input, not of the output: an escaped byte counts once though
// it prints as four. For example, C3 A9 gives 3 << 6 | 0x29 = 0xE9, which is copied whole and
// counts as one.
std::string shown(const std::string& text, size_t most) {
    std::string out;
    size_t i = 0, chars = 0;
    auto hex = [&out](unsigned char b) {
        static const char digits[] = "0123456789abcdef";
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 15];
    };
    while (i < text.size() && chars < most) {
        const auto b = static_cast<unsigned char>(text[i]);
        ++chars;
        if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence of a printable character passes; C1 controls, invisible
        // characters and broken sequences are shown byte by byte.
        const size_t len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        uint32_t cp = len == 4 ? b & 7u : len == 3 ? b & 15u : b & 31u;
        bool whole = len > 0 && i + len <= text.size();
        for (size_t k = 1; whole && k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            whole = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // An overlong form spells a small code point in too many bytes: E0 80 A0 would decode to
        // 0x20. Two-byte forms need no test here, since C0 and C1 got length 0 above.
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        // Invisible characters and direction overrides could hide or reorder what is shown.
        const bool invisible = cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
                               (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFB);
        // The lower bound keeps out the C1 controls, 0x80 to 0x9F, and the last test the
        // surrogates, which are not characters.
        if (whole && !overlong && !invisible && cp >= 0xA0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            out.append(text, i, len);
            i += len;
        } else {
            // Just one byte is used up, so the scan starts again at the next one: C3 followed by A
            // shows as \xc3A and the A is not lost.
            hex(b);
            ++i;
        }
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string ScriptError::str() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
    return file + ": " + message;
}

namespace {

enum class LineKind { Command, Blank, Bad };

// One line of a script, without its end of line: a command, nothing (blank or a comment), or
// bad, with why.
LineKind parseScriptLine(const std::string& line, int number, Command& c, std::string& why) {
    // The number parsers work on C strings and would stop at the NUL, taking "5", NUL, "x" for a
    // plain 5.
    if (line.find('\0') != std::string::npos) {
        why = "NUL byte in line";
        return LineKind::Bad;
    }
    std::vector<Token> tok;
    size_t contentEnd = 0;
    if (!tokenize(line, tok, contentEnd, why)) return LineKind::Bad;
    // Past this point tok[0] exists, which parseLine() relies on.
    if (tok.empty()) return LineKind::Blank;
    c = Command{};
    c.line = number;
    c.source = line.substr(tok[0].start, contentEnd - tok[0].start);
    return parseLine(tok, line, contentEnd, c, why) ? LineKind::Command : LineKind::Bad;
}

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

// Parses on each call and returns by value, so keep the result instead of indexing repeatedly. The
// index is not checked.
Command CommandList::operator[](size_t i) const {
    const Line& l = lines_[i];
    if (l.number == 0) return given_[l.at];
    // The last line may have no newline; find() then gives npos, and the minimum makes that the
    // end of the text.
    const size_t end = std::min(text_.find('\n', l.at), text_.size());
    Command c;
    std::string why;
    parseScriptLine(text_.substr(l.at, end - l.at), static_cast<int>(l.number), c, why);   // checked when read
    return c;
}

// Number 0 marks a command given whole. Its place is taken from the size of given_ before the
// command is added, so it stays right even after pop_back(), which shortens lines_ alone.
void CommandList::push_back(Command c) {
    lines_.push_back(Line{static_cast<uint32_t>(given_.size()), 0});
    given_.push_back(std::move(c));
}

void CommandList::clear() {
    text_.clear();
    lines_.clear();
    given_.clear();
}

CommandList& CommandList::operator=(std::initializer_list<Command> commands) {
    clear();
    for (const Command& c : commands) push_back(c);
    return *this;
}

// After any failure the list is empty, never half filled.
bool CommandList::read(std::istream& in, const std::string& fileName, ScriptError& err, size_t sizeHint) {
    clear();
    // The hint just saves reallocations. One above the limit is ignored here, and the loop below
    // reports the size.
    if (sizeHint <= kMaxScriptBytes) text_.reserve(sizeHint);
    size_t next = 0;   // where the first line not yet checked starts
    int number = 0;
    // Checks the line from next to end and moves next past it.
    auto check = [&](size_t end) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        // A byte-order mark, as some editors write first, is no part of the first command.
        if (number == 1 && text_.compare(next, 3, kByteOrderMark) == 0 && end - next >= 3) next += 3;
        Command c;
        std::string why;
        const LineKind kind = parseScriptLine(text_.substr(next, end - next), number, c, why);
        if (kind == LineKind::Bad) {
            clear();
            err = {fileName, number, why};
            return false;
        }
        // The command parsed here is dropped. The stored position lies after a byte-order mark, so
        // operator[] never meets one.
        if (kind == LineKind::Command) lines_.push_back(Line{static_cast<uint32_t>(next), static_cast<uint32_t>(number)});
        next = end + 1;
        return true;
    };
    char chunk[1 << 16];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and puts the stream in a failed state, yet its
        // bytes are valid; gcount() says how many there are.
        const auto got = static_cast<size_t>(in.gcount());
        // Checked before appending, so that each position and line number fits the 32 bits of
        // Line.
        if (text_.size() + got > kMaxScriptBytes) {
            clear();
            err = {fileName, 0, "larger than 2 GiB"};
            return false;
        }
        text_.append(chunk, got);
        // Only the new text can end a line: a long line is not searched again chunk by chunk.
        for (size_t end = text_.find('\n', std::max(next, text_.size() - got)); end != std::string::npos;
             end = text_.find('\n', next))
            if (!check(end)) return false;
    }
    if (in.bad()) {
        clear();
        err = {fileName, 0, "cannot be read"};
        return false;
    }
    // Handles a last line without a newline. For "wait 1\nwait 2" the loop leaves next at 7 of 13,
    // and the rest is checked here. Text that ends in a newline leaves nothing over, and an empty
    // script is valid.
    return next >= text_.size() || check(text_.size());
}

bool parseScript(std::istream& in, const std::string& fileName, Script& out, ScriptError& err) {
    out.file = fileName;
    return out.commands.read(in, fileName, err);
}

bool parseScriptText(const std::string& text, const std::string& fileName, Script& out, ScriptError& err) {
    std::istringstream in(text);
    out.file = fileName;
    return out.commands.read(in, fileName, err, text.size());
}

// A file that cannot be opened leaves out untouched; later failures have already set its name and
// emptied its commands.
bool loadScript(const std::string& path, Script& out, ScriptError& err) {
    if (path == "-") return parseScript(std::cin, "-", out, err);
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        err = {path, 0, "cannot be opened"};
        return false;
    }
    std::error_code ec;
    // The size is only a hint. If it cannot be had, ec is set and 0 is passed, and reading goes on
    // as usual.
    const auto size = std::filesystem::file_size(path, ec);
    out.file = path;
    return out.commands.read(f, path, err, ec ? 0 : static_cast<size_t>(size));
}

// Text left over, as in "1.5s", is refused. "1e999" fails through errno, and "inf" and "nan"
// through isfinite(). v is written even when the result is false.
bool parseNumber(const std::string& text, double& v) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(v);
}

const char* opName(Op op) {
    switch (op) {
        case Op::Wait: return "wait";
        case Op::Tap: return "tap";
        case Op::Down: return "down";
        case Op::Move: return "move";
        case Op::Up: return "up";
        case Op::Drag: return "drag";
        case Op::Rub: return "rub";
        case Op::Key: return "key";
        case Op::Background: return "background";
        case Op::Foreground: return "foreground";
        case Op::BridgeIconAd: return "bridge icon-ad";
        case Op::BridgeBannerHeight: return "bridge banner-height";
        case Op::ExpectScene: return "expect scene";
        case Op::ExpectPlaying: return "expect playing";
        case Op::ExpectNotPlaying: return "expect not-playing";
        case Op::Dump: return "dump";
        case Op::Snapshot: return "snapshot";
    }
    return "?";
}

// The spellings must match the table in parseKey(), so that a printed name can be used in a script
// again.
const char* keyName(Key k) {
    switch (k) {
        case Key::Back: return "back";
        case Key::Menu: return "menu";
        case Key::Escape: return "escape";
        case Key::Enter: return "enter";
        case Key::Space: return "space";
        case Key::Other: return "other";
    }
    return "?";
}

}  // namespace zvhost
