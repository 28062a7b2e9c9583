/*
 * Keeps a list of voices, each an effect and a position in its samples, that play adds to and mix
 * advances and prunes. Voices hold no samples themselves, so replacing an effect's samples first
 * drops the voices that read them.
 */
#include "SoundMixer.h"

#include <algorithm>

void SoundMixer::setSample(GameSound sound, std::vector<std::int16_t> samples)
{
    std::size_t index = static_cast<std::size_t>(sound);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.sound == sound; }),
                  voices_.end());
    samples_[index] = std::move(samples);
}

bool SoundMixer::hasSample(GameSound sound) const
{
    return !samples_[static_cast<std::size_t>(sound)].empty();
}

void SoundMixer::play(GameSound sound)
{
    if (muted_ || !hasSample(sound))
        return;
    // Voices are appended, so the first is the oldest.
    if (static_cast<int>(voices_.size()) >= maxVoices)
        voices_.erase(voices_.begin());
    voices_.push_back({sound, 0});
}

void SoundMixer::setMuted(bool muted)
{
    muted_ = muted;
    if (muted_)
        voices_.clear();
}

void SoundMixer::mix(std::int16_t* out, int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Summed as int, since eight voices can reach 8 * -32768 = -262144, and clamped only after
        // the last one.
        int sum = 0;
        for (Voice& voice : voices_) {
            const auto& samples = samples_[static_cast<std::size_t>(voice.sound)];
            if (voice.position < samples.size())
                sum += samples[voice.position++];
        }
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) {
                                     return v.position >= samples_[static_cast<std::size_t>(v.sound)].size();
                                 }),
                  voices_.end());
}
