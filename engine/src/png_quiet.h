#pragma once
// libpng error and warning handlers that say nothing: the engine says once itself what it
// could not read or write, and libpng's own lines beside it would say it again, unnamed.
#include <png.h>

namespace eng::detail {

// libpng requires its error handler not to return: back to the caller's setjmp.
[[noreturn]] inline void pngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void pngQuietWarning(png_structp, png_const_charp) {}

}  // namespace eng::detail
