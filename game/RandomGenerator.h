#pragma once

#include <cstdint>

// The game's linear congruential generator, with the constants of the classic C
// run-time rand(): a generator starts at state 1, so every game played from
// the program's start draws the same sequence. Each game owns one.
class RandomGenerator {
public:
    // The next number, 0..maxValue.
    int next();
    static constexpr int maxValue = 32767;

    // The generator's whole state: a recorded game starts from the state it began with.
    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state; }

private:
    std::uint32_t state_ = 1;
};
