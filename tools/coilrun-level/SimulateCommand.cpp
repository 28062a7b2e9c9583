// coilrun-level simulate LEVEL [SCRIPT]: the game's rules run headless on a
// virtual clock driven by a script, for tests; simulate LEVEL --replay FILE
// plays a recorded game and checks that it ends as recorded.
#include "Commands.h"

#include "GameLevel.h"
#include "GameStateText.h"
#include "ReplayPlayer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Flushes after each state, since standard output is normally buffered in full when it is a pipe:
// a program that feeds commands one by one can read the answer before it sends the next.
void printState(const GameLevel& game)
{
    std::fputs(gameStateText(game, game.clockMs).c_str(), stdout);
    std::fflush(stdout);
}

std::string trim(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone has to leave here, as substr throws when it is given npos as its start.
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// No command comes near this; a longer line is a wrong file (a binary, /dev/zero).
constexpr std::size_t maxScriptLine = 4096;

// What readScriptLine found. Read also covers a last line that has no line feed; End means that
// nothing was left to hand over. After TooLong the rest of the line is still unread, so the caller
// has to stop rather than read on.
enum class ScriptLine { Read, End, TooLong, Failed };

// Reads the next line of the script, without its line feed. Failed is a read
// error, with errno telling why (a directory reads as one).
ScriptLine readScriptLine(std::FILE* script, std::string& line)
{
    line.clear();
    // An int, so that EOF stays distinct from the byte 0xff.
    int c;
    while ((c = std::getc(script)) != EOF) {
        if (c == '\n')
            return ScriptLine::Read;
        // Tested before the append: a line of exactly 4096 bytes passes, and one more byte that is
        // not a line feed fails. This bounds the memory used on input that never has a line feed.
        if (line.size() == maxScriptLine)
            return ScriptLine::TooLong;
        line += static_cast<char>(c);
    }
    if (std::ferror(script))
        return ScriptLine::Failed;
    // A script ending in "state" without a line feed still yields that command here; the call
    // after it returns End.
    return line.empty() ? ScriptLine::End : ScriptLine::Read;
}

// A whole non-negative number of milliseconds, or -1.
long parseMilliseconds(const std::string& text)
{
    // Digits only, because strtol would also accept "-5" or "+5", and would stop quietly at the x
    // of "5x".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number fail.
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    // Half of INT_MAX keeps the value within the int that runFrame is given, and makes the
    // subtraction in the caller's clock check harmless.
    if (errno != 0 || value > INT_MAX / 2)
        return -1;
    return value;
}

// Reports a bad script line and returns the usage status for the caller to pass on. Standard
// output is flushed first, so that the states printed so far come before the message when both
// streams go to the same place.
int failScript(int lineNumber, const char* problem)
{
    std::fflush(stdout);
    std::fprintf(stderr, "line %d: %s\n", lineNumber, problem);
    return 2;
}

// Runs the script against the level; returns the exit status.
int simulate(const std::string& levelPath, std::FILE* script, const std::string& scriptName)
{
    GameLevel game(false);
    // Standard output carries the state lines only.
    game.warnings = stderr;
    game.skippedText = nullptr;
    // The level is loaded before a line of the script is read, so the commands below always start
    // from a loaded level.
    if (!game.loadLevel(levelPath)) {
        game.reportLoadFailure(levelPath);
        return finishOutput(1);
    }

    // The line-up is kept here between commands because setPlayers takes all of it at once, while
    // each command changes only its own part.
    int peopleCount = 1;
    int computerCount = 0;
    ComputerSkill computerSkill = ComputerSkill::Normal;
    std::string raw;
    int lineNumber = 0;
    for (;;) {
        ScriptLine read = readScriptLine(script, raw);
        if (read == ScriptLine::End)
            break;
        if (read == ScriptLine::Failed) {
            // Fetched before the flush, which may change errno.
            const char* reason = std::strerror(errno);
            std::fflush(stdout);
            std::fprintf(stderr, "coilrun-level: cannot read script '%s': %s\n", scriptName.c_str(), reason);
            return 2;
        }
        // Counted before the line is judged, and for blank lines and comments too, so that the
        // number in a message matches the one an editor shows.
        ++lineNumber;
        if (read == ScriptLine::TooLong)
            return failScript(lineNumber, "line too long");
        // Trimming also drops the carriage return of a script with CRLF line ends, which would
        // otherwise become part of the last word.
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string command;
        words >> command;
        // The trimmed line begins with the command itself, so cutting its length leaves the
        // arguments. Blanks inside them survive: "load my level.xml" gives "my level.xml".
        std::string rest = trim(line.substr(command.size()));
        if (command == "new" && rest.empty()) {
            game.newGame();
        } else if (command == "space" && rest.empty()) {
            game.input(GameInput::Start);
        } else if (command == "left" && rest.empty()) {
            game.input(GameInput::TurnLeft);
        } else if (command == "right" && rest.empty()) {
            game.input(GameInput::TurnRight);
        } else if (command == "players" || command == "computers") {
            std::istringstream args(rest);
            long count = -1;
            std::string skillWord, extra;
            args >> count;
            const bool people = command == "players";
            // The stream has to be tested as well as the range: a failed read of a word such as
            // "x" stores 0, which is a valid number of computers.
            if (!args || count < (people ? 1 : 0) || count > (people ? maxPeople : maxComputers))
                return failScript(lineNumber, people ? "players needs a number of people from 1 to 4"
                                                     : "computers needs a number from 0 to 5 and a skill");
            if (!people)
                args >> skillWord;
            args >> extra;
            // The players command has no skill word; a filled optional lets one check below serve
            // both commands.
            const auto skill = people ? std::optional(ComputerSkill::Normal) : computerSkillNamed(skillWord);
            if (!skill || !extra.empty())
                return failScript(lineNumber, people ? "players needs a number of people from 1 to 4"
                                                     : "computers needs a skill: easy, normal or hard");
            if (people)
                peopleCount = int(count);
            else {
                computerCount = int(count);
                computerSkill = *skill;
            }
            // After "players 2" and "computers 3 hard" this passes 2 people and 3 hard computers;
            // a later "players 1" keeps the three.
            game.setPlayers(peopleCount, computerCount, computerSkill);
        } else if (command == "player") {
            std::istringstream args(rest);
            long number = 0;
            std::string way, extra;
            args >> number >> way >> extra;
            // In "1 left" reading the second word reaches the end of the text and sets eof, while
            // "x left" stops at the x and leaves it unset. The number is held against the last
            // players command, so "player 2 left" is refused until "players 2" has run.
            if (!args.eof() || number < 1 || number > peopleCount || (way != "left" && way != "right") ||
                !extra.empty())
                return failScript(lineNumber, "player needs a person's number and left or right");
            game.input(turnKeyOf(int(number), way == "left"));
        } else if (command == "state" && rest.empty()) {
            printState(game);
        } else if (command == "frame" || command == "wait") {
            long ms = parseMilliseconds(rest);
            if (ms < 0)
                return failScript(lineNumber, (command + " needs a whole number of milliseconds from 0").c_str());
            // Subtracting keeps the test itself from overflowing, as clockMs + ms could. With
            // 32-bit ints and the clock at 2000000000, 147483647 is the longest step that passes.
            if (game.clockMs > INT_MAX - ms)
                return failScript(lineNumber, (command + " would take the clock past " + std::to_string(INT_MAX) +
                                               " milliseconds").c_str());
            // A wait is a frame behind the menu: the clock moves, the rules and the player's limits do not.
            game.runFrame(int(ms), command == "frame");
        } else if (command == "load" && !rest.empty()) {
            if (!game.loadLevel(rest)) {
                // A level that does not load gives status 1, the one for bad input, where a
                // malformed script line gives 2.
                game.reportLoadFailure(rest);
                return finishOutput(1);
            }
        } else {
            return failScript(lineNumber, "unknown command");
        }
    }
    // Printed at the end of each script that runs through, so even an empty one shows the state
    // just after loading.
    printState(game);
    return finishOutput(0);
}

// Plays the recorded game on the level; 1 when it cannot be played on it or
// does not end with the recorded score and lives.
int simulateReplay(const std::string& levelPath, const std::string& replayPath)
{
    Replay replay;
    std::string error;
    // A replay that cannot be read ends with 2; one that reads well but cannot be started on this
    // level ends with 1 below.
    if (!Replay::read(replayPath, replay, error)) {
        std::fprintf(stderr, "coilrun-level: cannot use the replay '%s': %s\n", replayPath.c_str(), error.c_str());
        return 2;
    }
    GameLevel game(false);
    game.warnings = stderr;
    game.skippedText = nullptr;
    if (!game.loadLevel(levelPath)) {
        game.reportLoadFailure(levelPath);
        return finishOutput(1);
    }
    // The player takes the recording over, so the recorded score and lives are asked of it from
    // here on and not of the moved-from replay.
    ReplayPlayer player(std::move(replay));
    if (!player.start(game, error)) {
        std::fprintf(stderr, "coilrun-level: cannot play the replay '%s': %s\n", replayPath.c_str(), error.c_str());
        return 1;
    }
    player.playToEnd();
    // Comes before the verdict, so that the state reached is shown for a game that went
    // differently too.
    printState(game);
    if (!player.reproduced()) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "coilrun-level: the replay '%s' does not reproduce its recorded game: recorded score %d and "
                     "%d lives, played score %d and %d lives\n",
                     replayPath.c_str(), player.replay().score, player.replay().lives, game.players.front().score,
                     game.players.front().lives);
        return finishOutput(1);
    }
    return finishOutput(0);
}

} // namespace

int runSimulate(const std::vector<std::string>& args)
{
    if (args.size() == 3 && args[1] == "--replay")
        return simulateReplay(args[0], args[2]);
    // A lone --replay in second place is refused here, or it would be opened as a script of that
    // name.
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] == "--replay")) {
        std::fputs("usage: coilrun-level simulate LEVEL [SCRIPT]\n"
                   "       coilrun-level simulate LEVEL --replay FILE\n",
                   stderr);
        return 2;
    }
    std::FILE* script = stdin;
    std::string scriptName = "standard input";
    if (args.size() == 2) {
        scriptName = args[1];
        script = std::fopen(scriptName.c_str(), "r");
        if (!script) {
            std::fprintf(stderr, "coilrun-level: cannot open script '%s'\n", scriptName.c_str());
            return 2;
        }
    }
    int status = simulate(args[0], script, scriptName);
    // Only a script opened here is closed; standard input belongs to the process.
    if (script != stdin)
        std::fclose(script);
    return status;
}
