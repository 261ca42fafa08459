// What the engine records for tests (every sound played, every call into the desktop Java
// side) must not grow for as long as the program runs.
#include <cstdio>
#include <functional>

#include "host.h"
#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

struct Record {
    const char* what;
    size_t defaultBound;
    std::function<void(int)> add;        // one more entry, tagged n
    std::function<size_t()> size;
    std::function<int()> firstTag;       // the tag of the oldest entry kept
    std::function<void(size_t)> keep;
    std::function<std::vector<int>()> tags;   // every entry kept, oldest first
    std::function<void()> reset;         // as every launch outside the tests resets it
};

std::vector<Record> records() {
    return {
        {"the audio history", Audio::kDefaultHistory, [](int n) { audio().play(std::string("s").append(std::to_string(n)).append(".mp3")); },
         [] { return audio().history().size(); },
         [] { return std::stoi(audio().history().front().file.substr(1)); }, [](size_t n) { audio().keepHistory(n); },
         [] {
             std::vector<int> v;
             for (const auto& p : audio().history()) v.push_back(std::stoi(p.file.substr(1)));
             return v;
         },
         [] { audio().reset(); }},
        {"the desktop bridge's calls", jni::DesktopJava::kDefaultCallsKept,
         [](int n) {
             jni::StaticMethod m;
             if (jni::findStaticMethod(m, "com/sdk/morvane/MorvaneVantrel", "showRectangleBanner", "(I)V")) {
                 jni::callVoid(m, {n});
                 jni::deleteClassRef(m);
             }
         },
         [] { return jni::DesktopJava::instance().calls().size(); },
         [] { return jni::DesktopJava::instance().calls().front().args.at(0); },
         [](size_t n) { jni::DesktopJava::instance().keepCalls(n); },
         [] {
             std::vector<int> v;
             for (const auto& c : jni::DesktopJava::instance().calls()) v.push_back(c.args.at(0));
             return v;
         },
         [] { jni::DesktopJava::instance().reset(); }},
    };
}

class Records : public MediaTest {};

TEST_F(Records, KeepOnlyTheLatestEntriesAndNoneWhereAskedFor) {
    for (const Record& r : records()) {
        SCOPED_TRACE(r.what);
        zvtest::freshLaunch();
        const int past = static_cast<int>(r.defaultBound) + 25;
        for (int n = 1; n <= past; ++n) r.add(n);
        EXPECT_EQ(r.size(), r.defaultBound);
        EXPECT_EQ(r.firstTag(), 26);   // the oldest went first
        r.keep(10);
        EXPECT_EQ(r.size(), 10u);
        EXPECT_EQ(r.firstTag(), past - 9);
        r.keep(0);
        EXPECT_EQ(r.size(), 0u);
        r.add(1);
        EXPECT_EQ(r.size(), 0u);
        zvtest::freshLaunch();   // a fresh launch keeps as many as before
        r.add(1);
        EXPECT_EQ(r.size(), 1u);
    }
}

// Entries n..m, oldest first.
std::vector<int> tagsFrom(int n, int m) {
    std::vector<int> v;
    for (int k = n; k <= m; ++k) v.push_back(k);
    return v;
}

TEST_F(Records, WhenFullTheOldestGoFirstAndTheRestKeepTheirOrder) {
    for (const Record& r : records()) {
        SCOPED_TRACE(r.what);
        zvtest::freshLaunch();
        r.keep(3);
        for (int n = 1; n <= 3; ++n) r.add(n);
        EXPECT_EQ(r.tags(), tagsFrom(1, 3));
        r.add(4);
        EXPECT_EQ(r.tags(), tagsFrom(2, 4));
        r.keep(1);
        EXPECT_EQ(r.tags(), tagsFrom(4, 4));
        r.add(5);
        EXPECT_EQ(r.tags(), tagsFrom(5, 5));
        r.keep(r.defaultBound);
        const int past = 3 * static_cast<int>(r.defaultBound) + 7;
        for (int n = 6; n <= past; ++n) r.add(n);
        EXPECT_EQ(r.tags(), tagsFrom(past - static_cast<int>(r.defaultBound) + 1, past));
    }
}

// The program, the window and the library the Java side loads all start from a reset engine:
// it keeps nothing for tests until a test asks, also after a reset that follows a test's ask.
TEST_F(Records, AResetEngineKeepsNoneUntilAsked) {
    for (const Record& r : records()) {
        SCOPED_TRACE(r.what);
        zvtest::freshLaunch();
        r.reset();
        for (int n = 1; n <= 20; ++n) r.add(n);
        EXPECT_EQ(r.size(), 0u);
        r.keep(r.defaultBound);
        r.add(21);
        EXPECT_EQ(r.tags(), tagsFrom(21, 21));
        r.reset();
        r.add(22);
        EXPECT_EQ(r.size(), 0u);
    }
}

TEST_F(Records, TheProgramKeepsNoRecordForTests) {
    const std::string script = writeFile("run.script", "wait 1\n");
    zvhost::Options o;
    o.scripts = {script};
    o.dataDir = (dir / "data").string();
    o.quiet = true;
    const zvhost::RunResult r = zvhost::run(o, nullptr, nullptr);
    EXPECT_EQ(r.exitStatus, 0) << r.message;
    EXPECT_TRUE(audio().history().empty());        // launch alone plays the music and preloads
    EXPECT_TRUE(jni::DesktopJava::instance().calls().empty());
}

}  // namespace
