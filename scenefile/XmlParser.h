#pragma once

#include "XmlElement.h"
#include "XmlScanner.h"
#include "XmlStorage.h"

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
    // Parses storage.bytes; the tree's arrays and joined texts go to storage,
    // which must outlive the parser and the tree. Skipped characters go to
    // skipped, "<message> at line <n>" lines to diagnostics (either may be null).
    XmlParser(XmlStorage& storage, std::FILE* skipped, std::FILE* diagnostics);

    // Parses the whole input once. Returns the root element, or null after the
    // first error.
    std::unique_ptr<XmlElement> parse();
    // With a limit above 0, an input of more elements than that builds no
    // tree: past the limit the rest is only scanned and its start tags
    // counted, and parse fails with "too many elements" (line 0).
    void limitElements(std::size_t limit) { maxElements_ = limit; }
    // The elements met so far (all of them after a parse that got to the end
    // or stopped at the limit).
    std::size_t elementCount() const { return elements_; }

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
    std::unique_ptr<XmlElement> tooManyElements();
    void fail(const char* message);
    std::unique_ptr<XmlElement> parseElements(int rootLine);
    bool readAttribute();
    bool readEndTag(const XmlElement& element);

    // An element whose start tag has been read and whose end tag has not.
    struct OpenElement {
        // Its place among the elements not yet placed; its children follow it.
        std::size_t index;
        // Its text, once it has more than one piece.
        std::string joined = {};
        bool textJoined = false;
    };
    bool readTextRun(OpenElement& open);
    bool readTextPiece(OpenElement& open);
    void appendText(OpenElement& open, std::string_view piece);
    // Moves the element's finished children into one array of the storage.
    void placeChildren(const OpenElement& open);

    XmlStorage& storage_;
    XmlScanner scanner_;
    std::FILE* diagnostics_;
    XmlToken token_ = XmlToken::End;
    int depth_ = 1;
    std::size_t maxElements_ = 0;
    std::size_t elements_ = 0;
    std::string errorMessage_;
    int errorLine_ = 0;
    // Elements not yet placed in the storage, in document order: open ones
    // and the finished children that wait for their parent's end tag.
    std::vector<XmlElement> pending_;
};
