#include "RandomGenerator.h"

int RandomGenerator::next()
{
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7fffu);
}

RandomGenerator& RandomGenerator::process()
{
    static RandomGenerator generator;
    return generator;
}
