// One FreeType library and the loaded faces, kept for the life of the process (labels may
// measure and draw during static teardown).
#include "font_internal.h"

#include <map>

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
    return assets().fileExists(fontFile) ? assets().fullPath(fontFile) : std::string();
}

FT_Face fontFace(const std::string& path) { return Faces::instance().face(path); }

FT_Face fallbackFace() {
    for (const char* p : kFallbackFonts)
        if (FT_Face f = fontFace(p)) return f;
    return nullptr;
}

}  // namespace eng::detail
