#pragma once

#include "GameSound.h"

#include <array>
#include <cstdint>
#include <vector>

// Mixes the effects that are playing into one stream of 16-bit mono samples at
// sampleRate. It knows no device: the audio output pulls from mix(), and so do
// tests. Not thread-safe; the output locks around every call.
class SoundMixer {
public:
    static constexpr int sampleRate = 22050;
    // The most effects heard at once; a new one beyond it replaces the oldest.
    static constexpr int maxVoices = 8;

    // The samples of an effect (empty: the effect stays silent).
    void setSample(GameSound sound, std::vector<std::int16_t> samples);
    bool hasSample(GameSound sound) const;

    // Starts the effect from its first sample at the next mix; nothing while
    // muted or when the effect has no samples.
    void play(GameSound sound);
    // Muting also silences what is playing.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // Fills out with the next frames of every playing effect, summed and held
    // within the 16-bit range (silence when nothing plays); finished effects leave.
    void mix(std::int16_t* out, int frames);
    // How many effects are playing.
    int playing() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        GameSound sound;
        std::size_t position;
    };
    std::array<std::vector<std::int16_t>, gameSoundCount> samples_;
    std::vector<Voice> voices_;
    bool muted_ = false;
};
