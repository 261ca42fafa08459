#include "trace.h"

#include <cmath>
#include <cstdlib>

#include "eng/director.h"

namespace zvhost {

double roundedFloat(double v) {
    if (!std::isfinite(v)) return 0;   // JSON has no infinities; a NaN position is written as 0
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    double r = std::strtod(buf, nullptr);
    return r == 0 ? 0.0 : r;           // no "-0"
}

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& path, std::string& why) {
    close();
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

void TraceWriter::close() {
    if (!file_) return;
    if (ownsFile_) std::fclose(file_);
    else std::fflush(file_);
    file_ = nullptr;
    ownsFile_ = false;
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
        line += it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    line += "}\n";
    return line;
}

void TraceWriter::write(const char* type, const Json& fields) {
    if (!file_) return;
    auto& d = eng::director();
    std::string line = format(d.frameCount(), d.seconds(), type, fields);
    std::fwrite(line.data(), 1, line.size(), file_);
    ++lines_;
}

}  // namespace zvhost
