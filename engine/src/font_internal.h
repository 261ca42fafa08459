#pragma once
// Fonts through FreeType, shared by the labels' measuring and the renderer's text bitmaps:
// one library, one face per font file, the fallback font, and UTF-8 reading.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace eng::detail
