// The placeholder asset pack: the tables' format, what the generator writes and that the
// engine reads it back, and that every asset name in the game's code is in the pack.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "eng/render.h"
#include "media_fixture.h"
#include "tables.h"
#include "writer.h"
#include "host.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

namespace fs = std::filesystem;

// Runs the two steps in the order they need, reading the rows and then finishing the pack, and
// gathers the errors of both in one list. So a test sees complaints about a single row as well as
// those that need the whole table, such as a range with a missing image. The name given here is
// what shows up as "t.tsv:1" in the expected messages.
std::vector<std::string> tableErrors(const std::string& text) {
    assetgen::Pack pack;
    std::vector<std::string> errors;
    assetgen::readTable(pack, "t.tsv", text, errors);
    assetgen::finishPack(pack, errors);
    return errors;
}

TEST(AssetTables, MalformedRowsAreReportedWithTheirPlace) {
    // Each case is a whole table, so a fault that takes two rows to show is written with a newline
    // inside the string. The second member is only a part of the expected message.
    const struct { const char* row; const char* says; } cases[] = {
        {"imag\tx.png\t1\t1", "t.tsv:1: unknown kind"},
        {"image\tx.png\t10", "expected image<TAB>name<TAB>width<TAB>height"},
        {"image\tx.png\t0\t10", "whole numbers from 1 to 4096"},
        {"image\tx.png\t10.5\t10", "whole numbers"},
        {"image\tx.png\t10\tten", "whole numbers"},
        {"image\t../x.png\t10\t10", "bad file name"},
        {"image\t/etc/x.png\t10\t10", "bad file name"},
        {"sound\tx.mp3\t0", "above 0"},
        {"sound\tx.mp3\tnan", "above 0"},
        {"particle\tp.plist\t-2", "-1 for endless"},
        {"particle\tp.plist\t1\tangle", "not key=value"},
        {"anim\tg.json\trun\t1", "no skeleton row"},
        {"skeleton\tg.json\tg.atlas\nslot\tg.json\teye\t1.5", "0 to 1"},
        {"skeleton\tg.json\tg.atlas\nanim\tg.json\t\t1", "empty animation name"},
        {"range\tUI_%d_%d.png\t1\t2", "one integer conversion"},
        {"range\tUI_%s.png\t1\t2", "one integer conversion"},
        {"range\tUI_%d.png\t3\t1", "first <= last"},
        {"image\tUI_1.png\t5\t5\nrange\tUI_%d.png\t1\t2", "\"UI_2.png\" (from the range of \"UI_%d.png\") is not in the pack"},
        {"image\tx.png\t10\t10\nimage\tx.png\t10\t11", "t.tsv:2: \"x.png\" is already defined differently at t.tsv:1"},
        {"image\tx.png\t10\t10\nsound\tx.png\t1", "already defined differently"},
        {"skeleton\tg.json\tg.atlas\nanim\tg.json\trun\t1\nanim\tg.json\trun\t2", "animation \"run\" of g.json"},
        {"skeleton\tg.json\tg.atlas\t500", "3 or 5 tab-separated columns"},
        {"skeleton\tg.json\tg.atlas\t500\t0", "skeleton sizes must be whole numbers"},
        {"skeleton\tg.json\tg.atlas\t500\t700\nskeleton\tg.json\tg.atlas", "already defined differently"},
        {"skeleton\tg.json\tg.atlas\nslot\tg.json\teye\t1\t0\t0", "4 or 8 tab-separated columns"},
        {"skeleton\tg.json\tg.atlas\nslot\tg.json\teye\t1\t0\t10\t0\t20", "a slot's place"},
        {"skeleton\tg.json\tg.atlas\nslot\tg.json\teye\t1\t0\tup\t10\t20", "a slot's place"},
        {"skeleton\tg.json\tg.atlas\nslot\tg.json\teye\t1\nslot\tg.json\teye\t1\t0\t9\t10\t20", "slot \"eye\" of g.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const auto errors = tableErrors(c.row);
        // Exactly one error is wanted: a bad row must neither pass silently nor set off follow-up
        // complaints. The ASSERT also guards the errors[0] below, which would be out of range on
        // an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
}

TEST(AssetTables, CommentsBlankLinesRepeatsAndSpacesInNamesAreFine) {
    // The same sound row is given twice, once ending in \r\n and once in \n. The two count as a
    // harmless repeat only if the carriage return is not taken as part of the last column. The
    // range row expands with its zero padding to UI_01.png and UI_02.png, both defined just before
    // it.
    const auto errors = tableErrors(
        "# a comment\n\n   \nsound\tcooking drop.mp3\t0.8\r\nsound\tcooking drop.mp3\t0.8\n"
        "image\tUI_01.png\t5\t5\nimage\tUI_02.png\t5\t5\nrange\tUI_%02d.png\t1\t2\n");
    // The streamed part of a gtest check is evaluated only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(assetgen::expandPattern("a_%d.mp3", 1, 3), (std::vector<std::string>{"a_1.mp3", "a_2.mp3", "a_3.mp3"}));
    // %03d pads 7 to 007, %% becomes one percent sign, and equal bounds give a single name.
    EXPECT_EQ(assetgen::expandPattern("b%03d%%.png", 7, 7), (std::vector<std::string>{"b007%.png"}));
    // A pattern without an integer conversion gives an empty list rather than the plain name
    // repeated. The scan of the game's code relies on this to tell which patterns it can expand.
    EXPECT_TRUE(assetgen::expandPattern("plain.png", 1, 2).empty());
}

class AssetGenerator : public MediaTest {
protected:
    // Reads the tables and writes their pack into dir/pack; every problem fails the test.
    assetgen::Pack packOf(const std::vector<std::string>& tables) {
        std::vector<std::string> errors;
        assetgen::Pack pack = assetgen::readTables(tables, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Only tables that read without errors are written. The pack is returned in either case,
        // and as these are EXPECTs, the calling test carries on after a failure.
        if (errors.empty()) {
            EXPECT_TRUE(assetgen::writePack(pack, (dir / "pack").string(), errors)) << errors.front();
        }
        return pack;
    }
};

TEST_F(AssetGenerator, WritesAPackTheEngineReadsBack) {
    std::vector<std::string> errors;
    // The range row stands before the image row that satisfies it, so this reads without errors
    // only if ranges are checked once all rows are known.
    const std::string table = writeFile("t.tsv",
        "image\tBox Tool.png\t123\t45\n"
        "sound\tslide.mp3\t0.75\n"
        "particle\tpuff.plist\t0.5\tangle=30\tstartColorGreen=0\tpositionType=2\n"
        "skeleton\tghost.json\tghost.atlas\n"
        "anim\tghost.json\tidle\t2.5\n"
        "slot\tghost.json\tcream_1\t0\n"
        "slot\tghost.json\tface\t1\n"
        "font\tdisplay.otf\n"
        "range\tBox Tool%d.png\t1\t1\n"
        "image\tBox Tool1.png\t2\t2\n");
    assetgen::Pack pack = assetgen::readTables({table}, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const fs::path out = dir / "pack";
    ASSERT_TRUE(assetgen::writePack(pack, out.string(), errors)) << errors.front();
    // After a successful write no temporary manifest may be left beside the real one.
    EXPECT_FALSE(fs::exists(out / "manifest.tsv.tmp"));

    // The image sizes must come from the PNG files themselves, not only the manifest.
    fs::remove(out / "manifest.tsv");
    // The root is set only after the manifest has been removed; the other way round, sizes could
    // already have been taken from it.
    assets().setRoot(out.string());
    EXPECT_EQ(assets().imageSize("Box Tool.png"), (Size{123, 45}));

    // The particle row's third column comes back as the duration, and each key=value column after
    // it as the property of that key; positionType=2 reads back as Grouped.
    ParticleSystem* p = ParticleSystem::create("puff.plist");
    EXPECT_EQ(p->duration(), 0.5f);
    EXPECT_EQ(p->angle(), 30.0f);
    EXPECT_EQ(p->startColor().g, 0.0f);
    EXPECT_EQ(p->positionType(), ParticlePositionType::Grouped);

    SkeletonNode* s = SkeletonNode::create("ghost.json", "ghost.atlas", 1);
    EXPECT_FLOAT_EQ(s->animationDuration("idle"), 2.5f);
    // The last column of a slot row comes back as the alpha of the slot's colour: 0 for cream_1
    // and 1 for face. A slot with alpha 0 is still found by its name.
    EXPECT_EQ(s->findSlot("cream_1")->color.a, 0.0f);
    EXPECT_EQ(s->findSlot("face")->color.a, 1.0f);
    EXPECT_FALSE(s->findSlot("face")->detached);

    // Whether the label gets a real font depends on the machine, so this is checked only where
    // DejaVu Sans is installed at this path.
    if (fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
        Label* l = Label::createWithFont("display.otf", "Play", 40);
        EXPECT_FALSE(l->usesFallbackFont());
    }
    // Everything read so far must have loaded without a single log line, which also catches
    // problems that the engine covers up with a fallback.
    EXPECT_EQ(logs.size(), 0u) << logs.front().text;

    // And the manifest gives the sizes and lengths without the files.
    errors.clear();
    // Writing again into the same folder puts the manifest back. With the image file then deleted,
    // 123 x 45 can come only from the manifest, the reverse of the check above.
    ASSERT_TRUE(assetgen::writePack(pack, out.string(), errors));
    fs::remove(out / "Box Tool.png");
    assets().setRoot(out.string());
    EXPECT_EQ(assets().imageSize("Box Tool.png"), (Size{123, 45}));
    EXPECT_EQ(assets().soundSeconds("slide.mp3"), 0.75);
    // A range is listed under its pattern as written, not under the names it expands to.
    EXPECT_TRUE(assets().isListed("range", "Box Tool%d.png"));
}

TEST_F(AssetGenerator, SkeletonsGetTheirSizeAndEverySlotAPlaceInsideIt) {
    const std::string table = writeFile("t.tsv",
        "skeleton\tbig.json\tbig.atlas\t600\t900\n"
        "skeleton\tplain.json\tplain.atlas\n"
        "slot\tplain.json\tonly\t1\n"
        "slot\tbig.json\tface\t1\t0\t700\t240\t200\n");
    std::string grid;
    // These 23 slots give no place of their own, so the generator has to lay them out. They sit in
    // a second table while their skeleton row is in the first, so rows must find each other across
    // tables. Their alpha alternates between 0 and 1, so hidden slots need a place too.
    for (int i = 0; i < 23; ++i) grid += "slot\tbig.json\tpart_" + std::to_string(i) + "\t" + (i % 2 ? "1" : "0") + "\n";
    packOf({table, writeFile("u.tsv", grid)});
    assets().setRoot((dir / "pack").string());

    SkeletonNode* big = SkeletonNode::create("big.json", "big.atlas", 1);
    EXPECT_EQ(big->contentSize(), (Size{600, 900}));
    // The root is at the middle of the bottom edge: a width of 600 runs from -300 to 300, and the
    // height goes up from 0.
    EXPECT_EQ(big->bounds(), (Rect{-300, 0, 600, 900})) << "the box stands on the root";
    // The row gives the slot's centre and size, while the region is stored by its lower left
    // corner: 0 - 240 / 2 = -120 and 700 - 200 / 2 = 600.
    EXPECT_EQ(big->findSlot("face")->region, (Rect{-120, 600, 240, 200})) << "a placed slot where its row says";
    // The 23 generated slots and face.
    ASSERT_EQ(big->slotCount(), 24u);
    std::vector<Rect> cells;
    for (size_t i = 0; i < big->slotCount(); ++i) {
        const SkeletonSlot& slot = big->slotAt(i);
        SCOPED_TRACE(slot.name);
        ASSERT_TRUE(slot.hasRegion);
        EXPECT_GE(slot.region.size.width, 40);
        EXPECT_GE(slot.region.size.height, 40);
        // Both opposite corners are checked, so the whole region lies within the skeleton's box.
        EXPECT_TRUE(big->bounds().contains(slot.region.origin));
        EXPECT_TRUE(big->bounds().contains({slot.region.maxX(), slot.region.maxY()}));
        // face has its place from its row and may lie over the grid, so it takes part in the size
        // and bounds checks but not in the overlap check.
        if (slot.name == "face") continue;
        // Each cell is compared with those collected before it, so every pair is looked at once.
        for (const Rect& c : cells) EXPECT_FALSE(c.intersects(slot.region)) << "grid cells do not overlap";
        cells.push_back(slot.region);
    }
    EXPECT_LT(big->findSlot("part_0")->region.minX(), big->findSlot("part_1")->region.minX()) << "slot order, left to right";
    // Y grows upwards, so the earlier slot has the larger maxY. The first and last slots are
    // compared because neighbours may share a row.
    EXPECT_GT(big->findSlot("part_0")->region.maxY(), big->findSlot("part_22")->region.maxY()) << "top to bottom";

    SkeletonNode* plain = SkeletonNode::create("plain.json", "plain.atlas", 2);
    // This skeleton's row has no size columns, so the defaults apply, and both are doubled by the
    // scale of 2 passed to create.
    EXPECT_EQ(plain->contentSize(), (Size{2 * assetgen::kDefaultSkeletonWidth, 2 * assetgen::kDefaultSkeletonHeight}))
        << "a character's size by default, at the skeleton's scale";
    EXPECT_TRUE(plain->findSlot("only")->hasRegion);
    EXPECT_EQ(logs.size(), 0u) << logs.front().text;
}

TEST_F(AssetGenerator, PicturesOtherThanBackgroundsAreSeeThroughAndSoundsAreWritten) {
    const assetgen::Pack pack = packOf({writeFile("t.tsv",
        "image\tbg.png\t768\t1024\nimage\tmarker.png\t40\t30\n"
        "sound\tmusic.mp3\t6\nsound\tclick.mp3\t0.5\nsound\tpop.mp3\t0.5\n")});
    const fs::path out = dir / "pack";
    Frame bg, marker;
    ASSERT_TRUE(readPng((out / "bg.png").string(), bg));
    ASSERT_TRUE(readPng((out / "marker.png").string(), marker));
    // Pixels are stored row by row as 32-bit values with alpha in the top byte. The cast makes the
    // index calculation run in size_t.
    auto alphaAt = [](const Frame& f, int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x] >> 24; };
    EXPECT_EQ(alphaAt(bg, 384, 900), 255u) << "a background is opaque";
    EXPECT_EQ(alphaAt(marker, 0, 0), 255u) << "a border is opaque";
    // The point (5, 15) lies inside the 40 x 30 picture and clear of its border, so it shows the
    // fill's alpha.
    EXPECT_EQ(alphaAt(marker, 5, 15), assetgen::kOverlayFillAlpha) << "the fill lets what lies under show";

    // The sounds: the row's length at the low rate; a long one a quiet low drone, a short one a
    // louder short tone, its pitch from its name, then silence.
    struct Heard { size_t samples; int peak; int crossings; bool silentAfterQuarter; };
    // Measures the generated samples directly, so these checks need no audio library and no file.
    auto hear = [](const assetgen::Sound& s) {
        const std::vector<short> v = assetgen::soundSamples(s);
        // The silence flag starts as true and is cleared by the first non-zero sample found after
        // the quarter second.
        Heard h{v.size(), 0, 0, true};
        for (size_t i = 0; i < v.size(); ++i) {
            h.peak = std::max(h.peak, std::abs(static_cast<int>(v[i])));
            // Counts sign changes between neighbouring samples, but only in the first tenth of a
            // second, while even a short sound is still in its tone. A tone crosses zero twice a
            // cycle, so the count is about its frequency times 2 / 10.
            if (i > 0 && (v[i - 1] < 0) != (v[i] < 0) && i < assetgen::kSoundRate / 10) ++h.crossings;
            if (i > assetgen::kSoundRate / 4 && v[i] != 0) h.silentAfterQuarter = false;
        }
        return h;
    };
    // The sounds are taken by index, so this relies on the pack keeping them in the order of their
    // rows.
    const Heard music = hear(pack.sounds[0]), click = hear(pack.sounds[1]), pop = hear(pack.sounds[2]);
    EXPECT_EQ(music.samples, 6u * assetgen::kSoundRate);
    EXPECT_EQ(click.samples, assetgen::kSoundRate / 2u);
    EXPECT_TRUE(assetgen::isDrone(pack.sounds[0]));
    EXPECT_FALSE(assetgen::isDrone(pack.sounds[1]));
    EXPECT_LT(music.peak, 32767 / 8) << "quiet";
    // A 100 Hz tone would give 2 * 100 / 10 = 20 crossings in the tenth of a second that is
    // counted.
    EXPECT_LT(music.crossings, 2 * 100 / 10) << "below 100 Hz";
    EXPECT_GT(click.peak, music.peak);
    EXPECT_TRUE(click.silentAfterQuarter);
    EXPECT_FALSE(music.silentAfterQuarter);
    // Both rows have the same length, so only the name can account for the difference.
    EXPECT_NE(click.crossings, pop.crossings) << "two names, two pitches";
#if ZV_HAVE_SNDFILE
    // Sound files are looked for only in builds with libsndfile; the checks on the samples above
    // run in every build.
    EXPECT_TRUE(fs::is_regular_file(out / assetgen::soundFileOf("music.mp3")));
    // Half a second of 16-bit samples takes 2 * kSoundRate / 2 bytes, and the file must be larger
    // than that because its header is added.
    EXPECT_GT(fs::file_size(out / assetgen::soundFileOf("click.mp3")), 2u * assetgen::kSoundRate / 2);
#endif
    EXPECT_FALSE(fs::exists(out / "music.mp3")) << "the game's own name stays free for real sound";
}

TEST(AssetGeneratorPng, PlaceholdersAreSolidWithADarkerBorder) {
    // The colour is worked out from the name alone, so asking twice must give the same one;
    // otherwise a regenerated pack would change its looks.
    const assetgen::Rgb a = assetgen::colourOf("home.png"), b = assetgen::colourOf("home.png");
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
    // The process id in the name keeps test processes running at the same time from writing to the
    // same file.
    const auto path = fs::temp_directory_path() / ("zv-png-" + std::to_string(::getpid()) + ".png");
    std::string err;
    ASSERT_TRUE(assetgen::writePng(path.string(), 3, 1, a, err)) << err;
    // A PNG signature alone is 8 bytes, so the file must hold something beyond it.
    EXPECT_GT(fs::file_size(path), 8u);
    fs::remove(path);
    // A folder that does not exist makes the write fail, which must come back as false with a
    // reason in err.
    EXPECT_FALSE(assetgen::writePng("/nonexistent-dir/x.png", 3, 3, a, err));
    EXPECT_FALSE(err.empty());
}

// --- every asset name in the game's code is in the pack -----------------------------

struct Literal { std::string text, where; };

// String literals of a C++ source, outside comments and character literals. Adjacent
// literals are not joined; raw strings are read as they stand.
std::vector<Literal> stringLiterals(const std::string& src, const std::string& file) {
    std::vector<Literal> out;
    int line = 1;
    // Each branch leaves i on the last character it used up, because the loop's own ++i then moves
    // past it.
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            // The inner loop stopped on the newline. Stepping back lets the next round meet that
            // newline and count it; without this every line comment would shift the later line
            // numbers by one.
            --i;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            // Skipping both opening characters keeps the star of the opening from also serving as
            // the star of the closing. The loop counts newlines as it goes and stops on the
            // closing star, and the ++i after it moves to the slash.
            i += 2;
            while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/')) line += src[i++] == '\n';
            ++i;
        } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            // The text between the quote and the parenthesis is the raw string's delimiter, and
            // only the same text ends the string. For R"x(...)x" the delimiter is x and the end
            // looked for is )x", so quotes inside the string do not close it.
            const std::string close = std::string(")").append(src, i + 2, open - i - 2).append("\"");
            const size_t end = src.find(close, open);
            if (end == std::string::npos) break;
            out.push_back({src.substr(open + 1, end - open - 1), file + ":" + std::to_string(line)});
            // The literal was recorded with the line it starts on; the newlines inside it are
            // added only afterwards, for what follows.
            line += static_cast<int>(std::count(src.begin() + i, src.begin() + end, '\n'));
            i = end + close.size() - 1;
        } else if (c == '\'') {
            // Skipping character literals keeps a quoted '"' from opening a string. A backslash
            // takes the next character with it, so '\'' does not end early.
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
        } else if (c == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) {
                    const char e = src[++i];
                    // \n and \t become the characters they stand for; any other escape gives the
                    // character after the backslash, so \" gives a plain quote.
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    text += src[i];
                }
            }
            out.push_back({text, file + ":" + std::to_string(line)});
        }
    }
    return out;
}

