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
};

std::vector<Record> records() {
    return {
        {"the audio history", Audio::kDefaultHistory, [](int n) { audio().play(std::string("s").append(std::to_string(n)).append(".mp3")); },
         [] { return audio().history().size(); },
         [] { return std::stoi(audio().history().front().file.substr(1)); }, [](size_t n) { audio().keepHistory(n); }},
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
         [](size_t n) { jni::DesktopJava::instance().keepCalls(n); }},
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
