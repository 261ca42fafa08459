#pragma once
// Where asset files come from, and what the engine knows about them without decoding them.
//
// Sizes of images come from one source, in this order: the PNG header when the file exists,
// else the asset pack's manifest ("manifest.tsv" in the asset folder), else a default of
// 64 x 64 (and one log line naming the missing file). A header that claims more than
// kMaxImageSide on a side counts as unreadable. Sound lengths come from the MP3 frame
// headers when the file exists, else the manifest, else 1 s.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "eng/geometry.h"

namespace eng {

// The largest image side the engine reads. A PNG whose header claims more is treated as a
// broken file: its size comes from the manifest, and it is drawn as a placeholder.
constexpr int kMaxImageSide = 4096;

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

    // Names of the manifest's other kinds (particle, skeleton, font...), by kind.
    bool isListed(const std::string& kind, const std::string& name) const;

private:
    Assets() = default;
    std::optional<Size> pngSize(const std::string& name);
    void loadManifest(const std::string& file);
    std::string root_;
    std::map<std::string, Size> images_;                 // from the manifest
    std::map<std::string, double> sounds_;
    std::set<std::pair<std::string, std::string>> others_;   // (kind, name)
    std::map<std::string, std::optional<Size>> pngCache_;   // header sizes read so far
    std::map<std::string, double> mp3Cache_;
    std::set<std::string> missing_;
    std::vector<std::string> missingOrder_;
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
    bool isCached(const std::string& name) const;
private:
    TextureCache() = default;
    std::set<std::string> cached_;
};

inline TextureCache& textureCache() { return TextureCache::instance(); }

}  // namespace eng