bool endsWithAssetExtension(const std::string& s) {
    static const char* const kExt[] = {".png", ".mp3", ".plist", ".json", ".atlas", ".otf", ".ttf"};
    for (const char* e : kExt) {
        const size_t n = std::strlen(e);
        // The name must be longer than the extension, so a bare ".png", as used to build names,
        // does not count as an asset.
        if (s.size() > n && s.compare(s.size() - n, n, e) == 0) return true;
    }
    return false;
}

TEST(AssetPack, EveryAssetNameInTheGameCodeIsInThePack) {
    // The generated manifest: names by kind, and the patterns' ranges.
    std::set<std::string> names;
    // The key is the pattern exactly as written in the table, and the value its first and last
    // number.
    std::map<std::string, std::pair<int, int>> ranges;
    {
        std::ifstream in(std::string(ZV_ASSET_DIR) + "/manifest.tsv");
        ASSERT_TRUE(in) << "no manifest in " << ZV_ASSET_DIR;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cols;
            std::stringstream ss(line);
            for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
            if (cols.size() < 2) continue;
            // For every other kind the second column is stored without the kind, so a literal is
            // found whichever kind of row names it.
            if (cols[0] == "range" && cols.size() == 4) ranges[cols[1]] = {std::stoi(cols[2]), std::stoi(cols[3])};
            else names.insert(cols[1]);
        }
    }
    std::vector<std::string> missing, skipped;
    int checked = 0;
    const fs::path game = fs::path(ZV_SOURCE_DIR) / "game";
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(game)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string src((std::istreambuf_iterator<char>(in)), {});
        for (const auto& lit : stringLiterals(src, fs::relative(f, ZV_SOURCE_DIR).string())) {
            const std::string& s = lit.text;
            // The extension check comes first and guarantees a non-empty string, so s[0] is valid.
            // Literals that start with a dot are taken as suffixes, not names.
            if (!endsWithAssetExtension(s) || s[0] == '.') continue;
            if (s.find('%') == std::string::npos) {
                ++checked;
                if (!names.count(s)) missing.push_back("\"" + s + "\" (" + lit.where + ")");
                continue;
            }
            auto r = ranges.find(s);
            // Expanding from 0 to 0 is a probe: a pattern with one integer conversion gives one
            // name and anything else gives none. The first kind is reported as missing its range
            // row, the second only noted as skipped.
            if (r == ranges.end()) {
                // Patterns we can expand need a range row; others cannot be checked here.
                if (!assetgen::expandPattern(s, 0, 0).empty())
                    missing.push_back("pattern \"" + s + "\" (" + lit.where + ") has no range row in the tables");
                else
                    skipped.push_back(s + " (" + lit.where + ")");
                continue;
            }
            // The literal stands for all names of its range, so each one has to be in the
            // manifest.
            for (const auto& name : assetgen::expandPattern(s, r->second.first, r->second.second)) {
                ++checked;
                if (!names.count(name)) missing.push_back("\"" + name + "\" from \"" + s + "\" (" + lit.where + ")");
            }
        }
    }
    // Skipped patterns are printed but do not fail the test.
    for (const auto& s : skipped) std::printf("not checked (not a single-number pattern): %s\n", s.c_str());
    std::string report;
    for (const auto& m : missing) report += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " asset name(s) used in game/ are not in the pack; add them to a table in "
                                    "assets/tables/ (format: assets/README.md):"
                                 << report;
    // Guards against an empty pass: if the scan found no names at all, for example in an empty
    // folder, nothing would be missing either.
    EXPECT_GT(checked, 0);
}

