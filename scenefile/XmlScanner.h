#pragma once

#include "XmlStorage.h"

#include <cstdio>
#include <string>
#include <string_view>

enum class XmlToken {
    End,
    Lt,
    Gt,
    Slash,
    Question,
    Bang,
    Equals,
    Quote,
    Name,
    Text,
    SectionOpen,
    SectionText,
    SectionClose,
};

// Cuts scene-file bytes into tokens. Five lexical states (content, tag, value,
// comment, section); in each, the longest match wins and equal lengths go to
// the rule listed first. Nothing is a lexical error: characters no rule covers
// are copied to the skipped-output stream and dropped. Line feeds are counted
// only where they are matched on their own, never inside a token.
class XmlScanner {
public:
    // Scans input, which must outlive the scanner; skipped characters go to
    // skipped (null: discarded), gathered into blocks and written at the
    // latest when the scanner is destroyed.
    XmlScanner(std::string_view input, std::FILE* skipped);
    ~XmlScanner() { flushSkipped(); }
    XmlScanner(const XmlScanner&) = delete;
    XmlScanner& operator=(const XmlScanner&) = delete;
    // Writes the skipped characters gathered so far (before another message
    // goes to a stream they may share).
    void flushSkipped();

    // The next token, or End once the input is used up (and on every later call).
    XmlToken next();
    // Right after a name in a tag, the common case of a whole value: blanks, "=",
    // blanks, the quote mark, a non-empty value that is not a lone line feed, and
    // the closing quote mark. Takes all of it (copying the blanks as skipped) and
    // returns true with the value in text(), exactly as the five tokens would;
    // otherwise consumes nothing and returns false.
    bool scanWholeValue();
    // In a tag, the common case of a whole attribute list: blanks and line
    // feeds, then names each followed by a whole value as above, added to
    // storage. Takes everything up to the first thing that is not such an
    // attribute (a bare name, an empty value, "/", ">", ...) and leaves that to
    // next(), with the same lines counted and the same characters copied as
    // the tokens would give.
    void scanWholeAttributes(XmlStorage& storage);
    // The characters of the last Name, Text or SectionText token; a view into the input.
    std::string_view text() const { return text_; }
    // The line counter: 1 plus the line feeds counted so far.
    int line() const { return line_; }

private:
    enum class State { Content, Tag, Value, Comment, Section };

    XmlToken scanContent();
    XmlToken scanTag();
    XmlToken scanValue();
    XmlToken scanSection();
    // Skips a comment body; returns whether its closer was found before the end.
    bool skipComment();
    // scanWholeValue from p, the end of the name just read.
    bool takeWholeValue(const char* p);
    void copySkipped(const char* from, const char* to);

    const char* pos_;
    const char* end_;
    std::FILE* skipped_;
    // Skipped characters not yet written: a level skips a few blanks in every
    // tag, and a write each to an unbuffered stream costs seconds per level.
    std::string unwritten_;
    std::string_view text_;
    State state_ = State::Content;
    int line_ = 1;
};
