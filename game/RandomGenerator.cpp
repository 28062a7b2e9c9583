/*
 * Steps the state modulo 2^32 and returns bits 16 to 30; state 1 draws 41 first.
 */
#include "RandomGenerator.h"

int RandomGenerator::next()
{
    state_ = state_ * 214013u + 2531011u;
    return int((state_ >> 16) & 0x7fffu);
}
