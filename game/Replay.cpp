/*
 * Records a game as runs of equal frames, key presses and results, and turns that record into a
 * line-based text and back. text writes the lines in the order Parser expects them: header,
 * players, items, frames, keys, other snakes, result, end. Parser checks each value as it reads it
 * and keeps running totals, so a text that asks for too much is refused early. A game for one
 * person alone is written in the older format version, without players and snake lines. read and
 * write only add the file access around parse and text.
 */
#include "Replay.h"

#include "AtomicFile.h"
#include "FrameSteps.h"
#include "RegularFile.h"

#include <charconv>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs of frames, not single frames, on one line. The parser appends the runs of each frames line
// to the same list, so where the lines break has no meaning.
constexpr std::size_t framesPerLine = 32;

// The words the first version wrote, kept: every recorded game still reads.
const char* const keyNames[] = {"space", "left", "right", "left 2", "right 2", "left 3", "right 3", "left 4", "right 4"};
// Goes with keyNames index by index: the parser finds a name there and takes the input here, and
// keyName does the reverse. A new key needs an entry at the same place in both.
constexpr GameInput keyInputs[] = {GameInput::Start,      GameInput::TurnLeft,   GameInput::TurnRight,
                                   GameInput::TurnLeft2,  GameInput::TurnRight2, GameInput::TurnLeft3,
                                   GameInput::TurnRight3, GameInput::TurnLeft4,  GameInput::TurnRight4};
// The names before this index belong to person 1; from here on they come in left and right pairs,
// one pair for each further person.
constexpr int soloKeys = 3;
// Indexed by the value of Replay::Ending, by endingName and by the parser's cast, so the order
// here must be that of the enumeration.
const char* const endingNames[] = {"over", "quit", "new-game", "level-change", "closed"};

std::string floatText(float value)
{
    // The reader takes no number below the smallest normal float (it cannot
    // tell one from a number too small to hold): none of the game's times or
    // places comes near it.
    if (std::fpclassify(value) == FP_SUBNORMAL)
        value = 0;
    // The longest text nine digits can give, such as "-1.23456789e-38", has 15 characters.
    char text[32];
    // Nine significant digits bring a float back bit for bit.
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

// The words of a line, split at single spaces; empty words (two spaces) stay, so that they are refused.
std::vector<std::string_view> words(std::string_view line)
{
    // There is at least one word even for an empty line, so callers may look at the first without
    // checking. "item  1" gives "item", "" and "1". The words are views into the line and last
    // only as long as its text.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t space = line.find(' ', start);
        out.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos)
            return out;
        start = space + 1;
    }
}

template <typename Int>
bool wholeNumber(std::string_view text, Int low, Int high, Int& value)
{
    // 20 characters hold the longest 64-bit number, sign included.
    if (text.empty() || text.size() > 20)
        return false;
    Int read{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
    // refused rather than read as 12. value keeps its old content on failure.
    if (error != std::errc() || end != text.data() + text.size() || read < low || read > high)
        return false;
    value = read;
    return true;
}

bool finiteFloat(std::string_view text, float limit, float& value)
{
    if (text.empty() || text.size() > 40)
        return false;
    float read = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // from_chars also reads "inf" and "nan", which isfinite refuses.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(read) || std::fabs(read) > limit)
        return false;
    value = read;
    return true;
}

// A "name=value" word with a whole number in range.
bool namedNumber(std::string_view word, std::string_view name, int low, int high, int& value)
{
    // The length test makes sure that a character follows the '=', and that word[name.size()]
    // exists: for "score=30" it is word[5], and the number starts at 6.
    if (word.size() <= name.size() + 1 || word.substr(0, name.size()) != name || word[name.size()] != '=')
        return false;
    return wholeNumber(word.substr(name.size() + 1), low, high, value);
}

template <std::size_t N>
int nameIndex(const char* const (&names)[N], std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i])
            return int(i);
    return -1;
}

// Reads one text once, from front to back. Every value goes into out_ as soon as it is accepted,
// so after a failure out_ holds what was read up to the bad line.
class Parser {
public:
    Parser(std::string_view text, Replay& out) : text_(text), out_(out) {}

