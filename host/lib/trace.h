#pragma once
// The trace: one JSON object a line, each starting with the frame number and the game time,
// then its type and the fields of that type:
//
//   {"frame":0,"time":0.000,"type":"scene","name":"lodingscreen"}
//   {"frame":451,"time":7.517,"type":"sound","op":"play","file":"button_touch.mp3","id":3,"loop":false}
//
// Nothing in it depends on the wall clock, so the same run gives the same bytes.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace zvhost {

using Json = nlohmann::ordered_json;

// A float as the trace and the scene dump write it: seven significant digits, so that
// 0.1f reads 0.1 and a bar at 90.204 reads 90.204.
double roundedFloat(double v);

class TraceWriter {
public:
    TraceWriter() = default;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter();

    // "-" writes to standard output. False (with why) when the file cannot be created.
    bool open(const std::string& path, std::string& why);
    bool isOpen() const { return file_ != nullptr; }
    // Flushes and closes; false when any line or the close itself failed (why() says how).
    bool close();
    bool failed() const { return !why_.empty(); }
    const std::string& why() const { return why_; }

    // One line: frame and game time of the director now, type, then every field of fields in order.
    void write(const char* type, const Json& fields);
    // The same line as text, without writing it (tests and the human log use it).
    static std::string format(uint64_t frame, double seconds, const char* type, const Json& fields);
    uint64_t lines() const { return lines_; }

private:
    void fail(int err);
    FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::string path_, why_;
    uint64_t lines_ = 0;
};

}  // namespace zvhost
