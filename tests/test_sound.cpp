// Sound: the mixer's own queue (no device), muting, the effects' files, and the
// audio output where there is no device at all.
#include "AudioOutput.h"
#include "SoundMixer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks sound at three levels: the sums of a SoundMixer pulled by hand, WAV bytes read back
// through AudioOutput::loadSample, and an AudioOutput opened under chosen SDL drivers. The mixer
// tests take their blocks through mixed(), and each call moves the playing voices on by the frames
// asked for, so the order of calls decides the expected numbers. The file tests put the output of
// wav() into a TempFile and expect either its four samples or an error text. The device test
// changes SDL_AUDIODRIVER for the whole process and puts it back at its end.
std::vector<std::int16_t> mixed(SoundMixer& mixer, int frames)
{
    // The buffer starts at 12345, not zero, so a mix() that added to it or left frames untouched
    // would fail the comparison.
    std::vector<std::int16_t> out(frames, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(SoundMixer, SumsWhatPlaysAndDropsWhatHasEnded)
{
    SoundMixer mixer;
    mixer.setSample(GameSound::Eat, {100, 200, 300});
    mixer.setSample(GameSound::MenuMove, {10, 20});
    mixer.setSample(GameSound::GameOver, {30000, 30000, -30000, -30000});

    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{0, 0})) << "silence when nothing plays";
    mixer.play(GameSound::Eat);
    mixer.play(GameSound::MenuMove);
    mixer.play(GameSound::LifeLost); // no samples: stays silent, takes no voice
    EXPECT_EQ(mixer.playing(), 2);
    // 100 + 10 and 200 + 20. This block uses up MenuMove's two samples, while Eat keeps one for
    // the next block.
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{110, 220}));
    EXPECT_EQ(mixer.playing(), 1) << "the tick has ended";
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{300, 0, 0}));
    EXPECT_EQ(mixer.playing(), 0);

    mixer.play(GameSound::GameOver);
    mixer.play(GameSound::GameOver);
    // Two voices at 30000 sum to 60000, which must clamp to 32767; cut down to 16 bits it would
    // wrap to -5536.
    EXPECT_EQ(mixed(mixer, 4), (std::vector<std::int16_t>{32767, 32767, -32768, -32768})) << "held in range";

    for (int i = 0; i < SoundMixer::maxVoices + 3; ++i)
        mixer.play(GameSound::Eat);
    EXPECT_EQ(mixer.playing(), SoundMixer::maxVoices);
}

TEST(SoundMixer, MutingSilencesAndIgnoresUntilUnmuted)
{
    SoundMixer mixer;
    mixer.setSample(GameSound::Eat, {100, 200, 300});
    mixer.play(GameSound::Eat);
    // Moves the voice one sample on, so that a sound resumed after unmuting would begin at 200 and
    // fail the last check.
    mixed(mixer, 1);
    mixer.setMuted(true);
    EXPECT_EQ(mixer.playing(), 0) << "what was playing stops";
    // A play while muted is dropped, not postponed: after unmuting only the later play is heard.
    mixer.play(GameSound::Eat);
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{0, 0, 0}));
    mixer.setMuted(false);
    mixer.play(GameSound::Eat);
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{100, 200, 300})) << "from its start again";
}

// A WAV header with the given format over the given sample bytes.
std::string wav(int channels, int rate, int bits, const std::string& data)
{
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    };
    auto u16 = [](int v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
    int block = channels * bits / 8;
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's header make 36, plus the samples. The whole header is 44 bytes, so the case cut
    // at 30 ends inside the format fields.
    return "RIFF" + u32(36 + std::uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(channels)
        + u32(std::uint32_t(rate)) + u32(std::uint32_t(rate * block)) + u16(block) + u16(bits) + "data"
        + u32(std::uint32_t(data.size())) + data;
}

TEST(SoundFiles, EveryEffectLoadsAndHostileFilesAreRefused)
{
    // The shipped effects, from the working directory build/bin.
    for (const char* file : gameSoundFiles) {
        std::string error;
        std::vector<std::int16_t> samples = AudioOutput::loadSample(file, error);
        EXPECT_GT(samples.size(), 500u) << file << ": " << error;
        EXPECT_LT(samples.size(), std::size_t(SoundMixer::sampleRate) * 2) << file << " is a short effect";
    }

    struct Case {
        const char* name;
        std::string contents;
        bool loads;
    };
    // The explicit length keeps the zero bytes, at which a C string would end. Read as
    // little-endian pairs the samples are 1, 2, 3 and -1.
    const std::string fourSamples("\x01\x00\x02\x00\x03\x00\xff\xff", 8);
    const Case cases[] = {
        {"16-bit mono at the mixer's rate", wav(1, SoundMixer::sampleRate, 16, fourSamples), true},
        {"stereo", wav(2, SoundMixer::sampleRate, 16, fourSamples), false},
        {"another rate", wav(1, 44100, 16, fourSamples), false},
        {"8-bit", wav(1, SoundMixer::sampleRate, 8, fourSamples), false},
        {"no samples", wav(1, SoundMixer::sampleRate, 16, ""), false},
        {"text", "not a sound at all\n", false},
        {"empty", "", false},
        {"cut in its header", wav(1, SoundMixer::sampleRate, 16, fourSamples).substr(0, 30), false},
    };
    for (const Case& c : cases) {
        TempFile file(c.contents, ".wav");
        std::string error;
        std::vector<std::int16_t> samples = AudioOutput::loadSample(file.path(), error);
        EXPECT_EQ(!samples.empty(), c.loads) << c.name << ": " << error;
        if (c.loads)
            EXPECT_EQ(samples, (std::vector<std::int16_t>{1, 2, 3, -1})) << c.name;
        else
            EXPECT_FALSE(error.empty()) << c.name << " refused without a reason";
    }
    std::string error;
    EXPECT_TRUE(AudioOutput::loadSample(std::filesystem::temp_directory_path().string(), error).empty());
    EXPECT_EQ(error, "not a regular file");
    // The samples alone fill maxFileSize, so the header takes the file 44 bytes over the limit.
    TempFile huge(wav(1, SoundMixer::sampleRate, 16, std::string(AudioOutput::maxFileSize, '\0')), ".wav");
    EXPECT_TRUE(AudioOutput::loadSample(huge.path(), error).empty());
}

// CI has no audio device: the output stays silent, and playing and muting are no errors.
TEST(AudioOutput, NoDeviceMeansSilence)
{
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        testing::internal::CaptureStdout();
        AudioOutput audio(true);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no device is no warning";
        EXPECT_FALSE(audio.deviceOpen());
        EXPECT_TRUE(audio.muted());
        audio.setMuted(false);
        EXPECT_FALSE(audio.muted());
        audio.play(GameSound::Eat);
        EXPECT_EQ(audio.playing(), 0);
    }
    // SDL's own silent device: the effects load and muting stops them.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        AudioOutput audio(false);
        if (audio.deviceOpen()) {
            audio.setMuted(true);
            audio.play(GameSound::GameOver);
            EXPECT_EQ(audio.playing(), 0);
        }
    }
    // A variable that was not set is removed again, since an empty value is not the same as none.
    saved ? setenv("SDL_AUDIODRIVER", previous.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
}

} // namespace
