/*
 * Builds the text in one string: a line of counters, a line for each snake, then a line for each
 * item. Numbers go through appendf with fixed formats, so the fields keep their order and
 * precision. The counters on the first line are those of the first player, so the game needs at
 * least one.
 */
#include "GameStateText.h"

#include "GameLevel.h"
#include "Item.h"
#include "Snake.h"

#include <cstdarg>
#include <cstdio>

namespace {

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// vsnprintf returns the length the whole text would have had, not what it wrote: a text of 2000
// characters is cut to the 1023 that fit before the terminator. A negative result, an error, adds
// nothing.
void appendf(std::string& out, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0)
        out.append(line, std::size_t(length) < sizeof line ? std::size_t(length) : sizeof line - 1);
}

} // namespace

std::string gameStateText(const GameLevel& game, int clockMs)
{
    std::string out;
    const Player& player = game.players.front();
    appendf(out, "time=%d started=%d paused=%d score=%d lives=%d nogrowth=%.3f message=\"", clockMs,
            game.started ? 1 : 0, game.paused ? 1 : 0, player.score, player.lives, double(player.noGrowthTime));
    // Appended directly rather than through appendf, so a long message is not cut to the line
    // buffer.
    out += game.message + "\"\n";
    for (std::size_t i = 0; i < game.players.size(); ++i) {
        const Player& each = game.players[i];
        const Snake* s = each.snake();
        // A player without a snake gets no line, so with several players the number after player=
        // tells whose line it is, not its position.
        if (!s)
            continue;
        const char* turning = s->turningLeft ? "left" : s->turningRight ? "right" : "none";
        Vec3 tail = s->tailPosition();
        appendf(out,
                "snake x=%.3f y=%.3f z=%.3f heading=%.3f length=%.3f velocity=%.3f segments=%d turning=%s "
                "tail_x=%.3f tail_z=%.3f tail_angle=%.3f",
                double(s->position.x), double(s->position.y), double(s->position.z), double(s->heading),
                double(s->length), double(s->velocity), int(s->segments.size()), turning, double(tail.x),
                double(tail.z), double(s->tailAngle()));
        if (!game.solo())
            appendf(out, " player=%zu score=%d lives=%d", i + 1, each.score, each.lives);
        out += '\n';
    }
    for (const Item* item : game.items())
        appendf(out, "item type=%d x=%.3f z=%.3f visible=%d\n", item->ItemTypeID, double(item->x), double(item->z),
                item->visible ? 1 : 0);
    return out;
}
