#pragma once
// Writing the pack: placeholder PNGs, particle descriptions, skeleton JSON and atlas files,
// fonts and the manifest.
#include <string>
#include <vector>

#include "tables.h"

namespace assetgen {

// The placeholder colour of an image: from a hash of its name, so it never changes.
struct Rgb { unsigned char r, g, b; };
Rgb colourOf(const std::string& name);

// A flat box with a darker 2-px border; a caption (the image's name) is written across it
// when a free font is installed and the box is tall enough for a line of text.
bool writePng(const std::string& path, int width, int height, Rgb fill, std::string& error,
              const std::string& caption = "");
std::string particlePlist(const Particle& p);
std::string skeletonJson(const Skeleton& s);
std::string skeletonAtlas(const Skeleton& s);
std::string manifest(const Pack& pack);

// Writes everything into outDir; problems go to errors. The manifest is written last, and only
// when everything else was written.
bool writePack(const Pack& pack, const std::string& outDir, std::vector<std::string>& errors);

}  // namespace assetgen
