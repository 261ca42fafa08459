// assetgen <outdir> <tables...>: generates the placeholder asset pack (see assets/README.md).
#include <cstdio>
#include <filesystem>

#include "tables.h"
#include "writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen <outdir> <tables...>\n");
        return 2;
    }
    std::vector<std::string> tables(argv + 2, argv + argc);
    std::vector<std::string> errors;
    assetgen::Pack pack = assetgen::readTables(tables, errors);
    if (errors.empty()) assetgen::writePack(pack, argv[1], errors);
    if (!errors.empty()) {
        // No manifest: the build stays out of date until the tables are mended.
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(argv[1]) / "manifest.tsv", ec);
        for (const auto& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
        std::fprintf(stderr, "assetgen: %zu error(s); no pack written\n", errors.size());
        return 1;
    }
    std::printf("assetgen: %zu images, %zu sounds, %zu particles, %zu skeletons, %zu fonts\n", pack.images.size(),
                pack.sounds.size(), pack.particles.size(), pack.skeletons.size(), pack.fonts.size());
    return 0;
}
