#include "Player.h"

#include "SnakeNode.h"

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
