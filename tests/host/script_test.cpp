// The script language and the trace's line format, without running the game.
#include <gtest/gtest.h>

#include "script.h"
#include "trace.h"

using namespace zvhost;

namespace {

// Parses one line that must be good, with the end of line added here. The checks are EXPECTs, so a
// failure is reported and the test goes on; that is why an empty list gives a default Command
// instead of an index past its end.
Command parseOne(const std::string& line) {
    Script s;
    ScriptError e;
    EXPECT_TRUE(parseScriptText(line + "\n", "t.script", s, e)) << line << ": " << e.str();
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? Command{} : s.commands[0];
}

}  // namespace

// Each row names every field it compares, so arguments the line leaves out are checked for their
// defaults too: finger 0, kDefaultDragSeconds for a drag without a duration, empty text for
// commands that take none.
TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    struct Case { const char* line; Op op; float x, y, x2, y2; int finger; double seconds; const char* text; };
    // The text rows fix where a text ends. Unquoted, it keeps its inner blanks but loses a #
    // comment and the blanks before it; quoted, it keeps leading blanks and the # of "a#b.mp3",
    // and may be empty. The last row has a leading tab and a trailing carriage return, as in a
    // file with CRLF line ends, and both are dropped.
    const Case cases[] = {
        {"wait 1.5", Op::Wait, 0, 0, 0, 0, 0, 1.5, ""},
        {"tap 657 405", Op::Tap, 657, 405, 0, 0, 0, 0, ""},
        {"down -10.5 2e2 3", Op::Down, -10.5f, 200, 0, 0, 3, 0, ""},
        {"move 1 2 1", Op::Move, 1, 2, 0, 0, 1, 0, ""},
        {"up 1 2", Op::Up, 1, 2, 0, 0, 0, 0, ""},
        {"drag 1 2 3 4", Op::Drag, 1, 2, 3, 4, 0, kDefaultDragSeconds, ""},
        {"drag 1 2 3 4 2", Op::Drag, 1, 2, 3, 4, 0, 2, ""},
        {"background", Op::Background, 0, 0, 0, 0, 0, 0, ""},
        {"foreground   # back again", Op::Foreground, 0, 0, 0, 0, 0, 0, ""},
        {"bridge icon-ad YES", Op::BridgeIconAd, 0, 0, 0, 0, 0, 0, "YES"},
        {"bridge banner-height \"  72px\"", Op::BridgeBannerHeight, 0, 0, 0, 0, 0, 0, "  72px"},
        {"bridge icon-ad \"\"", Op::BridgeIconAd, 0, 0, 0, 0, 0, 0, ""},
        {"expect scene Dog_View", Op::ExpectScene, 0, 0, 0, 0, 0, 0, "Dog_View"},
        {"expect playing Laughing Ghost_Chudail_Sound.mp3  # a file with a blank", Op::ExpectPlaying, 0, 0, 0, 0, 0, 0,
         "Laughing Ghost_Chudail_Sound.mp3"},
        {"expect not-playing \"a#b.mp3\"", Op::ExpectNotPlaying, 0, 0, 0, 0, 0, 0, "a#b.mp3"},
        {"\t dump out/scene.json\r", Op::Dump, 0, 0, 0, 0, 0, 0, "out/scene.json"},
    };
    for (const Case& c : cases) {
        Command got = parseOne(c.line);
        EXPECT_EQ(got.op, c.op) << c.line;
        EXPECT_FLOAT_EQ(got.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(got.y, c.y) << c.line;
        EXPECT_FLOAT_EQ(got.x2, c.x2) << c.line;
        EXPECT_FLOAT_EQ(got.y2, c.y2) << c.line;
        EXPECT_EQ(got.finger, c.finger) << c.line;
        EXPECT_DOUBLE_EQ(got.seconds, c.seconds) << c.line;
        EXPECT_EQ(got.text, c.text) << c.line;
    }
}

TEST(ScriptParser, RubAndKeyKeepTheirCountsAndNames) {
    // The arguments after x and y are dx, dy, count and finger, so 5 -5 250 2 must land in those
    // four fields in that order.
    Command rub = parseOne("rub 300 400 5 -5 250 2");
    EXPECT_EQ(rub.op, Op::Rub);
    EXPECT_FLOAT_EQ(rub.dx, 5);
    EXPECT_FLOAT_EQ(rub.dy, -5);
    EXPECT_EQ(rub.count, 250);
    EXPECT_EQ(rub.finger, 2);
    const std::pair<const char*, Key> keys[] = {{"back", Key::Back}, {"menu", Key::Menu}, {"escape", Key::Escape},
                                                {"enter", Key::Enter}, {"space", Key::Space}, {"other", Key::Other}};
    for (auto [name, key] : keys) EXPECT_EQ(parseOne(std::string("key ") + name).key, key) << name;
}

