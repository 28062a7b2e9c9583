/*
 * Gives each player index a colour and keeps a player's counters: startGame resets them and
 * countDown runs the no-growth timer down.
 */
#include "Player.h"

#include "SnakeNode.h"

#include <iterator>

PlayerColour playerColour(std::size_t index)
{
    static constexpr PlayerColour colours[] = {{1, 1, 1},          {1, 0.45f, 0.35f},  {0.45f, 0.7f, 1},
                                               {0.5f, 1, 0.45f},    {1, 0.9f, 0.3f},    {0.9f, 0.5f, 1},
                                               {1, 0.65f, 0.2f},    {0.4f, 1, 1},       {0.75f, 0.75f, 0.75f}};
    // Nine colours, then round again: index 9 gets the white of index 0.
    return colours[index % std::size(colours)];
}

Snake* Player::snake() const
{
    return snakeNode ? &snakeNode->snake : nullptr;
}

void Player::startGame()
{
    score = 0;
    lives = 5;
    eaten = 0;
    noGrowthTime = 0;
}

void Player::countDown(float seconds)
{
    noGrowthTime -= seconds;
    if (noGrowthTime < 0)
        noGrowthTime = 0;
}
