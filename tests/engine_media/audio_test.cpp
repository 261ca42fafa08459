// Audio: ids, stale ids, one-shot lengths, pause, stop-all within a frame, preloading, sink.
#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

class AudioTest : public MediaTest {
protected:
    // Registers the sounds by name and length, with no audio files behind them. The tests' timing
    // builds on these lengths: at 60 frames a second, half.mp3 lasts 30 frames.
    void SetUp() override {
        MediaTest::SetUp();
        assets().addSound("half.mp3", 0.5);
        assets().addSound("long.mp3", 10.0);
    }
};

// Turns each call into one line of text, so a test can compare a whole sequence at once. The
// volume is not recorded.
struct RecordingSink : Audio::Sink {
    std::vector<std::string> events;
    void started(int id, const std::string& f, bool loop, float) override {
        events.push_back("start " + std::to_string(id) + " " + f + (loop ? " loop" : ""));
    }
    void stopped(int id) override { events.push_back("stop " + std::to_string(id)); }
    void paused(int id) override { events.push_back("pause " + std::to_string(id)); }
    void resumed(int id) override { events.push_back("resume " + std::to_string(id)); }
};

TEST_F(AudioTest, IdsArePositiveAndNeverReusedEvenAfterReset) {
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(audio().play("half.mp3"));
    // A stop and then a full reset come between the plays, the two moments when a counter might be
    // wound back.
    audio().stop(ids[2]);
    audio().reset();
    ids.push_back(audio().play("half.mp3"));
    frames(60);   // the earlier ones end; a new play still gets a new id
    ids.push_back(audio().play("long.mp3", true));
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_GT(ids[i], 0);
        // Each id being larger than the one before is stricter than all being different, and it
        // rules out reuse.
        if (i > 0) {
            EXPECT_GT(ids[i], ids[i - 1]);
        }
    }
}

