// Text labels. The content size comes from the font's own metrics through FreeType; a label
// whose font file is missing measures with the fallback font (DejaVu Sans when installed,
// else fixed proportions of the size) and says so once per font name.
#include "eng/label.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "eng/assets.h"
#include "eng/log.h"
#include "font_internal.h"

namespace eng {

namespace {

Size measure(FT_Face face, const std::string& text, float size) {
    const float px = std::clamp(std::isfinite(size) ? size : 12.0f, 1.0f, 1000.0f);
    int lines = 1;
    double width = 0, line = 0;
    if (!face) {
        // No font at all: fixed proportions of the size.
        for (size_t i = 0; i < text.size();) {
            const uint32_t c = detail::nextCodePoint(text, i);
            if (c == '\n') { ++lines; width = std::max(width, line); line = 0; continue; }
            line += 0.6 * px;
        }
        width = std::max(width, line);
        return {static_cast<float>(std::ceil(width)), static_cast<float>(std::ceil(lines * 1.2 * px))};
    }
    detail::SizedFace& sized = detail::sizedFace(face, static_cast<FT_UInt>(std::lround(px)));
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = detail::nextCodePoint(text, i);
        if (c == '\n') { ++lines; width = std::max(width, line); line = 0; continue; }
        FT_Pos advance = 0;
        if (sized.advance(c, advance)) line += advance / 64.0;
    }
    width = std::max(width, line);
    const double lineHeight = sized.lineHeight() / 64.0;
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
    FT_Face face = detail::fontFace(detail::fontFilePath(font_));
    fallback_ = face == nullptr;
    if (fallback_) {
        reportFallback(font_);
        face = detail::fallbackFace();
    }
    setContentSize(measure(face, text_, size_));
}

}  // namespace eng
