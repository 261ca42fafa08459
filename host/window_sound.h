#pragma once
// The sound files the window plays: the game's own file when the asset folder has it, else the
// placeholder pack's stand-in beside it (sounds/<name>.wav, a plain PCM WAV). The stand-ins are
// decoded here through SDL's own WAV reader, which needs no audio device.
#include <SDL.h>

#include <string>

namespace zvwindow {

// The placeholder pack's stand-in for a sound the game names.
std::string placeholderSoundName(const std::string& name);

// What the window loads for a sound: the path and whether it is a stand-in; empty when there
// is neither.
struct SoundFile {
    std::string path;
    bool placeholder = false;
};
SoundFile soundFileFor(const std::string& name);

// PCM samples as SDL_LoadWAV gives them (freed with the object).
class DecodedSound {
public:
    DecodedSound() = default;
    DecodedSound(const DecodedSound&) = delete;
    DecodedSound& operator=(const DecodedSound&) = delete;
    ~DecodedSound() { if (data_) SDL_FreeWAV(data_); }
    bool load(const std::string& path, std::string& why);
    const SDL_AudioSpec& spec() const { return spec_; }
    Uint8* data() const { return data_; }
    Uint32 bytes() const { return bytes_; }
    double seconds() const;

private:
    SDL_AudioSpec spec_{};
    Uint8* data_ = nullptr;
    Uint32 bytes_ = 0;
};

}  // namespace zvwindow
