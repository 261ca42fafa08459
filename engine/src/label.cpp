// Text labels. The content size comes from the font's own metrics through FreeType; a label
// whose font file is missing measures with the fallback font (DejaVu Sans when installed,
// else fixed proportions of the size) and says so once per font name.
#include "eng/label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "eng/assets.h"
#include "eng/log.h"

namespace eng {

namespace {

const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

// Loaded font faces by path; a path that cannot be loaded maps to null.
class Fonts {
public:
    static Fonts& instance() {
        static Fonts f;
        return f;
    }
    FT_Face face(const std::string& path) {
        if (!lib_ || path.empty()) return nullptr;
        auto it = faces_.find(path);
        if (it != faces_.end()) return it->second;
        FT_Face f = nullptr;
        if (FT_New_Face(lib_, path.c_str(), 0, &f) != 0) f = nullptr;
        faces_[path] = f;
        return f;
    }
    FT_Face fallback() {
        for (const char* p : kFallbackFonts)
            if (FT_Face f = face(p)) return f;
        return nullptr;
    }
    ~Fonts() {
        for (auto& [p, f] : faces_)
            if (f) FT_Done_Face(f);
        if (lib_) FT_Done_FreeType(lib_);
    }

private:
    Fonts() {
        if (FT_Init_FreeType(&lib_) != 0) lib_ = nullptr;
    }
    FT_Library lib_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

// Next code point of UTF-8 text; broken sequences read as U+FFFD, one byte at a time.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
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

Size measure(FT_Face face, const std::string& text, float size) {
    const float px = std::clamp(std::isfinite(size) ? size : 12.0f, 1.0f, 1000.0f);
    int lines = 1;
    double width = 0, line = 0;
    if (!face) {
        // No font at all: fixed proportions of the size.
        for (size_t i = 0; i < text.size();) {
            const uint32_t c = nextCodePoint(text, i);
            if (c == '\n') { ++lines; width = std::max(width, line); line = 0; continue; }
            line += 0.6 * px;
        }
        width = std::max(width, line);
        return {static_cast<float>(std::ceil(width)), static_cast<float>(std::ceil(lines * 1.2 * px))};
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(px)));
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = nextCodePoint(text, i);
        if (c == '\n') { ++lines; width = std::max(width, line); line = 0; continue; }
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) line += face->glyph->advance.x / 64.0;
    }
    width = std::max(width, line);
    const double lineHeight = face->size->metrics.height / 64.0;
    return {static_cast<float>(std::ceil(width)), static_cast<float>(std::ceil(lines * lineHeight))};
}

// Says once per font name that the fallback stands in for it.
void reportFallback(const std::string& font) {
    static std::set<std::string> told;
    if (!told.insert(font).second) return;
    assets().reportMissing(font);
    log("label", "font %s missing or unreadable: labels use the fallback font", font.c_str());
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

Label* Label::createWithFont(const std::string& fontFile, const std::string& text, float size) {
    auto* l = new Label();
    l->init();
    l->font_ = fontFile;
    l->text_ = text;
    l->size_ = size;
    l->relayout();
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float size) {
    // A system font is looked for among the assets too; else the fallback stands in.
    return createWithFont(fontName, text, size);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::relayout() {
    Fonts& fonts = Fonts::instance();
    FT_Face face = nullptr;
    if (assets().fileExists(font_)) face = fonts.face(assets().fullPath(font_));
    fallback_ = face == nullptr;
    if (fallback_) {
        reportFallback(font_);
        face = fonts.fallback();
    }
    setContentSize(measure(face, text_, size_));
}

}  // namespace eng
