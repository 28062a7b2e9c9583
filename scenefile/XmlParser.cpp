#include "XmlParser.h"

#include <algorithm>
#include <vector>

namespace {

// The state stack of the table-driven parser this one stands in for could not
// grow past this many entries.
constexpr int maxStackDepth = 10000;

} // namespace

XmlParser::XmlParser(XmlStorage& storage, std::FILE* skipped, std::FILE* diagnostics)
    : storage_(storage), scanner_(storage.bytes, skipped), diagnostics_(diagnostics)
{
}

void XmlParser::fail(const char* message)
{
    errorMessage_ = message;
    errorLine_ = scanner_.line();
    scanner_.flushSkipped();
    if (diagnostics_)
        std::fprintf(diagnostics_, "%s at line %d\n", message, errorLine_);
}

std::unique_ptr<XmlElement> XmlParser::syntaxError()
{
    fail("parse error");
    return nullptr;
}

std::unique_ptr<XmlElement> XmlParser::tooManyElements()
{
    // The lookahead is the name of the element past the limit, counted already.
    // A start tag is a "<" followed by a name: the scanner keeps values,
    // comments and sections apart, so nothing else reads as one.
    bool afterLt = false;
    for (XmlToken token = next(); token != XmlToken::End; token = next()) {
        if (afterLt && token == XmlToken::Name)
            ++elements_;
        afterLt = token == XmlToken::Lt;
    }
    errorMessage_ = "too many elements";
    errorLine_ = 0;
    return nullptr;
}

bool XmlParser::push()
{
    if (++depth_ >= maxStackDepth) {
        fail("parser stack overflow");
        return false;
    }
    return true;
}

bool XmlParser::shiftSequence(std::initializer_list<XmlToken> expected)
{
    if (!push())
        return false;
    for (XmlToken token : expected) {
        if (next() != token) {
            syntaxError();
            return false;
        }
        if (!push())
            return false;
    }
    return true;
}

// The stack depth is tracked through every shift and reduction: a shift adds
// one entry, a reduction replaces the entries of its right-hand side by one.
// Only the empty attribute list and the empty content are reduced without
// reading a lookahead token, as in the tables; everything else reads one.
std::unique_ptr<XmlElement> XmlParser::parse()
{
    depth_ = 1;
    if (next() != XmlToken::Lt)
        return syntaxError();
    if (!push())
        return nullptr;
    int line = scanner_.line();
    next();
    if (token_ == XmlToken::Question) {
        using T = XmlToken;
        if (!shiftSequence({T::Name, T::Name, T::Equals, T::Quote, T::Text, T::Quote, T::Question, T::Gt}))
            return nullptr;
        depth_ = 2;
        if (next() != XmlToken::Lt)
            return syntaxError();
        if (!push())
            return nullptr;
        line = scanner_.line();
        next();
        if (token_ == XmlToken::Bang) {
            if (!shiftSequence({T::Name, T::Name, T::Name, T::Quote, T::Text, T::Quote, T::Gt}))
                return nullptr;
            depth_ = 3;
            if (next() != XmlToken::Lt)
                return syntaxError();
            if (!push())
                return nullptr;
            line = scanner_.line();
            next();
        }
    }
    if (token_ != XmlToken::Name)
        return syntaxError();
    std::unique_ptr<XmlElement> root = parseElements(line);
    if (!root)
        return nullptr;
    if (next() != XmlToken::End)
        return syntaxError();
    return root;
}

std::unique_ptr<XmlElement> XmlParser::parseElements(int rootLine)
{
    // Elements with content whose end tag is still to come, outermost first.
    std::vector<OpenElement> open;
    pending_.clear();
    int startLine = rootLine;
    Step step = Step::StartTag;
    for (;;) {
        switch (step) {
        case Step::StartTag: {
            // "<" is shifted and the element's name is the lookahead.
            if (!push())
                return nullptr;
            if (++elements_ > maxElements_ && maxElements_ > 0)
                return tooManyElements();
            std::size_t index = pending_.size();
            {
                XmlElement& element = pending_.emplace_back();
                element.name = scanner_.text();
                element.line = startLine;
            }
            if (!push()) // the empty attribute list
                return nullptr;
            storage_.beginAttributes();
            // Each whole attribute goes five entries up and back; where they fit,
            // the scanner takes the plain ones in one go.
            if (depth_ + 5 < maxStackDepth)
                scanner_.scanWholeAttributes(storage_);
            next();
            while (token_ == XmlToken::Name)
                if (!readAttribute())
                    return nullptr;
            pending_[index].attributes = storage_.endAttributes();
            if (token_ == XmlToken::Slash) {
                if (!push())
                    return nullptr;
                if (next() != XmlToken::Gt)
                    return syntaxError();
                if (!push())
                    return nullptr;
                depth_ -= 4;
                step = Step::ElementDone;
            } else if (token_ == XmlToken::Gt) {
                if (!push() || !push()) // ">" and the empty content
                    return nullptr;
                open.push_back({index});
                next();
                step = Step::Content;
            } else {
                return syntaxError();
            }
            break;
        }
        case Step::Content:
            if (token_ == XmlToken::Lt) {
                if (!push())
                    return nullptr;
                startLine = scanner_.line();
                next();
                if (token_ == XmlToken::Name) {
                    step = Step::StartTag;
                } else if (token_ == XmlToken::Slash) {
                    if (!readEndTag(pending_[open.back().index]))
                        return nullptr;
                    placeChildren(open.back());
                    open.pop_back();
                    step = Step::ElementDone;
                } else {
                    return syntaxError();
                }
            } else if (token_ == XmlToken::Text || token_ == XmlToken::SectionOpen) {
                if (!readTextRun(open.back()))
                    return nullptr;
            } else {
                return syntaxError();
            }
            break;
        case Step::ElementDone:
            // The element just completed is the last pending one.
            if (open.empty())
                return std::make_unique<XmlElement>(pending_.back());
            depth_ -= 1; // content, element -> content
            next();
            step = Step::Content;
            break;
        }
    }
}

