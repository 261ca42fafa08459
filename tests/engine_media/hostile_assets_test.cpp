// Asset files made to hurt: nesting deep enough to blow a stack, rates that overflow, PNG
// headers that claim huge sizes, and packs whose images would fill the memory.
#include <png.h>

#include <functional>

#include "eng/render.h"
#include "media_fixture.h"

using namespace eng;
using mediatest::MediaTest;

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * n);
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A skeleton whose one animation holds its key at the bottom of a deep nest.
std::string deepSkeleton(const std::string& open, const std::string& close, int depth) {
    return R"({"skeleton": {"width": 40, "height": 60}, "slots": [{"name": "body"}], "animations": {"deep": )" +
           repeat(open, depth) + R"({"time": 2.5})" + repeat(close, depth) + "}}";
}

std::string particlePlist(const std::string& keys) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + keys + "</dict></plist>";
}

uint32_t crc32Of(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c ^ 0xFFFFFFFFu;
}

std::string bigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG signature and a well-formed header chunk claiming width x height, and nothing more.
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    const std::string body = "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + body + bigEndian(crc32Of(body));
}

// A real PNG that is tiny on disk: one bit a pixel, every pixel the palette's one colour.
void writeOneBitPng(const std::string& path, int width, int height, Color4B colour = Color4B{0, 0, 0, 255}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color entry{colour.r, colour.g, colour.b};
        png_set_PLTE(png, info, &entry, 1);
        png_write_info(png, info);
        std::vector<png_byte> row((width + 7) / 8, 0);
        for (int y = 0; y < height; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

class HostileAssets : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        dropDecodedImages();
    }
    void TearDown() override {
        dropDecodedImages();
        MediaTest::TearDown();
    }
    Frame draw() { return renderRunningScene(); }
};

