#pragma once
// Fonts through FreeType, shared by the labels' measuring and the renderer's text bitmaps:
// one library, one face per font file, the fallback font, and UTF-8 reading.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng::detail {

// Next code point of UTF-8 text at s[i], advancing i; broken sequences read as U+FFFD, one
// byte at a time.
uint32_t nextCodePoint(const std::string& s, size_t& i);

// The file of a font asset on disk, or "" when the asset is missing.
std::string fontFilePath(const std::string& fontFile);

// The face of a font file, loaded once; null when the path is empty or cannot be loaded.
FT_Face fontFace(const std::string& path);
// The fallback font (DejaVu Sans where installed); null when there is none.
FT_Face fallbackFace();

// A face at one pixel size, as FT_LOAD_DEFAULT loads its glyphs: the line height and the
// advance of each code point (26.6 pixels), measured once and kept, so measuring text again
// needs neither FreeType's size set-up nor its hinting.
class SizedFace {
public:
    FT_Pos lineHeight() const { return lineHeight_; }
    // False when the code point's glyph does not load.
    bool advance(uint32_t c, FT_Pos& out);

private:
    friend SizedFace& sizedFace(FT_Face face, FT_UInt px);
    SizedFace(FT_Face face, FT_UInt px);
    void select();
    static constexpr FT_Pos kNoGlyph = INT32_MIN;
    FT_Face face_;
    FT_UInt px_;
    FT_Pos lineHeight_ = 0;
    FT_Pos ascii_[128];
    std::vector<std::pair<uint32_t, FT_Pos>> others_;   // sorted by code point
};
SizedFace& sizedFace(FT_Face face, FT_UInt px);

}  // namespace eng::detail