void XmlParser::placeChildren(const OpenElement& current)
{
    XmlElement& element = pending_[current.index];
    if (current.textJoined)
        element.text = storage_.keep(current.joined);
    std::size_t first = current.index + 1;
    std::size_t count = pending_.size() - first;
    if (count == 0)
        return;
    XmlElement* children = storage_.elements(count);
    std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(first), pending_.end(), children);
    element.children = XmlChildren(children, count);
    pending_.resize(first);
}

bool XmlParser::readAttribute()
{
    if (!push())
        return false;
    std::string_view name = scanner_.text();
    // Name, equals, quote, text and quote: five entries, reduced to one attribute
    // and merged into the list, which leaves the depth as it was before the name.
    if (depth_ + 4 < maxStackDepth && scanner_.scanWholeValue()) {
        storage_.addAttribute({name, scanner_.text()});
        depth_ -= 1;
        next();
        return true;
    }
    if (next() != XmlToken::Equals) {
        // A bare name: the value is empty and the token read stays the lookahead.
        storage_.addAttribute({name, std::string_view()});
        depth_ -= 1;
        return true;
    }
    if (!push())
        return false;
    if (next() != XmlToken::Quote) {
        syntaxError();
        return false;
    }
    if (!push())
        return false;
    std::string_view value;
    next();
    if (token_ == XmlToken::Quote) {
        if (!push())
            return false;
        depth_ -= 4;
    } else if (token_ == XmlToken::Text) {
        if (!push())
            return false;
        value = scanner_.text();
        if (next() != XmlToken::Quote) {
            syntaxError();
            return false;
        }
        if (!push())
            return false;
        depth_ -= 5;
    } else {
        syntaxError();
        return false;
    }
    storage_.addAttribute({name, value});
    next();
    return true;
}

bool XmlParser::readEndTag(const XmlElement& element)
{
    // "<" is shifted and "/" is the lookahead.
    if (!push())
        return false;
    if (next() != XmlToken::Name) {
        syntaxError();
        return false;
    }
    if (!push())
        return false;
    std::string_view name = scanner_.text();
    int nameLine = scanner_.line();
    if (next() != XmlToken::Gt) {
        syntaxError();
        return false;
    }
    if (!push())
        return false;
    if (name != element.name) {
        errorMessage_ = "end tag '" + std::string(name) + "' does not match start tag '" + std::string(element.name) + "'";
        errorLine_ = nameLine;
        return false;
    }
    depth_ -= 8;
    return true;
}

void XmlParser::appendText(OpenElement& current, std::string_view piece)
{
    // A single piece stays a view into the bytes; only a second one needs a
    // text of its own.
    std::string_view& text = pending_[current.index].text;
    if (text.empty() && !current.textJoined) {
        text = piece;
        return;
    }
    if (!current.textJoined) {
        current.joined.assign(text);
        current.textJoined = true;
    }
    current.joined += piece;
}

bool XmlParser::readTextPiece(OpenElement& current)
{
    if (!push())
        return false;
    if (token_ == XmlToken::Text) {
        appendText(current, scanner_.text());
        return true;
    }
    if (next() != XmlToken::SectionText) {
        syntaxError();
        return false;
    }
    if (!push())
        return false;
    std::string_view text = scanner_.text();
    if (next() != XmlToken::SectionClose) {
        syntaxError();
        return false;
    }
    if (!push())
        return false;
    appendText(current, text);
    depth_ -= 2;
    return true;
}

bool XmlParser::readTextRun(OpenElement& current)
{
    // The first piece is the lookahead; the run goes on while pieces follow,
    // and the token that ends it stays the lookahead.
    if (!readTextPiece(current))
        return false;
    while (next() == XmlToken::Text || token_ == XmlToken::SectionOpen) {
        if (!readTextPiece(current))
            return false;
        depth_ -= 1;
    }
    depth_ -= 1;
    return true;
}