TEST(ScriptParser, CommentsAndBlankLinesKeepLineNumbers) {
    Script s;
    ScriptError e;
    ASSERT_TRUE(parseScriptText("# intro\n\n   \nwait 1 # one second\n#tap 1 1\ntap 2 3\n", "t.script", s, e));
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 4);
    EXPECT_EQ(s.commands[0].source, "wait 1");
    EXPECT_EQ(s.commands[1].line, 6);
}

TEST(ScriptParser, BadLinesAreNamedByFileAndLine) {
    struct Case { const char* line; const char* says; };
    // A value can fail in two ways: it is no usable number (two, nan, inf: "bad"), or it is a
    // number outside what the field takes (1e300 for a coordinate, -1 for seconds: "out of
    // range"). Fingers and counts say "bad" for both, as with finger 16 or count 2.5.
    const Case cases[] = {
        {"tapp 1 2", "unknown command 'tapp'"},
        {"tap 1", "missing y"},
        {"tap 1 two", "bad y 'two'"},
        {"tap 1 2 3 4", "too many arguments"},
        {"tap 1 2 -1", "bad finger"},
        {"tap 1 2 16", "bad finger"},
        {"tap nan 2", "bad x"},
        {"tap 1e300 2", "out of range"},
        {"wait", "missing seconds"},
        {"wait -1", "out of range"},
        {"wait inf", "bad seconds"},
        {"drag 1 2 3", "missing y2"},
        {"rub 1 2 3 4", "missing count"},
        {"rub 1 2 3 4 -2", "bad count"},
        {"rub 1 2 3 4 2.5", "bad count"},
        {"key home", "unknown key 'home'"},
        {"key", "missing key name"},
        {"background now", "too many arguments"},
        {"bridge icon", "unknown bridge answer 'icon'"},
        {"bridge icon-ad", "missing text"},
        {"expect scene", "missing scene name"},
        {"expect sound x.mp3", "unknown expectation 'sound'"},
        {"expect playing \"a.mp3", "unterminated quote"},
        {"expect playing \"a\"b", "after a closing quote"},
        {"expect playing a \"b\"", "quote the whole"},
        {"dump", "missing file"},
        {"\"tap\" 1 2", "not quoted"},
    };
    for (const Case& c : cases) {
        Script s;
        ScriptError e;
        EXPECT_FALSE(parseScriptText(std::string("wait 1\n# fine\n") + c.line + "\nwait 1\n", "dir/x.script", s, e)) << c.line;
        EXPECT_EQ(e.line, 3) << c.line;
        EXPECT_NE(e.str().find("dir/x.script:3: "), std::string::npos) << e.str();
        // Only a fragment of the message is compared, so its other words may change without
        // touching this table.
        EXPECT_NE(e.message.find(c.says), std::string::npos) << c.line << " -> " << e.message;
    }
}

TEST(ScriptParser, AMissingFileIsNamed) {
    Script s;
    ScriptError e;
    EXPECT_FALSE(loadScript("/nonexistent/zv.script", s, e));
    // No line was read, so the text goes from the file name straight to the message, without a
    // line number between them.
    EXPECT_EQ(e.str(), "/nonexistent/zv.script: cannot be opened");
}

TEST(TraceFormat, LinesStartWithFrameAndTimeAndKeepFieldOrder) {
    Json fields{{"op", "play"}, {"file", "Horror_Bg.mp3"}, {"id", 1}, {"loop", true}};
    // The whole line is compared: time has three decimals (0.2 becomes 0.200), the fields follow
    // in the order they were given, not sorted by name, and a newline ends the record.
    EXPECT_EQ(TraceWriter::format(12, 0.2, "sound", fields),
              "{\"frame\":12,\"time\":0.200,\"type\":\"sound\",\"op\":\"play\",\"file\":\"Horror_Bg.mp3\",\"id\":1,\"loop\":true}\n");
    // Text from the game that is not UTF-8 must not stop the trace.
    std::string line = TraceWriter::format(0, 0, "log", Json{{"text", std::string("bad \xff byte")}});
    // Only the text before the bad byte is checked; what is written in place of \xff is left open.
    EXPECT_NE(line.find("\"text\":\"bad "), std::string::npos);
}

