#if ZV_HAVE_SDL2
#include "window_sound.h"

#include "eng/assets.h"

namespace zvwindow {

std::string placeholderSoundName(const std::string& name) { return "sounds/" + name + ".wav"; }

SoundFile soundFileFor(const std::string& name) {
    eng::Assets& a = eng::assets();
    if (a.fileExists(name)) return SoundFile{a.fullPath(name), false};
    const std::string stand = placeholderSoundName(name);
    if (a.fileExists(stand)) return SoundFile{a.fullPath(stand), true};
    return SoundFile{};
}

bool DecodedSound::load(const std::string& path, std::string& why) {
    if (data_) SDL_FreeWAV(data_);
    // Cleared at once, so the freed samples cannot be freed again.
    data_ = nullptr, bytes_ = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec_, &data_, &bytes_)) {
        why = path + ": " + SDL_GetError();
        data_ = nullptr, bytes_ = 0;
        return false;
    }
    return true;
}

double DecodedSound::seconds() const {
    // Bytes in one sample frame: 16-bit stereo takes 4, so 176400 bytes at 44100 Hz last one
    // second.
    const int frame = SDL_AUDIO_BITSIZE(spec_.format) / 8 * spec_.channels;
    return frame > 0 && spec_.freq > 0 ? static_cast<double>(bytes_) / frame / spec_.freq : 0;
}

}  // namespace zvwindow
#endif
