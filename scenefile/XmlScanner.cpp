/*
 * Cuts scene-file bytes into tokens, one per call to next, by moving pos_ towards end_ through a
 * small state machine. next dispatches on state_ and the scan methods change it: "<" leads from
 * content into a tag, a quote mark into a value and back, ">" back to content. Comments are passed
 * over within the content scan and give no token. The whole-value and whole-attribute calls are
 * shortcuts over the same pos_, text_ and line_, so a caller can mix them with next.
 */
#include "XmlScanner.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// A byte has at most one class, so the tests can compare with ==; the values are separate bits so
// that scanTag can test two classes with one mask. Class 0 is left for the rest, such as "<", "-"
// and bytes from 128 up.
enum CharClass : unsigned char {
    blankChar = 1,     // white space other than the line feed
    nameChar = 2,      // letters, digits, underscore
    tagSymbolChar = 4, // characters with a rule of their own in a tag, line feed included
};

constexpr auto charClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {' ', '\t', '\v', '\f', '\r'})
        classes[c] = blankChar;
    for (int c = 0; c < 256; ++c)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            classes[c] = nameChar;
    for (unsigned char c : {'\n', '?', '!', '=', '/', '"', '>'})
        classes[c] = tagSymbolChar;
    return classes;
}();

inline unsigned char charClass(char c)
{
    // char may be signed: without the cast, a byte such as 0xC3 could index below the table.
    return charClasses[static_cast<unsigned char>(c)];
}

bool isBlank(char c)
{
    return charClass(c) == blankChar;
}

bool isNameChar(char c)
{
    return charClass(c) == nameChar;
}

// The end of the run of name characters that starts at p, eight bytes at a
// time: each byte is tested on its own, with no carry between bytes.
const char* nameEnd(const char* p, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t low7 = ones * 0x7f;
        constexpr std::uint64_t high = ones * 0x80;
        // High bit of each byte v (below 128) set when lo < v < hi.
        auto between = [](std::uint64_t v, unsigned lo, unsigned hi) {
            // The first term reaches 128 only for v < hi, the second only for v > lo, and both
            // stay within a byte. For digits, lo is 47 and hi 58: "5" (53) gives 132 and 133, both
            // with the high bit set, while ":" (58) gives 127 in the first and fails.
            return (ones * (127 + hi) - v) & (v + ones * (127 - lo));
        };
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            std::uint64_t v = word & low7;
            std::uint64_t digit = between(v, '0' - 1, '9' + 1);
            // Setting bit 0x20 folds capitals onto small letters. Nothing else falls into the
            // range: "@" becomes 0x60 and "[" becomes 0x7b, just outside it.
            std::uint64_t letter = between(v | (ones * 0x20), 'a' - 1, 'z' + 1);
            std::uint64_t notUnderscore = v ^ (ones * '_');
            // A byte equal to "_" is zero after the xor, the one case where adding 0x7f leaves the
            // high bit clear.
            std::uint64_t underscore = ~(((notUnderscore & low7) + low7) | notUnderscore);
            // v lost the top bit, so 0xE1 passed for "a"; masking with ~word rejects such bytes
            // again. The lowest marked bit belongs to the earliest byte: bit 23 gives 23 / 8 = 2,
            // the third one.
            std::uint64_t other = ~((digit | letter | underscore) & ~word) & high;
            if (other)
                return p + std::countr_zero(other) / 8;
        }
    }
    while (p != end && isNameChar(*p))
        ++p;
    return p;
}

// The first double quote mark in [p, end), or null. Values are mostly short:
// eight bytes at a time beats a call to memchr.
const char* findQuote(const char* p, const char* end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101;
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // Quote marks become zero bytes. The borrow from one can also mark a "#" right after
            // it, which is 1 after the xor, but never a byte before the first quote mark.
            word ^= ones * '"';
            // The lowest marked byte is the first quote mark.
            std::uint64_t quotes = (word - ones) & ~word & (ones * 0x80);
            if (quotes)
                return p + std::countr_zero(quotes) / 8;
        }
    }
    for (; p != end; ++p)
        if (*p == '"')
            return p;
    return nullptr;
}

bool startsWith(const char* p, const char* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - p) >= prefix.size() && std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

} // namespace

XmlScanner::XmlScanner(std::string_view input, std::FILE* skipped)
    : pos_(input.data()), end_(input.data() + input.size()), skipped_(skipped)
{
}