TEST(TraceFormat, FloatsAreWrittenWithSevenDigits) {
    const std::pair<float, double> cases[] = {{0.1f, 0.1}, {90.204f, 90.204}, {-0.0f, 0.0}, {1e10f, 1e10}, {0.3921f, 0.3921}};
    // The comparison is exact. 0.1f widened to double is about 0.1000000015, which is not the
    // double 0.1; rounding to seven digits has to give exactly that one. Negative zero equals 0.0
    // here, so its sign is not tested.
    for (auto [in, out] : cases) EXPECT_EQ(roundedFloat(in), out) << in;
    // NaN has no JSON number, so it is written as 0.
    EXPECT_EQ(roundedFloat(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(ScriptParser, GarbageNeverCrashesAndIsNamedByLine) {
    // Seeded random lines from command words, numbers, quotes, comments and raw bytes.
    const char* words[] = {"wait", "tap", "down", "move", "up", "drag", "rub", "key", "back", "background",
                           "bridge", "icon-ad", "expect", "scene", "playing", "dump", "\"", "#", "1", "-2.5",
                           "1e9", "nan", "0x10", "\"a b\"", "\\", "\t", "\xff\xfe", "999999999999"};
    uint64_t x = 12345;
    // A linear congruential generator modulo 2^64, with a fixed seed so that a failure comes back
    // on the next run. The shift drops the low 33 bits, which repeat with short periods in such a
    // generator and would make the small remainders below follow a pattern.
    auto next = [&x] { x = x * 6364136223846793005ull + 1442695040888963407ull; return x >> 33; };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int lines = 1 + static_cast<int>(next() % 4);
        for (int l = 0; l < lines; ++l) {
            int n = static_cast<int>(next() % 7);
            // Roughly one word in three gets no blank after it, so words also run together, as in
            // tap1 or a quote in the middle of a word.
            for (int w = 0; w < n; ++w) text += std::string(words[next() % std::size(words)]) + (next() % 3 ? " " : "");
            text += '\n';
        }
        Script s;
        ScriptError e;
        // A random script may well be valid, and then there is nothing to check. No word contains
        // a newline, so lines is the exact number of lines and bounds the line an error may name.
        if (!parseScriptText(text, "r.script", s, e)) {
            EXPECT_GE(e.line, 1) << text;
            EXPECT_LE(e.line, lines) << text;
            EXPECT_FALSE(e.message.empty()) << text;
        }
    }
}

// What a bad line echoes of itself is short and safe for a terminal, however long or strange
// the line.
TEST(ScriptParser, MessagesShowLittleOfTheOffendingTextAndNoControlBytes) {
    // 10 * 1024 * 1024 is the 10485760 that the second case expects: the message gives the length
    // of an overlong word instead of showing it all.
    const std::string huge(10 * 1024 * 1024, 'x');
    struct Case { std::string line, says; };
    // Control bytes have to come out as visible escapes, four characters for each byte. The
    // literal "\xc2\x9b" "31m" is split because a hex escape takes in all hex digits that follow,
    // and would swallow the 3 and the 1.
    const Case cases[] = {
        {"tap 1 " + huge, "bad y 'xxxxxxxxxx"},
        {huge, "(10485760 bytes)"},
        {"\x1b]0;owned\x07", "unknown command '\\x1b]0;owned\\x07'"},
        {"tap 1 \x1b[2J", "bad y '\\x1b[2J'"},
        {"tap 1 \xc2\x9b" "31m", "bad y '\\xc2\\x9b31m'"},              // a C1 control in UTF-8
        {"tap 1 zwei\xc2\xb0", "bad y 'zwei\xc2\xb0'"},                   // printable UTF-8 passes
        {"tap 1 \xff\xfe", "bad y '\\xff\\xfe'"},
        {"key \x7f", "unknown key '\\x7f'"},
        {"key back\xe2\x80\xae", "unknown key 'back\\xe2\\x80\\xae'"},   // a right-to-left override
        {"wait 1 " + huge, "too many arguments (from 'xxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Script s;
        ScriptError e;
        ASSERT_FALSE(parseScriptText(c.line + "\n", "x.script", s, e));
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        EXPECT_LT(e.message.size(), 200u);
        for (size_t i = 0; i < e.message.size(); ++i) {
            // Plain char can be signed, and the bytes of printable UTF-8 would then be negative
            // and fail the test against 0x20.
            const auto b = static_cast<unsigned char>(e.message[i]);
            EXPECT_TRUE(b >= 0x20 && b != 0x7f) << "byte " << int(b) << " at " << i;
            // After 0xc2, second bytes 0x80 to 0x9f encode the C1 controls; from 0xa0 on they are
            // printable, such as the degree sign \xc2\xb0.
            if (b == 0xc2 && i + 1 < e.message.size()) {
                EXPECT_GE(static_cast<unsigned char>(e.message[i + 1]), 0xa0) << "a C1 control at " << i;
            }
        }
    }
}

TEST(ScriptParser, AByteOrderMarkAtTheStartIsSkipped) {
    Script s;
    ScriptError e;
    ASSERT_TRUE(parseScriptText("\xEF\xBB\xBFwait 1\ntap 1 2\n", "bom.script", s, e)) << e.str();
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].op, Op::Wait);
    EXPECT_EQ(s.commands[0].source, "wait 1");
    // Only at the start of the file.
    EXPECT_FALSE(parseScriptText("wait 1\n\xEF\xBB\xBFtap 1 2\n", "bom.script", s, e));
    EXPECT_EQ(e.line, 2);
    // Further down the mark is part of the command word, and the message shows its three bytes
    // escaped.
    EXPECT_NE(e.message.find("\\xef\\xbb\\xbf"), std::string::npos) << e.message;
}

// A script is read in chunks and its commands parsed again from the kept text when played:
// lines that straddle the chunks, a long comment, a last line without its end of line and a
// bad line far down all come out as they were written.
TEST(ScriptParser, ALongScriptReadsBackLineByLine) {
    std::string text = "\xEF\xBB\xBF# taps\n";
    const int taps = 30000;
    for (int i = 0; i < taps; ++i) {
        text += "tap " + std::to_string(i % 768) + " " + std::to_string(i / 768) + (i % 3 ? "" : " 2") + "\n";
        if (i == taps / 2) text += "# " + std::string(200000, 'c') + "\n";
    }
    text += "expect playing \"last one.mp3\"";
    Script s;
    ScriptError e;
    ASSERT_TRUE(parseScriptText(text, "long.script", s, e)) << e.str();
    ASSERT_EQ(s.commands.size(), static_cast<size_t>(taps) + 1);
    int i = 0;
    for (const Command& c : s.commands) {
        // The last command is the expectation, not a tap; it is checked after the loop.
        if (i == taps) break;
        ASSERT_EQ(c.op, Op::Tap) << i;
        ASSERT_EQ(c.x, static_cast<float>(i % 768)) << i;
        ASSERT_EQ(c.y, static_cast<float>(i / 768)) << i;
        ASSERT_EQ(c.finger, i % 3 ? 0 : 2) << i;
        ASSERT_EQ(c.line, i + 2 + (i > taps / 2)) << i;
        ++i;
    }
    const Command last = s.commands.back();
    EXPECT_EQ(last.op, Op::ExpectPlaying);
    EXPECT_EQ(last.text, "last one.mp3");
    EXPECT_EQ(last.source, "expect playing \"last one.mp3\"");
    EXPECT_EQ(last.line, taps + 3);

    EXPECT_FALSE(parseScriptText(text + "\ntap 1\n", "long.script", s, e));
    EXPECT_EQ(e.str(), "long.script:" + std::to_string(taps + 4) + ": missing y");
    EXPECT_TRUE(s.commands.empty());
}

// Tests build scripts from commands of other scripts; those mix with the ones read.
TEST(ScriptParser, CommandsGivenWholeMixWithTheOnesRead) {
    Script s;
    ScriptError e;
    ASSERT_TRUE(parseScriptText("wait 1\ntap 2 3\ndrag 1 2 3 4 0.25\n", "t.script", s, e)) << e.str();
    // Taken as a copy, since pop_back removes the element that back() gives.
    const Command drag = s.commands.back();
    s.commands.pop_back();
    const Command tap = s.commands.back();
    s.commands.pop_back();
    s.commands.push_back(drag);
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].op, Op::Wait);
    EXPECT_EQ(s.commands[1].op, Op::Drag);
    EXPECT_EQ(s.commands[1].line, 3);
    EXPECT_DOUBLE_EQ(s.commands[1].seconds, 0.25);
    Script copy = s;
    copy.commands = {tap, drag, tap};
    ASSERT_EQ(copy.commands.size(), 3u);
    EXPECT_EQ(copy.commands[2].source, "tap 2 3");
    EXPECT_EQ(s.commands.size(), 2u);   // the copy's commands are its own
}
