/*
 * Turns engine events into trace lines and passes log lines and scene changes on to the host's
 * callbacks. Sounds, bridge calls, store writes and director events arrive through hooks that
 * attach() installs and detach() clears. A scene change has no hook: it is found when pollScene()
 * is called. The hooks and pollScene() share one TraceWriter, which outlives the recorder because
 * it is held by reference.
 */
#include "recorder.h"

#include "eng/engine.h"
#include "names.h"

namespace zvhost {

namespace {

// A JNI signature puts the return type after the closing parenthesis, so comparing the end is
// enough. "(I)Ljava/lang/String;" matches, while "(Ljava/lang/String;)V" does not. The length test
// comes first, since the subtraction would wrap on a shorter signature.
bool returnsString(const std::string& signature) {
    static const std::string kString = ")Ljava/lang/String;";
    return signature.size() >= kString.size() &&
           signature.compare(signature.size() - kString.size(), kString.size(), kString) == 0;
}

}  // namespace

struct Recorder::AudioSink : eng::Audio::Sink {
    explicit AudioSink(TraceWriter& t) : trace(t) {}
    TraceWriter& trace;
    // Without a trace file no line is built.
    void started(int id, const std::string& file, bool loop, float volume) override {
        if (!trace.isOpen()) return;
        Json j{{"op", "play"}, {"file", file}, {"id", id}, {"loop", loop}};
        if (volume != 1.0f) j["volume"] = roundedFloat(volume);
        trace.write("sound", j);
    }
    void stopped(int id) override { if (trace.isOpen()) trace.write("sound", Json{{"op", "stop"}, {"id", id}}); }
    void ended(int id) override { if (trace.isOpen()) trace.write("sound", Json{{"op", "end"}, {"id", id}}); }
    void paused(int id) override { if (trace.isOpen()) trace.write("sound", Json{{"op", "pause"}, {"id", id}}); }
    void resumed(int id) override { if (trace.isOpen()) trace.write("sound", Json{{"op", "resume"}, {"id", id}}); }
    void preloaded(const std::string& file) override { if (trace.isOpen()) trace.write("sound", Json{{"op", "preload"}, {"file", file}}); }
    void stoppedAll() override { if (trace.isOpen()) trace.write("sound", Json{{"op", "stopAll"}}); }
    void pausedAll() override { if (trace.isOpen()) trace.write("sound", Json{{"op", "pauseAll"}}); }
    void resumedAll() override { if (trace.isOpen()) trace.write("sound", Json{{"op", "resumeAll"}}); }
};

Recorder::Recorder(TraceWriter& trace) : trace_(trace), sink_(std::make_unique<AudioSink>(trace)) {}

// The engine holds a raw pointer to sink_ and lambdas that capture this, so the hooks must go
// before the members are destroyed.
Recorder::~Recorder() { detach(); }

// Open the trace and set onLog before this call: whether log lines are hooked is decided here,
// once. An onLog set later, with no trace open at this point, hears nothing.
void Recorder::attach() {
    if (attached_) return;
    attached_ = true;
    eng::audio().setSink(sink_.get());
    // Without a trace or a listener the engine need not even format its log lines.
    if (trace_.isOpen() || onLog) {
        eng::setLogSink([this](const std::string& tag, const std::string& line) {
            if (trace_.isOpen()) trace_.write("log", Json{{"tag", tag}, {"text", line}});
            if (onLog) onLog(tag, line);
        });
    }
    eng::jni::DesktopJava::instance().setObserver([this](const eng::jni::Call& c) {
        if (!trace_.isOpen()) return;
        Json j{{"method", c.name}, {"args", c.args}};
        if (returnsString(c.signature)) j["answer"] = eng::jni::DesktopJava::instance().answer(c.name);
        trace_.write("bridge", j);
    });
    eng::Store::Observer so;
    // These need no isOpen() test of their own, as write() returns at once without a file.
    so.set = [this](const std::string& key, int value) {
        trace_.write("store", Json{{"op", "set"}, {"key", key}, {"value", value}});
    };
    so.flushed = [this](bool ok) { trace_.write("store", Json{{"op", "flush"}, {"ok", ok}}); };
    eng::store().setObserver(std::move(so));
    eng::director().setObserver([this](const char* event) { trace_.write("director", Json{{"op", event}}); });
}

void Recorder::detach() {
    if (!attached_) return;
    attached_ = false;
    eng::audio().setSink(nullptr);
    eng::setLogSink({});
    eng::jni::DesktopJava::instance().setObserver({});
    eng::store().setObserver({});
    eng::director().setObserver({});
    last_ = eng::Ref<eng::Scene>();
}

bool Recorder::pollScene() {
    eng::Scene* now = eng::director().runningScene();
    // sawScene_ tells "nothing seen yet" from "the last scene was null". A null scene before the
    // first real one is not reported, but a later change from a scene to null is, once.
    if (sawScene_ && now == last_.get()) return false;
    if (!now && !sawScene_) return false;
    sawScene_ = true;
    last_ = eng::Ref<eng::Scene>(now);
    scene_ = sceneName(now);
    trace_.write("scene", Json{{"name", scene_}});
    if (onScene) onScene(scene_);
    return true;
}

void Recorder::endLine(const std::string& reason, const std::string& detail) {
    Json j{{"reason", reason}};
    if (!detail.empty()) j["detail"] = detail;
    trace_.write("end", j);
}

}  // namespace zvhost
