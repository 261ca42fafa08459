/*
 * Formats a run of numbered picture names from one printf pattern and hands them over as a single
 * frame animation.
 */
#include "levels/common/frame_animation.h"

#include <cstdio>
#include <string>
#include <vector>

eng::Action* numberedFrames(const char* pattern, int first, int last, float perFrame) {
    std::vector<std::string> names;
    char buf[96];
    for (int n = first; n <= last; ++n) {
        // Names are cut at 95 characters.
        std::snprintf(buf, sizeof buf, pattern, n);
        names.emplace_back(buf);
    }
    return eng::act::animate(names, perFrame);
}
