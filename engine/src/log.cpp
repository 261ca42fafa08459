// Debug log: formats a line and hands it to the host's sinks; nothing happens without one.
#include "eng/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

namespace {
// One mutex guards both sinks. Like them it is built on first use, so logging works from static
// initialisers too.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink s;
    return s;
}
LogSink& currentNoticeSink() {
    static LogSink s;
    return s;
}

// One pass into a buffer on the stack; a longer line is formatted again at its length.
std::string formatLine(const char* format, va_list args) {
    char small[512];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy, taken beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    std::string line;
    // n leaves out the terminator: 511 characters still fit, 512 go to the second pass. An error
    // or an empty result gives an empty line.
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(again);
    return line;
}

// Returns a copy, so the sink is called with the mutex free and may itself log or replace a sink
// without a deadlock.
LogSink sinkOf(LogSink& which) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return which;
}
}  // namespace

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

void setNoticeSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentNoticeSink() = std::move(sink);
}

void log(const char* tag, const char* format, ...) {
    LogSink sink = sinkOf(currentSink());
    // Tested before formatting, so a log call without a sink costs little.
    if (!sink || !format) return;
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    sink(tag ? tag : "", line);
}

void notice(const char* tag, const char* format, ...) {
    LogSink sink = sinkOf(currentSink()), told = sinkOf(currentNoticeSink());
    // Either sink is enough; the line is formatted once for both.
    if ((!sink && !told) || !format) return;
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    if (sink) sink(tag ? tag : "", line);
    if (told) told(tag ? tag : "", line);
}

}  // namespace eng
