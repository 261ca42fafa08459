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

// A flat box with a darker, opaque 2-px border; a caption (the image's name) is written across
// it in opaque ink when a free font is installed and the box is tall enough for a line of text.
// fillAlpha: the fill's alpha (255 opaque).
constexpr unsigned char kOverlayFillAlpha = 110;   // the fill of every picture but the backgrounds
bool writePng(const std::string& path, int width, int height, Rgb fill, std::string& error,
              const std::string& caption = "", unsigned char fillAlpha = 255);
std::string particlePlist(const Particle& p);

// A skeleton's box: the table's size, else a character's size; it stands on the skeleton's feet
// (its root), centred across.
constexpr double kDefaultSkeletonWidth = 480, kDefaultSkeletonHeight = 720;
struct SkeletonBox { double width, height; };
SkeletonBox skeletonBox(const Skeleton& s);
// Each slot's picture, in slot order: centre (from the feet, y up) and size.
struct SlotPlace { double x, y, width, height; };
std::vector<SlotPlace> slotPlaces(const Skeleton& s);
std::string skeletonJson(const Skeleton& s);
std::string skeletonAtlas(const Skeleton& s);
std::string manifest(const Pack& pack);

// Sounds: a WAV file beside the game's name (sounds/<name>.wav), mono at a low rate, of the
// row's length. Long ones (music, voices) are a quiet low drone, the others a short tone whose
// pitch comes from the name, then silence.
constexpr int kSoundRate = 8000;
constexpr double kDroneSeconds = 4.5;
std::string soundFileOf(const std::string& name);
bool isDrone(const Sound& s);
std::vector<short> soundSamples(const Sound& s);
bool writeSound(const std::string& path, const Sound& s, std::string& error);

// Writes everything into outDir; problems go to errors. The manifest is written last, and only
// when everything else was written.
bool writePack(const Pack& pack, const std::string& outDir, std::vector<std::string>& errors);

}  // namespace assetgen
