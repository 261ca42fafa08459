#pragma once
// What the tests that run the program zelvarine share (test_host and test_host_window): a
// temporary folder of the test's own, removed after it, files written into it and read back,
// and arguments quoted for the shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zvhost {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// s as one shell word.
inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class ProgramTest : public ::testing::Test {
protected:
    // prefix names the temporary folders ("zv-host" gives zv-host-<pid>-<n>).
    explicit ProgramTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               (prefix_ + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Writes text to a file of that name in the test's folder.
    std::filesystem::path file(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

}  // namespace zvhost