void XmlScanner::copySkipped(const char* from, const char* to)
{
    if (!skipped_ || to <= from)
        return;
    unwritten_.append(from, to);
    if (unwritten_.size() >= 65536)
        flushSkipped();
}

void XmlScanner::flushSkipped()
{
    if (skipped_ && !unwritten_.empty())
        std::fwrite(unwritten_.data(), 1, unwritten_.size(), skipped_);
    unwritten_.clear();
}

XmlToken XmlScanner::next()
{
    for (;;) {
        switch (state_) {
        case State::Content:
            return scanContent();
        case State::Tag:
            return scanTag();
        case State::Value:
            return scanValue();
        case State::Section:
            return scanSection();
        // Reached only when the input ended inside a comment: skipComment left this state behind
        // and fails again at end_, so End is repeated.
        case State::Comment:
            if (!skipComment())
                return XmlToken::End;
            state_ = State::Content;
            break;
        }
    }
}

XmlToken XmlScanner::scanContent()
{
    while (pos_ != end_) {
        char c = *pos_;
        if (c == '\n') {
            ++line_;
            ++pos_;
            continue;
        }
        if (c == '<') {
            // The longer openers are tried before the lone "<", which would otherwise take their
            // first character and enter the tag state.
            if (startsWith(pos_, end_, "<!--")) {
                pos_ += 4;
                if (!skipComment())
                    return XmlToken::End;
                continue;
            }
            if (startsWith(pos_, end_, "<[CDATA[")) {
                pos_ += 8;
                state_ = State::Section;
                return XmlToken::SectionOpen;
            }
            ++pos_;
            state_ = State::Tag;
            return XmlToken::Lt;
        }
        // White space that runs up to a "<", a line feed or the end is as long
        // as the text match and loses to it; otherwise the text is longer.
        const char* p = pos_;
        // Blanks alone vanish without being copied as skipped. Blanks around text belong to it: "
        // ab <" gives "  ab ".
        while (p != end_ && isBlank(*p))
            ++p;
        if (p == end_ || *p == '<' || *p == '\n') {
            pos_ = p;
            continue;
        }
        while (p != end_ && *p != '<' && *p != '\n')
            ++p;
        text_ = std::string_view(pos_, static_cast<std::size_t>(p - pos_));
        pos_ = p;
        return XmlToken::Text;
    }
    return XmlToken::End;
}

XmlToken XmlScanner::scanTag()
{
    while (pos_ != end_) {
        char c = *pos_;
        unsigned char cls = charClass(c);
        if (cls == nameChar) {
            const char* p = nameEnd(pos_ + 1, end_);
            text_ = std::string_view(pos_, static_cast<std::size_t>(p - pos_));
            pos_ = p;
            return XmlToken::Name;
        }
        if (cls != tagSymbolChar) {
            const char* p = pos_ + 1;
            while (p != end_ && !(charClass(*p) & (nameChar | tagSymbolChar)))
                ++p;
            copySkipped(pos_, p);
            pos_ = p;
            continue;
        }
        ++pos_;
        switch (c) {
        case '\n':
            ++line_;
            continue;
        case '?':
            return XmlToken::Question;
        case '!':
            return XmlToken::Bang;
        case '=':
            return XmlToken::Equals;
        case '/':
            return XmlToken::Slash;
        case '"':
            state_ = State::Value;
            return XmlToken::Quote;
        default: // '>'
            state_ = State::Content;
            return XmlToken::Gt;
        }
    }
    return XmlToken::End;
}

bool XmlScanner::scanWholeValue()
{
    return state_ == State::Tag && takeWholeValue(pos_);
}

// Works on local pointers and changes pos_, text_ and the skipped output only once every check has
// passed, so that after a failure next scans the same characters without copying blanks twice.
bool XmlScanner::takeWholeValue(const char* p)
{
    const char* name = p;
    while (p != end_ && isBlank(*p))
        ++p;
    const char* equals = p;
    if (p == end_ || *p != '=')
        return false;
    ++p;
    while (p != end_ && isBlank(*p))
        ++p;
    const char* quote = p;
    if (p == end_ || *p != '"')
        return false;
    const char* value = p + 1;
    const char* close = findQuote(value, end_);
    if (!close)
        return false;
    // The tokens give no Text in these two cases, and a lone line feed must also raise line_,
    // which this method does not do.
    if (close == value || (close == value + 1 && *value == '\n'))
        return false;
    copySkipped(name, equals);
    copySkipped(equals + 1, quote);
    text_ = std::string_view(value, static_cast<std::size_t>(close - value));
    pos_ = close + 1;
    return true;
}