TEST(AssetPack, TheLiteralScannerSkipsCommentsAndCharacters) {
    const auto lits = stringLiterals(
        "// \"commented.png\"\n/* \"block.png\"\n */ char q = '\"'; auto a = \"a\\\"b.png\";\n"
        "auto r = R\"x(raw \"q\".png)x\"; auto z = \"z.mp3\";",
        "f.cpp");
    ASSERT_EQ(lits.size(), 3u);
    EXPECT_EQ(lits[0].text, "a\"b.png");
    EXPECT_EQ(lits[0].where, "f.cpp:3");
    EXPECT_EQ(lits[1].text, "raw \"q\".png");
    EXPECT_EQ(lits[2].text, "z.mp3");
    EXPECT_EQ(lits[2].where, "f.cpp:4");
}

}  // namespace

namespace {

// What the static scan cannot see (names built at run time, slot and animation names): play
// the whole autoplay chain and ask the engine what it did not find.
TEST(AssetPack, AutoplayMeetsNoMissingFileSlotOrAnimation) {
    const fs::path data = fs::temp_directory_path() / ("zv-autoplay-" + std::to_string(::getpid()));
    zvhost::Options o;
    o.autoplay = true;
    o.quiet = true;
    // An upper limit for the run, so that an autoplay chain that never finishes cannot go on for
    // ever.
    o.maxSeconds = 7200;
    o.dataDir = data.string();
    // The list of unknown names is shared by the whole process, so what earlier tests asked for is
    // dropped before the run.
    SkeletonNode::clearUnknownNames();
    FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    const zvhost::RunResult r = zvhost::run(o, sink, sink);
    std::fclose(sink);
    // With an error code, remove_all reports a failed clean-up instead of throwing, so leftovers
    // cannot fail the test.
    std::error_code ec;
    fs::remove_all(data, ec);

    std::string report;
    for (const auto& m : assets().missingReported())
        if (!assets().isListed("font", m)) report += "\n  file " + m;   // a listed font may lack its free stand-in
    for (const auto& u : SkeletonNode::unknownNames()) report += "\n  " + u;
    // The levels played and the last scene only go into the failure message, to show how far the
    // run got.
    std::string played;
    for (const auto& l : r.levelsPlayed) played += " " + l;
    EXPECT_TRUE(report.empty()) << "autoplay (levels played:" << played << "; ended in " << r.lastScene
                                << ") asked for names the pack lacks; add them to the tables in assets/tables/:"
                                << report;
    // The log sink and the director outlive this test, so both are put back for whatever runs next
    // in the process.
    eng::setLogSink({});
    director().reset();
}

}  // namespace
