#pragma once
// Where asset files come from, and what the engine knows about them without decoding them.
//
// Sizes of images come from one source, in this order: the PNG header when the file exists,
// else the asset pack's manifest ("manifest.tsv" in the asset folder), else a default of
// 64 x 64 (and one log line naming the missing file). Sound lengths come from the MP3 frame
// headers when the file exists, else the manifest, else 1 s.
#include <optional>
#include <string>
#include <vector>

#include "eng/geometry.h"

namespace eng {

class Assets {
public:
    static Assets& instance();

    void setRoot(const std::string& folder);        // loads <folder>/manifest.tsv if present
    const std::string& root() const { return root_; }
    std::string fullPath(const std::string& name) const;
    bool fileExists(const std::string& name) const;
    bool isKnown(const std::string& name) const;     // in the manifest or on disk

    Size imageSize(const std::string& name);
    double soundSeconds(const std::string& name);

    // For tests: entries of their own, as if read from a manifest.
    void addImage(const std::string& name, Size s);
    void addSound(const std::string& name, double seconds);
    void clearManifest();

    // Logs "missing asset: <name>" once per name; returns whether this was the first time.
    bool reportMissing(const std::string& name);
    std::vector<std::string> missingReported() const;

private:
    Assets() = default;
    std::string root_;
};

inline Assets& assets() { return Assets::instance(); }

// Decoded images kept for drawing. Sprites refer to them by name.
class TextureCache {
public:
    static TextureCache& instance();
    void removeAll();            // drop every cached image
    void removeUnused();         // drop images no sprite shows now
    int cachedCount() const;
    void touch(const std::string& name);   // marks an image as loaded (sprites call it)
private:
    TextureCache() = default;
};

inline TextureCache& textureCache() { return TextureCache::instance(); }

}  // namespace eng
