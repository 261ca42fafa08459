// Asset lookup: file paths, the asset pack's manifest, image sizes from PNG headers, sound
// lengths, missing-asset reports, and the texture cache's bookkeeping.
#include "eng/assets.h"

#include <png.h>
#if ZV_HAVE_MPG123
#include <mpg123.h>
#endif

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core_internal.h"
#include "eng/log.h"
#include "png_quiet.h"

namespace eng {

namespace {
constexpr Size kDefaultImageSize{64, 64};
constexpr double kDefaultSoundSeconds = 1.0;

// Splits on tabs and keeps empty fields, so a caller can index columns by position:
// "image<TAB>a.png<TAB><TAB>" gives four strings, the last two empty. The result has at least one
// element, even for an empty line. Dropping '\r' lets files with Windows line endings parse the
// same way.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') { out.push_back(cur); cur.clear(); }
        else if (c != '\r' && c != '\n') cur += c;
    }
    out.push_back(cur);
    return out;
}

// Accepts a string only if strtod consumes all of it: "12" passes, "12px" stops at 'p' and fails,
// and "1e999" overflows to infinity and fails. On failure out may already have been overwritten,
// so use it only after a true result.
bool parseFloat(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Reads width and height from a PNG header; nullopt when the file is not a readable PNG or
// claims a size beyond kMaxImageSide.
std::optional<Size> readPngHeader(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    unsigned char sig[8];
    if (std::fread(sig, 1, 8, f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        std::fclose(f);
        return std::nullopt;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::pngQuietError, detail::pngQuietWarning);
    if (!png) { std::fclose(f); return std::nullopt; }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(f);
        return std::nullopt;
    }
    png_uint_32 w = 0, h = 0;
    bool ok = false;
    // libpng reports a fatal error by jumping back to this point, which makes setjmp return
    // non-zero. The block is then skipped with ok still false, and the cleanup below runs on both
    // paths.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        // The signature check has already consumed the first 8 bytes, so libpng must be told not
        // to expect them again.
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        w = png_get_image_width(png, info);
        h = png_get_image_height(png, info);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    // A side exactly equal to kMaxImageSide still passes; zero or anything larger counts as
    // unreadable.
    if (!ok || w == 0 || h == 0 || w > static_cast<png_uint_32>(kMaxImageSide) ||
        h > static_cast<png_uint_32>(kMaxImageSide))
        return std::nullopt;
    return Size{static_cast<float>(w), static_cast<float>(h)};
}

// Length of an MP3 file from its frame headers; nullopt when it has no readable frames.
std::optional<double> readMp3Seconds(const std::string& path) {
#if ZV_HAVE_MPG123
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return std::nullopt;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    std::optional<double> out;
    if (mpg123_open(h, path.c_str()) == MPG123_OK) {
        long rate = 0;
        int channels = 0, encoding = 0;
        // The scan walks the whole file, so the length is counted from its frames instead of
        // estimated. For example, 88200 samples at a rate of 44100 give 2.0 seconds.
        if (mpg123_scan(h) == MPG123_OK && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
            const off_t samples = mpg123_length(h);
            if (samples > 0) out = static_cast<double>(samples) / static_cast<double>(rate);
        }
        mpg123_close(h);
    }
    mpg123_delete(h);
    return out;
#else
    (void)path;
    return std::nullopt;
#endif
}

// Use counts by texture name, changed by detail::textureInUse and read by
// TextureCache::removeUnused. Names whose count falls to zero or below are removed, so a missing
// entry means unused.
std::map<std::string, int>& textureUse() {
    static auto* m = new std::map<std::string, int>;   // never destroyed (sprites may die at exit)
    return *m;
}
}  // namespace

Assets& Assets::instance() {
    static Assets a;
    return a;
}

// root_ has to be set first, because fullPath builds the manifest's path from it. The caches are
// keyed by relative name, so results from the previous folder would otherwise be returned for the
// new one.
void Assets::setRoot(const std::string& folder) {
    root_ = folder;
    missing_.clear();   // a new pack: its missing files are reported afresh
    missingOrder_.clear();
    pngCache_.clear();
    mp3Cache_.clear();
    clearManifest();
    loadManifest(fullPath("manifest.tsv"));
}

void Assets::loadManifest(const std::string& file) {
    std::ifstream in(file);
    // A pack without a manifest is allowed: the tables stay as they are and sizes come from the
    // files themselves.
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto cols = splitTabs(line);
        if (cols.size() < 2 || cols[1].empty()) continue;
        const std::string& kind = cols[0];
        const std::string& name = cols[1];
        if (kind == "image") {
            double w = 0, h = 0;
            // "image<TAB>a.png<TAB>64<TAB>32" records 64x32. If a name is repeated, the later
            // usable row replaces the earlier size.
            if (cols.size() >= 4 && parseFloat(cols[2], w) && parseFloat(cols[3], h) && w >= 0 && h >= 0)
                images_[name] = Size{static_cast<float>(w), static_cast<float>(h)};
            else
                others_.insert({kind, name});   // known, but without a usable size
        } else if (kind == "sound") {
            double s = 0;
            if (cols.size() >= 3 && parseFloat(cols[2], s) && s >= 0) sounds_[name] = s;
            else others_.insert({kind, name});
        } else {
            others_.insert({kind, name});
        }
    }
}