    bool run(std::string& error)
    {
        // Items, frames, keys and other snakes are appended below, so whatever the caller's object
        // held has to go first.
        out_ = Replay{};
        std::string_view line;
        if (!next(line) || line.substr(0, std::string_view(Replay::formatName).size() + 1) !=
                               std::string(Replay::formatName) + " ")
            return fail(error, "not a replay file (the first line does not name the format)");
        int version = 0;
        if (!wholeNumber(line.substr(std::string_view(Replay::formatName).size() + 1), 0, INT_MAX, version))
            return fail(error, "the format's version is not a number");
        if (version != Replay::formatVersion && version != Replay::soloFormatVersion)
            return fail(error, "a replay of format version " + std::to_string(version) +
                                   ", this game reads versions 1 and " + std::to_string(Replay::formatVersion));
        // Set before the rest is read: it decides whether a players line must follow the header,
        // whether snake lines are known and whether a key may carry a person's number.
        version_ = version;
        if (!header(line, error))
            return false;
        if (version_ >= 2 && !players(error))
            return false;
        // The sections only move forward. Items end at the first frames line and frames at the
        // first key or snake line, since a key's frame number is checked against the total of
        // frames, which must be final by then.
        enum Section { Items, Frames, Keys } section = Items;
        for (;;) {
            if (!next(line))
                return fail(error, "the file ends before its result line (cut short?)");
            // A blank line gives one empty word, which matches no name and ends as an unexpected
            // line.
            std::vector<std::string_view> w = words(line);
            if (w[0] == "item" && section == Items) {
                if (!item(w, error))
                    return false;
            } else if (w[0] == "frames" && section <= Frames) {
                section = Frames;
                if (!frames(w, error))
                    return false;
            } else if (w[0] == "key") {
                section = Keys;
                if (!key(w, error))
                    return false;
            } else if (w[0] == "snake" && version_ >= 2) {
                section = Keys;
                if (!snake(w, error))
                    return false;
            } else if (w[0] == "result") {
                if (!result(w, error))
                    return false;
                // Snake 1 has its score in the result line itself, so 2 people and 1 computer need
                // two snake lines before it.
                if (out_.others.size() + 1 != std::size_t(out_.people + out_.computers))
                    return fail(error, "a result for each of the " + std::to_string(out_.people + out_.computers) +
                                           " snakes, no more, no fewer");
                break;
            } else {
                return fail(error, "unexpected line '" + std::string(line.substr(0, 40)) + "'");
            }
        }
        // A result line alone does not show that the text is whole; the end line does. Only empty
        // lines may follow it.
        if (!next(line) || line != "end")
            return fail(error, "no end line after the result (cut short?)");
        while (next(line))
            if (!line.empty())
                return fail(error, "text after the end line");
        return true;
    }

private:
    bool next(std::string_view& line)
    {
        // After a last line without a newline position_ is one past the size, hence >= and not ==.
        if (position_ >= text_.size())
            return false;
        std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos)
            end = text_.size();
        line = text_.substr(position_, end - position_);
        position_ = end + 1;
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only noted here; headerLine and frames refuse a line that is too long.
        tooLong_ = line.size() > Replay::maxLine;
        return true;
    }

    // Returns false in every case, so that a caller can report and leave in one statement. The
    // line named is the one next gave last.
    bool fail(std::string& error, const std::string& what) const
    {
        error = lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " + what : what;
        return false;
    }

    // "NAME rest" for a header line of that name; rest is the value.
    bool headerLine(const char* name, std::string_view& value, std::string& error)
    {
        std::string_view line;
        if (!next(line))
            return fail(error, std::string("the file ends before its '") + name + "' line (cut short?)");
        const std::string prefix = std::string(name) + " ";
        if (tooLong_ || line.substr(0, prefix.size()) != prefix || line.size() == prefix.size())
            return fail(error, std::string("expected the '") + name + "' line");
        value = line.substr(prefix.size());
        return true;
    }

    bool header(std::string_view&, std::string& error)
    {
        std::string_view value;
        if (!headerLine("level", value, error))
            return false;
        // A zero byte would end the path early wherever it is used as a C string, and so name a
        // different file.
        if (value.find('\0') != std::string_view::npos)
            return fail(error, "the level path holds a zero byte");
        out_.levelPath = value;
        if (!headerLine("level-hash", value, error))
            return false;
        std::uint64_t hash = 0;
        auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), hash, 16);
        // Fewer digits are refused even when the value would be the same: 255 has to be written as
        // 00000000000000ff.
        if (value.size() != 16 || problem != std::errc() || end != value.data() + value.size())
            return fail(error, "the level hash is not 16 hexadecimal digits");
        out_.levelHash = hash;
        if (!headerLine("seed", value, error))
            return false;
        if (!wholeNumber(value, std::uint32_t(0), UINT32_MAX, out_.seed))
            return fail(error, "the seed is not a number from 0 to " + std::to_string(UINT32_MAX));
        if (!headerLine("clock", value, error))
            return false;
        if (!wholeNumber(value, 0, INT_MAX, out_.startClockMs))
            return fail(error, "the clock is not a number of milliseconds from 0 to " + std::to_string(INT_MAX));
        return true;
    }

    bool item(const std::vector<std::string_view>& w, std::string& error)
    {
        // Tested before the item is added, so the list never grows past maxItems.
        if (out_.items.size() == Replay::maxItems)
            return fail(error, "more than " + std::to_string(Replay::maxItems) + " items");
        Replay::ItemState state;
        int visible = 0;
        // The count of words comes first, as the later tests index up to w[6]. "item 1 0 -2.5 1 0
        // 0" is a visible item at (1, 0, -2.5) with both times 0.
        if (w.size() != 7 || !finiteFloat(w[1], Replay::maxCoordinate, state.x) ||
            !finiteFloat(w[2], Replay::maxCoordinate, state.y) || !finiteFloat(w[3], Replay::maxCoordinate, state.z) ||
            !wholeNumber(w[4], 0, 1, visible) || !finiteFloat(w[5], Replay::maxItemTime, state.shownAt) ||
            !finiteFloat(w[6], Replay::maxItemTime, state.hiddenAt))
            return fail(error, "an item needs X Y Z, 0 or 1 and two times, finite and in range");
        state.visible = visible == 1;
        out_.items.push_back(state);
        return true;
    }

    bool frames(const std::vector<std::string_view>& w, std::string& error)
    {
        if (tooLong_)
            return fail(error, "line too long");
        if (w.size() < 2)
            return fail(error, "a frames line without frames");
        // Each word is one run: an optional m for a frame that did not advance the game, the
        // milliseconds, and an optional repeat count. "m16*3" is three such frames of 16 ms: it
        // adds 3 to the frames and 48 to the duration, but no steps.
        for (std::size_t i = 1; i < w.size(); ++i) {
            std::string_view token = w[i];
            bool advanced = true;
            if (!token.empty() && token[0] == 'm') {
                advanced = false;
                token.remove_prefix(1);
            }
            long long count = 1;
            std::size_t star = token.find('*');
            if (star != std::string_view::npos) {
                if (!wholeNumber(token.substr(star + 1), 1LL, Replay::maxFrames, count))
                    return fail(error, "a repeat count from 1 to " + std::to_string(Replay::maxFrames) + " after '*'");
                token = token.substr(0, star);
            }
            int ms = 0;
            if (!wholeNumber(token, 0, INT_MAX, ms))
                return fail(error, "a frame is a number of milliseconds from 0 to " + std::to_string(INT_MAX));
            // The totals are checked after every run and not at the end of the line, so the first
            // run that goes too far stops the reading.
            frameCount_ += count;
            if (frameCount_ > Replay::maxFrames)
                return fail(error, "more than " + std::to_string(Replay::maxFrames) + " frames");
            duration_ += count * ms;
            // The sum is made in long long, so it can pass INT_MAX and be caught; the clock itself
            // has to fit an int up to the last frame.
            if (out_.startClockMs + duration_ > INT_MAX)
                return fail(error, "the frames run the clock past " + std::to_string(INT_MAX) + " milliseconds");
            // The frame time is split once for the whole run and the number of steps multiplied,
            // so a large repeat count costs no more than a count of 1.
            if (advanced)
                steps_ += count * static_cast<long long>(FrameSteps::split(ms).size());
            if (steps_ > Replay::maxSteps)
                return fail(error, "the frames make more than " + std::to_string(Replay::maxSteps) + " steps");
            out_.frames.push_back({ms, advanced, count});
        }
        return true;
    }

    bool players(std::string& error)
    {
        std::string_view line;
        if (!next(line))
            return fail(error, "the file ends before its 'players' line (cut short?)");
        std::vector<std::string_view> w = words(line);
        // Without exactly five words skill stays empty, and the test below stops at it before
        // touching w[1] to w[3].
        const auto skill = w.size() == 5 ? computerSkillNamed(w[4]) : std::nullopt;
        if (!skill || w[0] != "players" || w[2] != "computers" || !wholeNumber(w[1], 1, maxPeople, out_.people) ||
            !wholeNumber(w[3], 0, maxComputers, out_.computers))
            return fail(error, "expected 'players N computers N SKILL' (1 to 4 people, 0 to 5 computer snakes, "
                               "easy, normal or hard)");
        out_.skill = *skill;
        return true;
    }
    bool snake(const std::vector<std::string_view>& w, std::string& error)
    {
        Replay::SnakeResult result;
        int number = 0;
        // The first snake line is number 2, because the result line stands for snake 1. The number
        // must equal the expected one, so a gap, a repeat or another order is refused.
        const int expected = int(out_.others.size()) + 2;
        if (w.size() != 4 || !wholeNumber(w[1], expected, expected, number) ||
            number > out_.people + out_.computers || !namedNumber(w[2], "score", 0, INT_MAX, result.score) ||
            !namedNumber(w[3], "lives", -1, INT_MAX, result.lives))
            return fail(error, "snake " + std::to_string(expected) + " needs score=N (from 0) and lives=N (from -1)");
        out_.others.push_back(result);
        return true;
    }
    bool key(const std::vector<std::string_view>& w, std::string& error)
    {
        Replay::KeyPress press;
        int name = -1;
        // A name with a person's number arrives as two words, "left" and "2", and is joined again
        // to be looked up. In version 1 four words leave name at -1, which is refused below.
        if (w.size() == 3)
            name = nameIndex(keyNames, w[2]);
        else if (w.size() == 4 && version_ >= 2)
            name = nameIndex(keyNames, std::string(w[2]) + " " + std::string(w[3]));
        // "left 2" is index 3 and "right 2" index 4; (3 - 1) / 2 + 1 and (4 - 1) / 2 + 1 both give
        // person 2. The last index, 8, gives person 4.
        int person = 1;
        if (name >= soloKeys)
            person = (name - 1) / 2 + 1;
        // Frame 0 is a key pressed before the first frame, and frameCount_ one pressed after the
        // last.
        if (name < 0 || person > out_.people || !wholeNumber(w[1], 0LL, frameCount_, press.frame))
            return fail(error, "a key needs the frame it came after (0 to " + std::to_string(frameCount_) +
                                   ") and space, left or right" +
                                   (version_ >= 2 ? " (and the number of a person who plays)" : ""));
        // Equal frame numbers are allowed: several keys may fall between the same two frames, and
        // they keep the order of their lines.
        if (!out_.keys.empty() && press.frame < out_.keys.back().frame)
            return fail(error, "keys out of order");
        press.key = keyInputs[name];
        out_.keys.push_back(press);
        return true;
    }

    bool result(const std::vector<std::string_view>& w, std::string& error)
    {
        // Each normal item is worth ten points; lives start at 5 and grow by one a special item.
        if (w.size() != 4 || !namedNumber(w[1], "score", 0, INT_MAX, out_.score) ||
            !namedNumber(w[2], "lives", -1, INT_MAX, out_.lives) || w[3].substr(0, 6) != "ended=" ||
            nameIndex(endingNames, w[3].substr(6)) < 0)
            return fail(error, "the result needs score=N (from 0), lives=N (from -1) and ended=over, quit, "
                               "new-game, level-change or closed");
        // The name was found in the test above, so the index is not -1 here.
        out_.ending = Replay::Ending(nameIndex(endingNames, w[3].substr(6)));
        return true;
    }

    // A view, not a copy: the caller's text has to live until run returns.
    std::string_view text_;
    Replay& out_;
    int version_ = 1;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    bool tooLong_ = false;
    // Totals over the runs read so far, milliseconds in duration_; steps_ leaves out the frames
    // that did not advance the game.
    long long frameCount_ = 0;
    long long duration_ = 0;
    long long steps_ = 0;
};

} // namespace

