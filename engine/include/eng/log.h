#pragma once
// Debug log: lines with a tag and a printf-style format, routed to a sink the host chooses.
// Quiet by default (no sink, nothing printed).
#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string& tag, const std::string& line)>;
void setLogSink(LogSink sink);
void log(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace eng