std::string Assets::fullPath(const std::string& name) const {
    // With root "packs/a", "x.png" becomes "packs/a/x.png"; a name starting with '/' is used
    // unchanged.
    if (root_.empty() || name.empty() || name[0] == '/') return name;
    return root_ + "/" + name;
}

bool Assets::fileExists(const std::string& name) const {
    if (name.empty()) return false;
    // Passing an error code selects the overload that does not throw, so a failed query reads as
    // "no such file".
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPath(name), ec);
}

bool Assets::isListed(const std::string& kind, const std::string& name) const {
    if (kind == "image") return images_.count(name) > 0 || others_.count({kind, name}) > 0;
    if (kind == "sound") return sounds_.count(name) > 0 || others_.count({kind, name}) > 0;
    return others_.count({kind, name}) > 0;
}

bool Assets::isKnown(const std::string& name) const {
    if (images_.count(name) || sounds_.count(name)) return true;
    // Entries pair a kind with a name, so a search by name alone has to walk them.
    for (const auto& o : others_)
        if (o.second == name) return true;
    return fileExists(name);
}

// Failures are cached too, as nullopt. A file that appears after a failed lookup is not noticed
// until addImage drops that entry or setRoot clears the cache.
std::optional<Size> Assets::pngSize(const std::string& name) {
    auto it = pngCache_.find(name);
    if (it != pngCache_.end()) return it->second;
    std::optional<Size> s;
    if (fileExists(name)) s = readPngHeader(fullPath(name));
    pngCache_[name] = s;
    return s;
}

// A size measured from the file wins over the manifest's, and the default is the last resort.
Size Assets::imageSize(const std::string& name) {
    if (auto s = pngSize(name)) return *s;
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    reportMissing(name);
    return kDefaultImageSize;
}

// Tries the cache, then the file's measured length, then the manifest, then the default. Whatever
// is chosen is cached, including the default, which is why addSound and clearManifest must drop
// cached lengths.
double Assets::soundSeconds(const std::string& name) {
    auto c = mp3Cache_.find(name);
    if (c != mp3Cache_.end()) return c->second;
    const bool onDisk = fileExists(name);
    std::optional<double> s;
    if (onDisk) s = readMp3Seconds(fullPath(name));
    if (!s) {
        auto it = sounds_.find(name);
        if (it != sounds_.end()) s = it->second;
    }
    if (!s) {
        // A file that exists but yields no length falls back to the default without being reported
        // as missing.
        if (!onDisk) reportMissing(name);
        s = kDefaultSoundSeconds;
    }
    mp3Cache_[name] = *s;
    return *s;
}

void Assets::addImage(const std::string& name, Size s) {
    images_[name] = s;
    // Forces the file to be examined again on the next lookup; if it is a readable PNG, its own
    // size still overrides the one given here.
    pngCache_.erase(name);
}

void Assets::addSound(const std::string& name, double seconds) {
    sounds_[name] = seconds;
    mp3Cache_.erase(name);
}

void Assets::clearManifest() {
    // Cached lengths may have come from the manifest, so they go with it. pngCache_ holds only
    // what was read from files and can stay.
    mp3Cache_.clear();
    images_.clear();
    sounds_.clear();
    others_.clear();
}

// Returns true only the first time a name is reported. The set filters repeats, while
// missingOrder_ keeps the order of first reports for missingReported.
bool Assets::reportMissing(const std::string& name) {
    if (!missing_.insert(name).second) return false;
    missingOrder_.push_back(name);
    log("assets", "missing asset: %s", name.c_str());
    return true;
}

std::vector<std::string> Assets::missingReported() const { return missingOrder_; }

// --- texture cache ----------------------------------------------------------------------
TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

void TextureCache::removeAll() { cached_.clear(); }

void TextureCache::removeUnused() {
    for (auto it = cached_.begin(); it != cached_.end();) {
        auto u = textureUse().find(*it);
        // erase returns the next valid iterator, so the loop advances only when the entry is kept.
        if (u == textureUse().end() || u->second <= 0) it = cached_.erase(it);
        else ++it;
    }
}

int TextureCache::cachedCount() const { return static_cast<int>(cached_.size()); }

void TextureCache::touch(const std::string& name) {
    if (!name.empty()) cached_.insert(name);
}

bool TextureCache::isCached(const std::string& name) const { return cached_.count(name) > 0; }

namespace detail {
void textureInUse(const std::string& name, int delta) {
    auto& m = textureUse();
    // Creates the entry at zero on first use. n refers into the map, so it must not be touched
    // after the erase below.
    int& n = m[name];
    n += delta;
    if (n <= 0) m.erase(name);
}
}  // namespace detail

}  // namespace eng