// Each file is loaded, shown for a while and drawn; none may crash or run away, and each says
// in the usual way what it made of the file.
TEST_F(HostileAssets, FilesMadeToHurtLoadAsSomethingSane) {
    struct Case {
        const char* what;
        std::function<Node*()> make;
        std::function<void(Node*)> check;
    };
    const Case cases[] = {
        {"objects nested 200,000 deep in an animation",
         [&] { return SkeletonNode::create(writeFile("deep1.json", deepSkeleton(R"({"x": )", "}", 200000)), ""); },
         [](Node* n) {
             auto* s = static_cast<SkeletonNode*>(n);
             EXPECT_FLOAT_EQ(s->animationDuration("deep"), 2.5f);
             EXPECT_TRUE(s->hasSlot("body"));
         }},
        {"arrays nested 200,000 deep in an animation",
         [&] { return SkeletonNode::create(writeFile("deep2.json", deepSkeleton("[", "]", 200000)), ""); },
         [](Node* n) { EXPECT_FLOAT_EQ(static_cast<SkeletonNode*>(n)->animationDuration("deep"), 2.5f); }},
        {"an emission rate of 1e19",
         [&] {
             return ParticleSystem::create(writeFile("rate.plist", particlePlist(
                 "<key>emissionRate</key><real>1e19</real><key>particleLifespan</key><real>1</real>"
                 "<key>duration</key><real>-1</real>")));
         },
         [](Node* n) {
             auto* p = static_cast<ParticleSystem*>(n);
             EXPECT_GT(p->emissionRate(), 0);
             EXPECT_LE(p->emissionRate(), 100000);
             EXPECT_TRUE(p->isActive());
         }},
        {"rate, life and duration all at 3e38",
         [&] {
             return ParticleSystem::create(writeFile("all.plist", particlePlist(
                 "<key>emissionRate</key><real>3e38</real><key>particleLifespan</key><real>3e38</real>"
                 "<key>duration</key><real>3e38</real><key>maxParticles</key><real>3e38</real>")));
         },
         [](Node* n) {
             auto* p = static_cast<ParticleSystem*>(n);
             EXPECT_LE(p->emissionRate(), 100000);
             EXPECT_LE(p->life(), 3600);
             EXPECT_LE(p->duration(), 1e6);
         }},
        {"a life of 1e-30 and no rate (the rate comes from the life)",
         [&] {
             return ParticleSystem::create(writeFile("short.plist", particlePlist(
                 "<key>particleLifespan</key><real>1e-30</real><key>maxParticles</key><real>1000</real>")));
         },
         [](Node* n) { EXPECT_LE(static_cast<ParticleSystem*>(n)->emissionRate(), 100000); }},
        {"a PNG header claiming 1,000,000 x 1,000,000",
         [&] {
             const std::string path = writeFile("huge_header.png", pngHeaderOnly(1000000, 1000000));
             assets().addImage(path, Size{120, 90});
             return Sprite::create(path);
         },
         [](Node* n) {
             EXPECT_EQ(n->contentSize(), (Size{120, 90}));   // the manifest's size
             EXPECT_LE(placeholderBytes(), size_t{120} * 90 * 4);
         }},
        {"a real PNG of 8192 x 8192",
         [&] {
             const std::string path = (dir / "big_real.png").string();
             writeOneBitPng(path, 8192, 8192);
             assets().addImage(path, Size{64, 32});
             return Sprite::create(path);
         },
         [](Node* n) {
             EXPECT_EQ(n->contentSize(), (Size{64, 32}));
             EXPECT_EQ(decodedImageCount(), 0);   // refused before decoding, drawn as a placeholder
             EXPECT_LE(placeholderBytes(), size_t{64} * 32 * 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dropDecodedImages();
        Node* n = c.make();
        ASSERT_NE(n, nullptr);
        n->setPosition({384, 512});
        scene->addChild(n);
        frames(120);
        draw();
        c.check(n);
        n->removeFromParent();
    }
}

TEST_F(HostileAssets, APackOfHugePlaceholdersStaysWithinItsBudget) {
    // A manifest that gives twenty missing images a million pixels a side.
    for (int i = 0; i < 20; ++i) {
        const std::string name = "giant_" + std::to_string(i) + ".png";
        assets().addImage(name, Size{1e6f, 1e6f});
        Sprite* s = Sprite::create(name);
        s->setPosition({384, 512});
        s->setScale(0.0001f);
        scene->addChild(s);
        draw();
        EXPECT_LE(placeholderBytes(), kPlaceholderBudget);
    }
    const Frame f = draw();   // every one still draws, as a flat box
    EXPECT_NE(f.pixel(384, 512).a, 0);
}

TEST_F(HostileAssets, DecodedImagesStayWithinTheirBudgetAndComeBackWhenDrawnAgain) {
    const std::string first = (dir / "wall_0.png").string();
    writeOneBitPng(first, 4096, 4096, Color4B{200, 30, 40, 255});
    std::vector<Sprite*> walls;
    for (int i = 0; i < 6; ++i) {   // 6 x 64 MiB decoded
        const std::string path = (dir / ("wall_" + std::to_string(i) + ".png")).string();
        if (i > 0) std::filesystem::copy_file(first, path);
        Sprite* s = Sprite::create(path);
        ASSERT_EQ(s->contentSize(), (Size{4096, 4096}));
        s->setPosition({384, 512});
        s->setScale(0.01f);
        scene->addChild(s);
        walls.push_back(s);
        draw();
        EXPECT_LE(decodedImageBytes(), kDecodedImageBudget);
    }
    EXPECT_LT(decodedImageCount(), 6);
    // The first one was dropped and is decoded again: it still draws in its own colour.
    for (size_t i = 1; i < walls.size(); ++i) walls[i]->setVisible(false);
    const Frame f = draw();
    EXPECT_EQ(f.pixel(384, 512), (Color4B{200, 30, 40, 255}));
    EXPECT_LE(decodedImageBytes(), kDecodedImageBudget);
}

}  // namespace
