/*
 * Loads the game's sound effects into a mixer and plays them through an SDL audio device that
 * pulls samples from it. The constructor fills the mixer before it opens the device, so no
 * callback can run while samples are being stored. From then on SDL's audio thread calls fill, and
 * the game's thread shares the same mixer with it; play, setMuted and playing therefore hold the
 * device lock while they use it. Without a device nothing ever pulls samples, and play does
 * nothing.
 */
#include "AudioOutput.h"

#include "DataPaths.h"

#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// ALSA writes its own complaints to standard error when SDL probes a machine
// without a sound card; no device is not an error here.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

AudioOutput::AudioOutput(bool startMuted)
{
    mixer_.setMuted(startMuted);
    snd_lib_error_set_handler(quietAlsa);
    // The game ends on its own keys; SDL must not take over SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    sdlStarted_ = true;
    for (int i = 0; i < gameSoundCount; ++i) {
        std::string error;
        std::vector<std::int16_t> samples = loadSample(resolveDataPath(gameSoundFiles[i]), error);
        if (samples.empty())
            std::fprintf(stderr, "Warning: sound '%s' not loaded: %s\n", gameSoundFiles[i], error.c_str());
        mixer_.setSample(static_cast<GameSound>(i), std::move(samples));
    }
    SDL_AudioSpec want{};
    want.freq = SoundMixer::sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    want.userdata = this;
    // No allowed changes: SDL converts from our format to the device's.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // SDL opens a device paused; the callback delivers the mixer's output only after this call.
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput()
{
    // Closing the device ends the callbacks, so none can reach mixer_ once the members are
    // destroyed.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (sdlStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::fill(void* self, Uint8* stream, int length)
{
    auto* output = static_cast<AudioOutput*>(self);
    // SDL counts in bytes, the mixer in 16-bit samples: a buffer of 1024 bytes asks for 512
    // samples.
    output->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), length / 2);
}

void AudioOutput::play(GameSound sound)
{
    if (device_ == 0)
        return;
    SDL_LockAudioDevice(device_);
    mixer_.play(sound);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::setMuted(bool muted)
{
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
    mixer_.setMuted(muted);
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);
}

bool AudioOutput::muted() const
{
    return mixer_.muted();
}

int AudioOutput::playing() const
{
    if (device_ == 0)
        return 0;
    SDL_LockAudioDevice(device_);
    int count = mixer_.playing();
    SDL_UnlockAudioDevice(device_);
    return count;
}

std::vector<std::int16_t> AudioOutput::loadSample(const std::string& path, std::string& error)
{
    // With an error_code the filesystem calls report failure through it instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not a regular file";
        return {};
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxFileSize) {
        error = "larger than " + std::to_string(maxFileSize) + " bytes";
        return {};
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return {};
    }
    std::vector<std::int16_t> samples;
    // No branch returns early, so the buffer SDL allocated is freed below; a refused file leaves
    // samples empty.
    if (spec.format != AUDIO_S16LSB || spec.channels != 1 || spec.freq != SoundMixer::sampleRate)
        error = "not 16-bit mono at " + std::to_string(SoundMixer::sampleRate) + " Hz";
    else if (length < 2)
        error = "no samples";
    else {
        // An odd last byte is dropped: a length of 5 gives 2 samples, and 4 bytes are copied.
        samples.resize(length / 2);
        std::memcpy(samples.data(), data, samples.size() * 2);
    }
    SDL_FreeWAV(data);
    return samples;
}
