/*
 * Formats trace lines and writes them to a file or to standard output. write() stamps each line
 * with the director's frame and time through format(). The first error is kept in why_, stops
 * further output and makes close() return false.
 */
#include "trace.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "eng/director.h"

namespace zvhost {

double roundedFloat(double v) {
    if (!std::isfinite(v)) return 0;   // JSON has no infinities; a NaN position is written as 0
    char buf[32];
    // 0.1f widened to double is 0.100000001490116; seven digits print it as "0.1", which reads
    // back as the double 0.1.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    double r = std::strtod(buf, nullptr);
    return r == 0 ? 0.0 : r;           // no "-0"
}

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& path, std::string& why) {
    close();
    why_.clear();
    path_ = path == "-" ? "(standard output)" : path;
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
        return true;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        why = "cannot write the trace file " + path;
        return false;
    }
    ownsFile_ = true;
    return true;
}

void TraceWriter::fail(int err) {
    // Keeps the first error. Some failures leave errno at 0, and those are reported as EIO.
    if (why_.empty()) why_ = "cannot write the trace file " + path_ + ": " + std::strerror(err ? err : EIO);
}

bool TraceWriter::close() {
    if (!file_) return !failed();
    errno = 0;
    // Standard output belongs to the process, so it is flushed but stays open.
    if (ownsFile_) {
        if (std::fclose(file_) != 0) fail(errno);
    } else if (std::fflush(file_) != 0 || std::ferror(file_)) {
        fail(errno);
    }
    file_ = nullptr;
    ownsFile_ = false;
    return !failed();
}

std::string TraceWriter::format(uint64_t frame, double seconds, const char* type, const Json& fields) {
    char head[96];
    std::snprintf(head, sizeof head, "{\"frame\":%llu,\"time\":%.3f,\"type\":", static_cast<unsigned long long>(frame), seconds);
    std::string line = head;
    line += Json(type).dump();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        line += ',';
        line += Json(it.key()).dump();
        line += ':';
        // Invalid UTF-8 in a value becomes U+FFFD; with the default handler dump() would throw.
        line += it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    line += "}\n";
    return line;
}

void TraceWriter::write(const char* type, const Json& fields) {
    if (!file_) return;
    auto& d = eng::director();
    std::string line = format(d.frameCount(), d.seconds(), type, fields);
    if (failed()) return;   // a trace with a hole in it is worth nothing: stop at the first loss
    errno = 0;
    // The stream is buffered, so a full disk may show up at a later write or only in close().
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) fail(errno);
    ++lines_;
}

}  // namespace zvhost
