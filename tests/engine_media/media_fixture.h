#pragma once
// A fresh headless engine per case with a running scene, the log captured, and a temporary
// folder for files of the case's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eng/engine.h"
#include "support/harness.h"

namespace mediatest {

struct LogLine { std::string tag, text; };

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::freshLaunch();
        eng::setLogSink([this](const std::string& tag, const std::string& line) { logs.push_back({tag, line}); });
        scene = eng::Scene::create();
        zvtest::show(scene);
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("zv-media-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        eng::setLogSink({});
        eng::director().reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Writes a file of the case's own and returns its absolute path.
    std::string writeFile(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Log lines whose text contains what.
    int logsMentioning(const std::string& what) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.text.find(what) != std::string::npos) ++n;
        return n;
    }

    void frames(int n) { eng::director().stepFrames(n); }

    eng::Scene* scene = nullptr;
    std::filesystem::path dir;
    std::vector<LogLine> logs;
};

}  // namespace mediatest
