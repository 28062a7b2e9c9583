#pragma once

#include <cstdint>

// The game's linear congruential generator, with the constants of the classic C
// run-time rand(): every run of the program draws the same sequence.
class RandomGenerator {
public:
    // The next number, 0..maxValue.
    int next();
    static constexpr int maxValue = 32767;

    // The one generator of the process: state 1 at start, never reseeded.
    static RandomGenerator& process();

    // The generator's whole state: a recorded game starts from the state it began with.
    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state; }

private:
    std::uint32_t state_ = 1;
};
