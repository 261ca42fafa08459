// One FreeType library and the loaded faces, kept for the life of the process (labels may
// measure and draw during static teardown).
#include "font_internal.h"

#include <algorithm>
#include <map>
#include <memory>

#include "eng/assets.h"

namespace eng::detail {

namespace {

const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

// Loaded font faces by path; a path that cannot be loaded maps to null.
class Faces {
public:
    static Faces& instance() {
        static auto* f = new Faces;   // never destroyed, see above
        return *f;
    }
    FT_Face face(const std::string& path) {
        if (!lib_ || path.empty()) return nullptr;
        auto it = faces_.find(path);
        if (it == faces_.end()) {
            FT_Face f = nullptr;
            if (FT_New_Face(lib_, path.c_str(), 0, &f) != 0) f = nullptr;
            it = faces_.emplace(path, f).first;
        }
        return it->second;
    }
    // Whether a face of this path has been loaded (its file was there).
    bool loaded(const std::string& path) const {
        auto it = faces_.find(path);
        return it != faces_.end() && it->second;
    }

private:
    Faces() {
        if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
    }
    FT_Library lib_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

}  // namespace

uint32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += len;
    return c;
}

std::string fontFilePath(const std::string& fontFile) {
    std::string path = assets().fullPath(fontFile);
    // A face already loaded from that path needs no look at the disk.
    if (!fontFile.empty() && Faces::instance().loaded(path)) return path;
    return assets().fileExists(fontFile) ? path : std::string();
}

FT_Face fontFace(const std::string& path) { return Faces::instance().face(path); }

FT_Face fallbackFace() {
    for (const char* p : kFallbackFonts)
        if (FT_Face f = fontFace(p)) return f;
    return nullptr;
}

SizedFace::SizedFace(FT_Face face, FT_UInt px) : face_(face), px_(px) {
    std::fill(std::begin(ascii_), std::end(ascii_), kNoGlyph - 1);   // not measured yet
    select();
    lineHeight_ = face_->size->metrics.height;
}

// Other sizes of the face may have been selected since (by other labels or the renderer).
void SizedFace::select() { FT_Set_Pixel_Sizes(face_, 0, px_); }

bool SizedFace::advance(uint32_t c, FT_Pos& out) {
    FT_Pos* slot = nullptr;
    if (c < 128) {
        slot = &ascii_[c];
    } else {
        auto it = std::lower_bound(others_.begin(), others_.end(), c,
                                   [](const std::pair<uint32_t, FT_Pos>& e, uint32_t v) { return e.first < v; });
        if (it == others_.end() || it->first != c) it = others_.insert(it, {c, kNoGlyph - 1});
        slot = &it->second;
    }
    if (*slot == kNoGlyph - 1) {
        select();
        const FT_UInt glyph = FT_Get_Char_Index(face_, c);
        *slot = FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT) == 0 ? face_->glyph->advance.x : kNoGlyph;
    }
    if (*slot == kNoGlyph) return false;
    out = *slot;
    return true;
}

SizedFace& sizedFace(FT_Face face, FT_UInt px) {
    static auto* sized = new std::map<std::pair<FT_Face, FT_UInt>, std::unique_ptr<SizedFace>>;   // never destroyed
    auto& slot = (*sized)[{face, px}];
    if (!slot) slot.reset(new SizedFace(face, px));
    return *slot;
}

}  // namespace eng::detail