void XmlScanner::scanWholeAttributes(XmlStorage& storage)
{
    if (state_ != State::Tag)
        return;
    for (;;) {
        const char* p = pos_;
        for (;;) {
            const char* blanks = p;
            while (p != end_ && isBlank(*p))
                ++p;
            copySkipped(blanks, p);
            if (p == end_ || *p != '\n')
                break;
            ++line_;
            ++p;
        }
        // Commits the blanks and line feeds, already copied and counted. A later return leaves
        // pos_ at the start of the name for next to read: with a="1" b="" the first attribute is
        // stored and the scan stops at b.
        pos_ = p;
        if (p == end_ || !isNameChar(*p))
            return;
        const char* name = p;
        p = nameEnd(p + 1, end_);
        if (!takeWholeValue(p))
            return;
        storage.addAttribute({std::string_view(name, static_cast<std::size_t>(p - name)), text_});
    }
}

XmlToken XmlScanner::scanValue()
{
    while (pos_ != end_) {
        if (*pos_ == '"') {
            ++pos_;
            state_ = State::Tag;
            return XmlToken::Quote;
        }
        // A lone line feed ties with the value run and goes to the line-feed rule.
        if (*pos_ == '\n' && (pos_ + 1 == end_ || pos_[1] == '"')) {
            ++line_;
            ++pos_;
            continue;
        }
        const void* quote = std::memchr(pos_, '"', static_cast<std::size_t>(end_ - pos_));
        const char* p = quote ? static_cast<const char*>(quote) : end_;
        text_ = std::string_view(pos_, static_cast<std::size_t>(p - pos_));
        pos_ = p;
        return XmlToken::Text;
    }
    return XmlToken::End;
}

bool XmlScanner::skipComment()
{
    state_ = State::Comment;
    while (pos_ != end_) {
        char c = *pos_;
        if (c == '\n') {
            ++line_;
            ++pos_;
            continue;
        }
        if (c != '-') {
            while (pos_ != end_ && *pos_ != '-' && *pos_ != '\n')
                ++pos_;
            continue;
        }
        // The end of the input counts as a line feed here, so a final dash is copied like one that
        // ends a line.
        char next = pos_ + 1 != end_ ? pos_[1] : '\n';
        if (next != '-' && next != '\n') {
            // "-" and a run without dashes.
            ++pos_;
            while (pos_ != end_ && *pos_ != '-' && *pos_ != '\n')
                ++pos_;
            continue;
        }
        if (next == '-') {
            char third = pos_ + 2 < end_ ? pos_[2] : '\n';
            if (third == '>') {
                pos_ += 3;
                state_ = State::Content;
                return true;
            }
            // When a line feed or the end follows "--", control falls through to copy one dash,
            // and the next round copies the other.
            if (third != '\n') {
                // "--" not closing: it swallows the line up to a ">".
                pos_ += 2;
                // In "-- x -->" the second "--" is swallowed too, so the ">" is passed as an
                // ordinary character and the comment stays open.
                while (pos_ != end_ && *pos_ != '>' && *pos_ != '\n')
                    ++pos_;
                continue;
            }
        }
        // A dash right before a line feed or the end matches no rule.
        copySkipped(pos_, pos_ + 1);
        ++pos_;
    }
    return false;
}

XmlToken XmlScanner::scanSection()
{
    while (pos_ != end_) {
        char c = *pos_;
        if (c == '\n') {
            ++line_;
            ++pos_;
            continue;
        }
        const char* p = pos_;
        // Text stops before a "]" or a line feed, so two lines give two tokens and the line feed
        // appears in neither.
        if (c != ']') {
            while (p != end_ && *p != ']' && *p != '\n')
                ++p;
            text_ = std::string_view(pos_, static_cast<std::size_t>(p - pos_));
            pos_ = p;
            return XmlToken::SectionText;
        }
        // A "]" that does not begin the closer takes the characters after it along, and none are
        // copied as skipped: "a]b]]>" gives SectionText "a", then SectionClose.
        if (p + 1 != end_ && p[1] == ']') {
            if (p + 2 != end_ && p[2] == '>') {
                pos_ += 3;
                state_ = State::Content;
                return XmlToken::SectionClose;
            }
            // "]]" and everything up to a ">" or a line feed, skipped.
            p += 2;
            while (p != end_ && *p != '>' && *p != '\n')
                ++p;
        } else {
            ++p;
            while (p != end_ && *p != ']' && *p != '\n')
                ++p;
        }
        pos_ = p;
    }
    return XmlToken::End;
}
