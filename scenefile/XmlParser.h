#pragma once

#include "XmlElement.h"
#include "XmlScanner.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The LR parser of scene files, written out by hand. It accepts exactly the
// document grammar (optional declaration and document-type line, one root
// element, attributes, text and one-line sections inside elements) and keeps
// the depth of the table-driven parser's state stack, so that documents too
// deep for that stack fail the same way: at 10000 entries, which is about
// 2000 nested elements. The tree is built with an explicit stack, never by
// recursion.
class XmlParser {
public:
    // Parses input (which must outlive the parser). Skipped characters go to
    // skipped, "<message> at line <n>" lines to diagnostics (either may be null).
    XmlParser(std::string_view input, std::FILE* skipped, std::FILE* diagnostics);

    // Parses the whole input once. Returns the root element, or null after the
    // first error; partial trees are freed.
    std::unique_ptr<XmlElement> parse();

    // After a failure: "parse error", "parser stack overflow" or the mismatched
    // end tag (which is not printed), and the line counter at that point.
    const std::string& errorMessage() const { return errorMessage_; }
    int errorLine() const { return errorLine_; }

private:
    enum class Step { StartTag, Content, ElementDone };

    XmlToken next() { return token_ = scanner_.next(); }
    // One more entry on the emulated state stack; false (and the overflow
    // reported) when the stack is full.
    bool push();
    // Shifts the lookahead, then reads and shifts each expected token in turn.
    bool shiftSequence(std::initializer_list<XmlToken> expected);
    std::unique_ptr<XmlElement> syntaxError();
    void fail(const char* message);
    std::unique_ptr<XmlElement> parseElements(int rootLine);
    bool readAttribute();
    bool readEndTag(const XmlElement& element);
    bool readTextRun(XmlElement& element);
    bool readTextPiece(XmlElement& element);

    XmlScanner scanner_;
    std::FILE* diagnostics_;
    XmlToken token_ = XmlToken::End;
    int depth_ = 1;
    std::string errorMessage_;
    int errorLine_ = 0;
    // The attributes of the tag being read, as views into the input, in document order.
    std::vector<std::pair<std::string_view, std::string_view>> attributes_;
};
