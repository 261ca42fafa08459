// Every sound the pack lists has a file the window's audio back end can open, loaded through
// the window's own path (SDL's WAV reader, which needs no audio device), of the listed length.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

#if ZV_HAVE_SDL2
#include "window_sound.h"
#endif

namespace {

struct Listed { std::string name; double seconds; };

// A row such as "sound", "a.mp3", "1.5" split by tabs becomes {a.mp3, 1.5}; rows of another kind
// are skipped. A seconds column that is not a number makes std::stod throw, which fails the test,
// while a manifest that cannot be opened gives an empty list.
std::vector<Listed> listedSounds() {
    std::ifstream in(std::string(ZV_ASSET_DIR) + "/manifest.tsv");
    std::vector<Listed> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream cols(line);
        std::string kind, name, seconds;
        if (!std::getline(cols, kind, '\t') || kind != "sound") continue;
        std::getline(cols, name, '\t');
        std::getline(cols, seconds, '\t');
        out.push_back(Listed{name, std::stod(seconds)});
    }
    return out;
}

}  // namespace

TEST(WindowSounds, EverySoundOfThePackOpensThroughTheWindowsLoader) {
#if !ZV_HAVE_SDL2 || !ZV_HAVE_SNDFILE
    GTEST_SKIP() << "built without SDL2 or without libsndfile";
#else
    zvtest::freshLaunch();
    const auto sounds = listedSounds();
    // Without this floor an empty list would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_GT(sounds.size(), 100u);
    std::vector<std::string> failed;
    // Failures are collected so one run reports them all. The length may differ by one sample
    // period, about 0.0000227 s at 44100 Hz, and 1e-9 absorbs rounding.
    for (const auto& s : sounds) {
        const zvwindow::SoundFile f = zvwindow::soundFileFor(s.name);
        zvwindow::DecodedSound d;
        std::string why;
        if (f.path.empty()) {
            failed.push_back(s.name + ": no file");
        } else if (!d.load(f.path, why)) {
            failed.push_back(why);
        } else if (std::fabs(d.seconds() - s.seconds) > 1.0 / d.spec().freq + 1e-9 || d.spec().channels != 1) {
            failed.push_back(s.name + ": " + std::to_string(d.seconds()) + " s in " +
                             std::to_string(d.spec().channels) + " channels, listed " + std::to_string(s.seconds));
        }
    }
    // The message is only evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failed.empty()) << failed.size() << " sound(s), the first: " << failed.front();
#endif
}

TEST(WindowSounds, AMissingOrBrokenFileIsRefusedWithoutACrash) {
#if !ZV_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    zvtest::freshLaunch();
    EXPECT_TRUE(zvwindow::soundFileFor("no such sound.mp3").path.empty());
    const std::string broken = ::testing::TempDir() + "zv-broken.wav";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // load opens the file.
    std::ofstream(broken, std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt nonsense";
    zvwindow::DecodedSound d;
    std::string why;
    EXPECT_FALSE(d.load(broken, why));
    // The pack test reports a failed load by this text alone, so it has to name the file.
    EXPECT_NE(why.find(broken), std::string::npos);
    EXPECT_EQ(d.bytes(), 0u);
    std::remove(broken.c_str());
#endif
}
