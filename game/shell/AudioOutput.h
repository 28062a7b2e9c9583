#pragma once

#include "GameSound.h"
#include "SoundMixer.h"

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

// The game's sound: the effects under ../data/Sounds played through the
// default audio device (SDL2), mixed by a SoundMixer. Where there is no audio
// device, or SDL's audio cannot start, the game stays silent: play and mute
// still work and nothing is reported as an error.
class AudioOutput {
public:
    // Opens the device and, when it is open, loads the effects (a file that
    // cannot be used leaves its effect silent, with a warning on standard output).
    explicit AudioOutput(bool startMuted);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // For tests: a device is open and playing what the mixer makes.
    bool deviceOpen() const { return device_ != 0; }
    void play(GameSound sound);
    void setMuted(bool muted);
    bool muted() const;
    // How many effects are playing now.
    int playing() const;

    // Files larger than this are not effects.
    static constexpr std::uintmax_t maxFileSize = 4 << 20;
    // Reads a WAV effect of 16-bit mono samples at SoundMixer::sampleRate from a
    // regular file of at most maxFileSize bytes. On any other file it returns
    // nothing and says why in error.
    static std::vector<std::int16_t> loadSample(const std::string& path, std::string& error);

private:
    static void fill(void* self, Uint8* stream, int length);

    SoundMixer mixer_;
    bool sdlStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
};