TEST_F(AudioTest, StaleIdsDoNothing) {
    RecordingSink sink;
    const int finished = audio().play("half.mp3");
    frames(30);
    ASSERT_FALSE(audio().isPlaying(finished));
    const int music = audio().play("long.mp3", true);
    const int stopped = audio().play("half.mp3");
    audio().stop(stopped);
    // The sink is attached only after the setup, so anything it records must come from the stale
    // calls below.
    audio().setSink(&sink);
    // Two values that are never valid ids, a sound that ran out, one that was stopped, and an id
    // not handed out yet.
    for (int id : {0, -1, finished, stopped, music + 1000}) {
        SCOPED_TRACE(id);
        audio().stop(id);
        audio().pause(id);
        audio().resume(id);
        EXPECT_TRUE(audio().isPlaying(music));
        EXPECT_FALSE(audio().isPaused(music));
        EXPECT_EQ(audio().active().size(), 1u);
    }
    // The sink is a local object that audio knows by pointer, so it is detached before it goes out
    // of scope.
    audio().setSink(nullptr);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(AudioTest, OneShotEndsAfterItsLengthAndALoopNever) {
    const int once = audio().play("half.mp3");
    const int loop = audio().play("half.mp3", true);
    // 29 frames are about 0.483 s, one frame short of the end.
    frames(29);
    EXPECT_TRUE(audio().isPlaying(once));
    frames(1);   // 30 frames = 0.5 s
    EXPECT_FALSE(audio().isPlaying(once));
    EXPECT_EQ(audio().fileOf(once), "");
    // 600 frames are 10 s, twenty times the length of the file.
    frames(600);
    EXPECT_TRUE(audio().isPlaying(loop));
    EXPECT_TRUE(audio().isLooping(loop));
}

TEST_F(AudioTest, PausedSoundKeepsItsPlaceUntilResumed) {
    const int id = audio().play("half.mp3");
    frames(20);
    audio().pause(id);
    frames(100);
    EXPECT_TRUE(audio().isPlaying(id));   // paused counts as playing
    EXPECT_TRUE(audio().isPaused(id));
    audio().resume(id);
    // 20 frames before the pause and 9 after make 29, so the sound still plays; the next frame is
    // its 30th. The 100 paused frames do not count.
    frames(9);
    EXPECT_TRUE(audio().isPlaying(id));
    frames(1);
    EXPECT_FALSE(audio().isPlaying(id));
}

TEST_F(AudioTest, PauseAllAndResumeAllTouchEverySound) {
    const int a = audio().play("long.mp3", true), b = audio().play("half.mp3");
    audio().pauseAll();
    EXPECT_TRUE(audio().isPaused(a));
    EXPECT_TRUE(audio().isPaused(b));
    // A full second is twice the length of b, which is still there only because it is paused.
    frames(60);
    EXPECT_TRUE(audio().isPlaying(b));
    audio().resumeAll();
    EXPECT_FALSE(audio().isPaused(a));
    EXPECT_FALSE(audio().isPaused(b));
}

TEST_F(AudioTest, StopAllInAFrameAlsoStopsWhatThatFrameStarted) {
    // The magic turn: a slide sound starts, then everything stops, then the new music starts,
    // all inside one frame's actions.
    int slide = 0, voice = audio().play("long.mp3", true), music = 0;
    Node* n = Node::create();
    scene->addChild(n);
    // The lambda writes to the test's locals by reference; it runs inside frames(1), while they
    // are still alive.
    n->runAction(act::call([&] {
        slide = audio().play("half.mp3");
        audio().stopAll();
        music = audio().play("long.mp3", true);
    }));
    frames(1);
    EXPECT_FALSE(audio().isPlaying(voice));
    EXPECT_FALSE(audio().isPlaying(slide));
    EXPECT_TRUE(audio().isPlaying(music));
    // Checked with ASSERT because the next line reads the first entry.
    ASSERT_EQ(audio().active().size(), 1u);
    EXPECT_EQ(audio().active()[0].id, music);
}

TEST_F(AudioTest, OneFilePlaysSeveralTimesAtOnce) {
    const int a = audio().play("half.mp3"), b = audio().play("half.mp3"), c = audio().play("half.mp3");
    EXPECT_EQ(audio().playingCount("half.mp3"), 3);
    audio().stop(b);
    EXPECT_EQ(audio().playingCount("half.mp3"), 2);
    EXPECT_TRUE(audio().isPlaying(a));
    EXPECT_TRUE(audio().isPlaying(c));
    ASSERT_EQ(audio().history().size(), 3u);
    // The history keeps sounds that have been stopped, in the order they were played, so b is
    // still at index 1.
    EXPECT_EQ(audio().history()[1].id, b);
}

TEST_F(AudioTest, PreloadCountsCallsKeepsDistinctNamesAndReportsMissingFiles) {
    std::vector<bool> answers;
    for (const char* f : {"half.mp3", "long.mp3", "half.mp3", "nowhere.mp3"})
        audio().preload(f, [&](bool ok) { answers.push_back(ok); });
    // Every call is counted, including the repeated half.mp3, while the list below keeps each name
    // once, in order of first use. The missing file is listed too, though its callback gets false.
    EXPECT_EQ(audio().preloadCalls(), 4);
    EXPECT_EQ(audio().preloaded(), (std::vector<std::string>{"half.mp3", "long.mp3", "nowhere.mp3"}));
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(logsMentioning("nowhere.mp3"), 1);
    audio().preload("nowhere.mp3");   // an empty callback is fine; the file was reported already
    EXPECT_EQ(logsMentioning("nowhere.mp3"), 1);
}

TEST_F(AudioTest, VolumeIsClampedAndAMissingFileStillGetsAnId) {
    const int loud = audio().play("half.mp3", false, 7.0f);
    // NaN compares false with everything and can slip through a plain range check; it has to end
    // up as 0.
    const int odd = audio().play("half.mp3", false, std::nanf(""));
    const int missing = audio().play("not_there.mp3");
    EXPECT_EQ(audio().active()[0].volume, 1.0f);
    EXPECT_EQ(audio().active()[1].volume, 0.0f);
    EXPECT_GT(missing, odd);
    EXPECT_GT(odd, loud);
    // A missing file is treated as a playing sound, so callers can use its id like any other.
    EXPECT_TRUE(audio().isPlaying(missing));
}

TEST_F(AudioTest, SinkHearsEveryChangeInOrder) {
    RecordingSink sink;
    audio().setSink(&sink);
    const int a = audio().play("long.mp3", true);
    const int b = audio().play("half.mp3");
    audio().pause(a);
    audio().pause(a);   // already paused: nothing new
    audio().resume(a);
    frames(30);         // b ends by itself
    // b has already ended and reported its stop, so stopAll may report only a.
    audio().stopAll();
    audio().setSink(nullptr);
    // Ids keep growing across tests, so the expected lines are built from the ids actually
    // received.
    const std::string A = std::to_string(a), B = std::to_string(b);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start " + A + " long.mp3 loop", "start " + B + " half.mp3",
                                                     "pause " + A, "resume " + A, "stop " + B, "stop " + A}));
}

}  // namespace