void Replay::addFrame(int ms, bool advanced)
{
    // Only the last run can grow, so the order of frames is kept: 16, 16, 16 and then a 16 that
    // did not advance become a run of 3 and a run of 1.
    if (!frames.empty() && frames.back().ms == ms && frames.back().advanced == advanced)
        ++frames.back().count;
    else
        frames.push_back({ms, advanced, 1});
}

long long Replay::frameCount() const
{
    long long total = 0;
    for (const FrameRun& run : frames)
        total += run.count;
    return total;
}

long long Replay::durationMs() const
{
    // Frames that did not advance the game count too, as they do in the parser's check of the
    // clock: 16 ms three times and 20 ms once make 68.
    long long total = 0;
    for (const FrameRun& run : frames)
        total += run.count * run.ms;
    return total;
}

const char* Replay::keyName(GameInput key)
{
    for (std::size_t i = 0; i < std::size(keyInputs); ++i)
        if (keyInputs[i] == key)
            return keyNames[i];
    // An input that no recorded key stands for has no name.
    return nullptr;
}

const char* Replay::endingName(Ending ending)
{
    return endingNames[int(ending)];
}

std::string Replay::text() const
{
    std::string out =
        std::string(formatName) + " " + std::to_string(solo() ? soloFormatVersion : formatVersion) + "\n";
    out += "level " + levelPath + "\n";
    char hash[24];
    // Padded with zeros to the 16 digits that header insists on.
    std::snprintf(hash, sizeof hash, "%016" PRIx64, levelHash);
    out += std::string("level-hash ") + hash + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    out += "clock " + std::to_string(startClockMs) + "\n";
    if (!solo())
        out += "players " + std::to_string(people) + " computers " + std::to_string(computers) + " " +
               computerSkillName(skill) + "\n";
    for (const ItemState& item : items)
        out += "item " + floatText(item.x) + " " + floatText(item.y) + " " + floatText(item.z) + " " +
               (item.visible ? "1 " : "0 ") + floatText(item.shownAt) + " " + floatText(item.hiddenAt) + "\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // 33 runs make one line of 32 and one of 1; the last run closes its line even when that is
        // not full, and no runs write no line at all.
        out += i % framesPerLine == 0 ? "frames " : " ";
        const FrameRun& run = frames[i];
        out += (run.advanced ? "" : "m") + std::to_string(run.ms);
        if (run.count > 1)
            out += "*" + std::to_string(run.count);
        if (i % framesPerLine == framesPerLine - 1 || i + 1 == frames.size())
            out += "\n";
    }
    // Each press needs a name, so keys may hold only inputs listed in keyInputs.
    for (const KeyPress& press : keys)
        out += "key " + std::to_string(press.frame) + " " + keyName(press.key) + "\n";
    // others[0] is snake 2, the number the parser expects on the first snake line.
    if (!solo())
        for (std::size_t i = 0; i < others.size(); ++i)
            out += "snake " + std::to_string(i + 2) + " score=" + std::to_string(others[i].score) +
                   " lives=" + std::to_string(others[i].lives) + "\n";
    out += "result score=" + std::to_string(score) + " lives=" + std::to_string(lives) + " ended=" +
           endingName(ending) + "\nend\n";
    return out;
}

bool Replay::parse(std::string_view text, Replay& out, std::string& error)
{
    return Parser(text, out).run(error);
}

bool Replay::read(const std::string& path, Replay& out, std::string& error)
{
    std::string bytes;
    // When the file cannot be read out keeps its old content; a text that parse refuses has
    // already replaced it.
    if (!readRegularFile(path, maxFileSize, bytes, error))
        return false;
    return parse(bytes, out, error);
}

bool Replay::write(const std::string& path, std::string& error) const
{
    // The whole text is built in memory before the file is touched.
    return writeFileAtomically(path, text(), error);
}
