#include "Generators.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr float pi = std::numbers::pi_v<float>;

// A mono sound in floats from -1 to 1, built up from tones and noise.
class Sound {
public:
    explicit Sound(float seconds) : samples_(static_cast<std::size_t>(seconds * rate)) {}

    enum class Wave { Sine, Square, Triangle };

    // A tone from start for length seconds whose pitch glides from f0 to f1 Hz,
    // with a short attack and an exponential decay (decay: its time constant).
    void tone(float start, float length, float f0, float f1, float volume, float decay, Wave wave = Wave::Sine)
    {
        float phase = 0;
        int first = static_cast<int>(start * rate), count = static_cast<int>(length * rate);
        for (int i = 0; i < count && first + i < size(); ++i) {
            float t = float(i) / rate;
            float f = f0 + (f1 - f0) * (t / length);
            phase += 2 * pi * f / rate;
            float s = std::sin(phase);
            if (wave == Wave::Square)
                s = s >= 0 ? 0.6f : -0.6f;
            else if (wave == Wave::Triangle)
                s = 2 / pi * std::asin(s);
            samples_[first + i] += s * volume * envelope(t, length, decay);
        }
    }

    // Noise from start for length seconds, darkened by a one-pole low-pass.
    void noise(float start, float length, float volume, float decay, float smoothing, std::uint32_t seed)
    {
        Noise random(seed);
        float held = 0;
        int first = static_cast<int>(start * rate), count = static_cast<int>(length * rate);
        for (int i = 0; i < count && first + i < size(); ++i) {
            float t = float(i) / rate;
            float white = random.random(i, 0) * 2 - 1;
            held += (white - held) * (1 - smoothing);
            samples_[first + i] += held * volume * envelope(t, length, decay);
        }
    }

    // Writes a RIFF WAVE file of 16-bit mono samples.
    bool save(const std::filesystem::path& path) const
    {
        if (!makeParent(path))
            return false;
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                out.put(static_cast<char>((v >> (8 * k)) & 0xff));
        };
        auto u16 = [&](std::uint16_t v) {
            out.put(static_cast<char>(v & 0xff));
            out.put(static_cast<char>(v >> 8));
        };
        std::uint32_t bytes = static_cast<std::uint32_t>(samples_.size() * 2);
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        for (float s : samples_)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
        return static_cast<bool>(out.flush());
    }

private:
    int size() const { return static_cast<int>(samples_.size()); }

    // 4 ms in, exponential decay, 4 ms out: no clicks at either end.
    static float envelope(float t, float length, float decay)
    {
        float in = std::min(1.0f, t / 0.004f);
        float out = std::min(1.0f, (length - t) / 0.004f);
        return in * std::max(0.0f, out) * std::exp(-t / decay);
    }

    std::vector<float> samples_;
};

using Wave = Sound::Wave;

// Equal-tempered pitch of a note counted in semitones from A4.
float note(int semitones)
{
    return 440.0f * std::pow(2.0f, float(semitones) / 12.0f);
}

} // namespace

bool writeSounds(const std::filesystem::path& root)
{
    const std::filesystem::path dir = root / "data" / "Sounds";
    bool ok = true;

    Sound eat(0.09f); // a bright upward blip
    eat.tone(0, 0.09f, 620, 980, 0.45f, 0.05f, Wave::Triangle);
    ok = eat.save(dir / "eat.wav") && ok;

    Sound life(0.36f); // a rising major arpeggio
    const int arpeggio[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i)
        life.tone(0.08f * float(i), 0.12f, note(arpeggio[i]), note(arpeggio[i]), 0.3f, 0.08f, Wave::Square);
    ok = life.save(dir / "extra_life.wav") && ok;

    Sound still(0.32f); // a steady, wavering chord: growth held
    still.tone(0, 0.32f, note(0), note(0), 0.3f, 0.2f);
    still.tone(0, 0.32f, note(7) * 1.004f, note(7) * 1.004f, 0.2f, 0.2f);
    ok = still.save(dir / "no_growth.wav") && ok;

    Sound shorten(0.22f); // a downward slide
    shorten.tone(0, 0.22f, 820, 300, 0.4f, 0.12f, Wave::Triangle);
    ok = shorten.save(dir / "shorten.wav") && ok;

    Sound faster(0.2f); // a quick rising buzz
    faster.tone(0, 0.2f, 300, 1250, 0.25f, 0.15f, Wave::Square);
    ok = faster.save(dir / "speed_up.wav") && ok;

    Sound slower(0.28f); // a slow falling buzz
    slower.tone(0, 0.28f, 1100, 260, 0.25f, 0.2f, Wave::Square);
    ok = slower.save(dir / "slow_down.wav") && ok;

    Sound lost(0.45f); // a thud and a sinking tone
    lost.noise(0, 0.2f, 0.5f, 0.06f, 0.85f, 7);
    lost.tone(0.02f, 0.43f, 330, 110, 0.4f, 0.2f, Wave::Triangle);
    ok = lost.save(dir / "life_lost.wav") && ok;

    Sound over(1.0f); // four falling notes
    const int fall[] = {-2, -5, -9, -14};
    for (int i = 0; i < 4; ++i)
        over.tone(0.22f * float(i), i == 3 ? 0.34f : 0.24f, note(fall[i]), note(fall[i]), 0.35f, 0.25f,
                  Wave::Triangle);
    ok = over.save(dir / "game_over.wav") && ok;

    Sound move(0.035f); // a soft tick
    move.tone(0, 0.035f, 1400, 1100, 0.25f, 0.012f);
    ok = move.save(dir / "menu_move.wav") && ok;

    Sound choose(0.12f); // two quick rising notes
    choose.tone(0, 0.06f, note(5), note(5), 0.3f, 0.04f, Wave::Triangle);
    choose.tone(0.055f, 0.065f, note(12), note(12), 0.3f, 0.04f, Wave::Triangle);
    ok = choose.save(dir / "menu_choose.wav") && ok;
    return ok;
}
