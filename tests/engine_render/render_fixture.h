#pragma once
// Small scenes drawn by the software renderer, with pictures of the case's own: a 40 x 40
// "quad" image with four coloured quarters (red upper left, green upper right, blue lower left,
// white lower right) and a 40 x 40 "half" image, opaque yellow on its left half and clear on
// its right half.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "eng/engine.h"
#include "eng/render.h"
#include "support/harness.h"

namespace rendertest {

constexpr eng::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255};

inline std::string show(eng::Color4B c) {
    std::string s = "(";
    for (int v : {c.r, c.g, c.b}) s.append(std::to_string(v)).append(",");
    return s.append(std::to_string(c.a)).append(")");
}

// Colours within a few units of each other (fades round).
inline bool near(eng::Color4B a, eng::Color4B b, int tol = 2) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        scene = eng::Scene::create();
        zvtest::show(scene);
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("zv-render-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        eng::Frame quad(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const eng::Color4B c = y < 20 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kWhite);
                quad.pixels[static_cast<size_t>(y) * 40 + x] = c.r | (c.g << 8) | (c.b << 16) | (255u << 24);
            }
        quadPath = (dir / "quad.png").string();
        eng::Frame half(40, 40, {0, 0, 0, 0});
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x) half.pixels[static_cast<size_t>(y) * 40 + x] = 0xFF00FFFFu;
        halfPath = (dir / "half.png").string();
        ASSERT_TRUE(eng::writePng(quad, quadPath));
        ASSERT_TRUE(eng::writePng(half, halfPath));
    }
    void TearDown() override {
        eng::director().reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    eng::Sprite* quadAt(eng::Vec2 p, eng::Node* parent = nullptr, int z = 0) {
        auto* s = eng::Sprite::create(quadPath);
        s->setPosition(p);
        (parent ? parent : scene)->addChild(s, z);
        return s;
    }

    // The colour under a design point of the running scene.
    eng::Color4B at(eng::Vec2 p) { return eng::renderRunningScene().atDesign(p); }

    eng::Scene* scene = nullptr;
    std::filesystem::path dir;
    std::string quadPath, halfPath;
};

}  // namespace rendertest
