#pragma once
// Debug log: lines with a tag and a printf-style format, routed to a sink the host chooses.
// Quiet by default (no sink, nothing printed).
#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string& tag, const std::string& line)>;
void setLogSink(LogSink sink);
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A problem the player should hear of even without a trace (a corrupt or unwritable settings
// file, an image that cannot be decoded): logged like any line, and told to the notice sink
// too, where the host has set one (it prints them on standard error).
void setNoticeSink(LogSink sink);
void notice(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace eng
