#pragma once
// Watches the engine for the trace: sounds (the audio sink), bridge calls (the desktop Java
// side), store writes and flushes, director pause/resume/loop/end, log lines, and the running
// scene, which is compared after every input and every frame.
#include <functional>
#include <memory>
#include <string>

#include "eng/object.h"
#include "eng/layer.h"
#include "trace.h"

namespace zvhost {

class Recorder {
public:
    explicit Recorder(TraceWriter& trace);
    ~Recorder();                                  // detaches every hook
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void attach();
    void detach();

    // Compares the running scene with the last one seen; writes a scene line on a change and
    // tells onScene. Returns whether it changed.
    bool pollScene();
    const std::string& currentScene() const { return scene_; }

    std::function<void(const std::string& name)> onScene;   // for the host's own output
    std::function<void(const std::string& tag, const std::string& text)> onLog;

    void endLine(const std::string& reason, const std::string& detail = "");

private:
    struct AudioSink;
    TraceWriter& trace_;
    std::unique_ptr<AudioSink> sink_;
    bool attached_ = false;
    eng::Ref<eng::Scene> last_;                   // held so that a new scene never reuses its address
    bool sawScene_ = false;
    std::string scene_;
};

}  // namespace zvhost
