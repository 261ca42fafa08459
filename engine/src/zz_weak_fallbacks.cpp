// TEMPORARY weak fallbacks so the engine core links before the media side of the engine
// (audio, random, store, desktop Java) has landed. Every definition here is weak: the
// real ones in their own files override them. Delete an entry once its real one exists.
#include "eng/audio.h"
#include "eng/jni.h"
#include "eng/random.h"
#include "eng/store.h"

#define ZV_WEAK __attribute__((weak))

namespace eng {

ZV_WEAK Audio& Audio::instance() {
    static Audio a;
    return a;
}
ZV_WEAK void Audio::advance(double) {}
ZV_WEAK void Audio::reset() {}

ZV_WEAK void seedRandom(uint64_t) {}

ZV_WEAK Store& Store::instance() {
    static Store s;
    return s;
}
ZV_WEAK void Store::setFolder(const std::string& folder) { folder_ = folder; }

namespace jni {
ZV_WEAK DesktopJava& DesktopJava::instance() {
    static DesktopJava j;
    return j;
}
ZV_WEAK void DesktopJava::reset() {
    calls_.clear();
    answers_.clear();
    removed_.clear();
}
}  // namespace jni

}  // namespace eng
