/*
 * Feeds XML text to the reader and checks the tree it builds, the error message and line it
 * leaves, and the two streams it writes to. The helpers parse and parseWith turn one run into
 * plain strings and numbers that a test can compare. Two tables drive the broad coverage: accepted
 * inputs paired with a compact tree, and rejected inputs paired with the line of the error. The
 * remaining tests cover nesting limits, skipped characters, attributes, number conversion, reuse
 * of one document and reading from disk, and many of them hold an XmlDocument themselves to look
 * into its elements.
 */
#include "TestFiles.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// A compact picture of a tree: name[attr=value ...]'text'{child,child}.
std::string compact(const XmlElement& e)
{
    // Works by recursion, one call per element, so its depth follows the nesting of the tree.
    // Pieces that are empty leave no brackets or quotes, so an element with nothing in it prints
    // as its bare name.
    std::string out(e.name);
    if (!e.attributes.empty()) {
        out += '[';
        bool first = true;
        // Goes through byName so that the output has one fixed order and one entry per name,
        // whatever order the tag was written in. An attribute with an empty value prints as "x=".
        for (const auto& [name, value] : e.attributes.byName()) {
            if (!first)
                out += ' ';
            first = false;
            out += std::string(name) + "=" + std::string(value);
        }
        out += ']';
    }
    // An element has one text for all its content, so the picture does not show where the text
    // stood between children: "<a>x<b/>y</a>" prints as a'xy'{b}.
    if (!e.text.empty())
        out += "'" + std::string(e.text) + "'";
    if (!e.children.empty()) {
        out += '{';
        for (std::size_t i = 0; i < e.children.size(); ++i)
            out += (i ? "," : "") + compact(e.children[i]);
        out += '}';
    }
    return out;
}

// The result of one run, copied into strings of its own so that it can be compared after the
// document is gone, as parse needs.
struct Outcome {
    int result = 0;
    std::string tree;        // compact tree on success
    std::string diagnostics; // what went to the diagnostics stream
    std::string skipped;     // what went to the skipped-output stream
    std::string error;
    int line = 0;
};

// Runs one parse on a document the caller owns, so that a test can call it repeatedly and see what
// carries over from one read to the next.
Outcome parseWith(XmlDocument& doc, std::string_view input)
{
    Outcome o;
    // The captures are nested so that both streams are open while parse runs. The inner one fills
    // skipped before the outer one returns diagnostics. Both pointers are set again on every call,
    // because each call captures into new streams.
    o.diagnostics = captureWrite([&](std::FILE* diag) {
        o.skipped = captureWrite([&](std::FILE* skipped) {
            doc.diagnostics = diag;
            doc.skippedOutput = skipped;
            o.result = doc.parse(input);
        });
    });
    // The result is tested as well as the root, since a failed parse leaves the previous root in
    // place. Without that test a failure on a reused document would show the old tree.
    if (o.result && doc.root)
        o.tree = compact(*doc.root);
    o.error = doc.errorMessage;
    o.line = doc.errorLine;
    return o;
}

// Uses a new document for each call, so nothing from an earlier input can affect the outcome.
Outcome parse(std::string_view input)
{
    XmlDocument doc;
    return parseWith(doc, input);
}

// Builds depth elements named a, each inside the one before, with inner placed in the deepest:
// nested(2, "x") gives "<a><a>x</a></a>".
std::string nested(int depth, const std::string& inner = "")
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<a>";
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += "</a>";
    return s;
}

// A literal with its embedded NUL bytes.
template <std::size_t N>
std::string bytes(const char (&literal)[N])
{
    // The length is passed explicitly because construction from a plain pointer would stop at the
    // first NUL. N counts the terminator that the compiler adds, hence the minus one.
    return std::string(literal, N - 1);
}

// The input and tree are std::string, not const char*, so that a case can contain NUL bytes.
struct TreeCase {
    const char* what;
    std::string input;
    std::string tree;
};

// Test listings name a case by its description, not by its bytes.
void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << c.what;
}

class Accepted : public testing::TestWithParam<TreeCase> {};

// Uses EXPECT throughout, so a rejected input reports its diagnostics and the tree mismatch
// together. An accepted input must also print nothing to the diagnostics stream.
TEST_P(Accepted, BuildsTheTree)
{
    Outcome o = parse(GetParam().input);
    EXPECT_EQ(o.result, 1) << o.diagnostics;
    EXPECT_EQ(o.tree, GetParam().tree);
    EXPECT_EQ(o.diagnostics, "");
}

// Test names are built from the position in the list, as in case0, because GoogleTest allows only
// letters, digits and underscores there and the descriptions contain blanks and punctuation.
// Inserting a case therefore renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Reader, Accepted,
    testing::Values(
        TreeCase{"empty root", "<a/>", "a"},
        TreeCase{"root with empty content", "<a></a>", "a"},
        TreeCase{"blanks, line feeds and comments around and between elements",
                 "\n \t<!-- first\n comment -->\n<a>\n  <b/>  <!-- x -->\n\t<c></c>\n</a>\n\n<!-- end -->\n",
                 "a{b,c}"},
        TreeCase{"children in order, text joined around them", "<a>x<b/>y<c/>z</a>", "a'xyz'{b,c}"},
        TreeCase{"attribute without equals sign is empty, later duplicate wins",
                 "<a x y=\"1\" x=\"2\" z=\"\"/>", "a[x=2 y=1 z=]"},
        TreeCase{"attributes ordered by name byte-wise", "<a b=\"2\" B=\"1\" _=\"3\" a1=\"4\"/>",
                 "a[B=1 _=3 a1=4 b=2]"},
        TreeCase{"values kept exactly: line feeds, markup characters, no entity decoding",
                 "<a v=\"1\n<&amp;>\n2\">&lt;</a>", "a[v=1\n<&amp;>\n2]'&lt;'"},
        TreeCase{"a value of one line feed is empty", "<a v=\"\n\"/>", "a[v=]"},
        TreeCase{"a value of two line feeds is kept", "<a v=\"\n\n\"/>", "a[v=\n\n]"},
        TreeCase{"indented lines joined without separator, blank lines add nothing",
                 "<a>\n  one\n  two \n\t \n  three\n</a>", "a'  one  two   three'"},
        TreeCase{"hyphen in a start tag splits the name", "<a-b/>", "a[b=]"},
        TreeCase{"blanks after <, around = and before / and > are skipped",
                 "< a  x = \"1\" / >", "a[x=1]"},
        TreeCase{"declaration", "<?xml version=\"1.0\"?>\n<a/>", "a"},
        TreeCase{"declaration and document type",
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"a.dtd\">\n<a/>", "a"},
        TreeCase{"comment left open after the root", "<a/>\n<!-- open\n", "a"},
        TreeCase{"a -- not followed by > keeps the comment open", "<a/><!-- x -- y --> <b/> -->", "a"},
        TreeCase{"--- before > does not close a comment", "<a/><!-- x ---> <b/> -->", "a"},
        TreeCase{"one-line section adds its content", "<a>x<[CDATA[ <y> & ]]>z</a>", "a'x <y> & z'"},
        TreeCase{"a single ] inside a section cuts the rest up to the next ]",
                 "<a><[CDATA[ab]cd]]></a>", "a'ab'"},
        TreeCase{"a section right after a start tag", "<a><[CDATA[s]]><b/></a>", "a's'{b}"},
        TreeCase{"bytes above 0x7f and NUL are ordinary characters",
                 bytes("<a v=\"\xe9\">\xff\0x</a>"), bytes("a[v=\xe9]'\xff\0x'")},
        TreeCase{"lone carriage returns are white space outside text",
                 "<a>\r\n\r<b/>x\ry \r</a>\r", "a'x\ry \r'{b}"},
        TreeCase{"a leading byte-order mark is skipped", "\xef\xbb\xbf<a v=\"\xef\xbb\xbf\"/>", "a[v=\xef\xbb\xbf]"},
        TreeCase{"a carriage return before a line feed is dropped everywhere",
                 "<a v=\"1\r\n2\">\r\n text \r\n</a>\r\n", "a[v=1\n2]' text '"}),
    [](const testing::TestParamInfo<TreeCase>& info) { return "case" + std::to_string(info.index); });

struct ErrorCase {
    const char* what;
    std::string input;
    int line;
};

// GoogleTest finds this overload through the namespace of ErrorCase, so it has to stay in the same
// namespace as the type.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class ParseError : public testing::TestWithParam<ErrorCase> {};

// Checks the line twice, in errorLine and in the printed message, so the two cannot drift apart.
// The message is the same for every case here; other failures, such as a mismatched end tag, have
// tests of their own.
TEST_P(ParseError, ReportsTheLine)
{
    Outcome o = parse(GetParam().input);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.error, "parse error");
    EXPECT_EQ(o.line, GetParam().line);
    EXPECT_EQ(o.diagnostics, "parse error at line " + std::to_string(GetParam().line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ParseError,
    testing::Values(
        ErrorCase{"empty input", "", 1},
        ErrorCase{"only blank lines", "\n \n", 3},
        ErrorCase{"text before the root", "\nhi <a/>", 2},
        ErrorCase{"text after the root", "<a/>\n\n x", 3},
        ErrorCase{"second root", "<a>\n</a>\n<b/>", 3},
        ErrorCase{"end of input inside an element", "<a>\n<b>\n", 3},
        ErrorCase{"end of input inside a value", "<a v=\"\n\n", 1},
        ErrorCase{"single quotes", "<a\n x='1'/>", 2},
        ErrorCase{"declaration with two pseudo-attributes",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", 1},
        ErrorCase{"declaration with an empty value", "<?xml version=\"\"?><a/>", 1},
        ErrorCase{"document type without declaration", "<!DOCTYPE a SYSTEM \"a\">\n<a/>", 1},
        ErrorCase{"declaration after the root", "<a/>\n<?xml version=\"1\"?>", 2},
        ErrorCase{"section over two lines", "<a><[CDATA[one\ntwo]]></a>", 2},
        ErrorCase{"empty section", "<a>\n<[CDATA[]]></a>", 2},
        ErrorCase{"section starting with ]", "<a><[CDATA[]x]]></a>", 1},
        ErrorCase{"section outside the root", "<[CDATA[x]]><a/>", 1},
        ErrorCase{"line feeds inside a value are not counted", "<a v=\"1\n2\n3\">\n\nx</a>\n</b>", 4},
        ErrorCase{"error on the seventh line", "<a>\n<b/>\n<c>\n</c>\n\n<!-- -->\n<d x=\"1\" = />\n</a>", 7},
        ErrorCase{"name-less tag", "<a><>", 1},
        ErrorCase{"end tag without name", "<a></>", 1},
        ErrorCase{"a byte-order mark after the first byte", " \xef\xbb\xbf<a/>", 1},
        ErrorCase{"a byte-order mark twice", "\xef\xbb\xbf\xef\xbb\xbf\n<a/>", 1}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return "case" + std::to_string(info.index); });

TEST(Reader, DeepNestingWithinTheStackLimitParses)
{
    // With 1998 open elements the innermost may still hold a child and text. One more open element
    // with content is too many, as the next test shows.
    Outcome o = parse(nested(1998, "<b/>x"));
    ASSERT_EQ(o.result, 1) << o.diagnostics;
    XmlDocument doc;
    ASSERT_EQ(doc.parse(nested(1990)), 1);
    const XmlElement* e = doc.root.get();
    // Starts at 1 because the root is itself a level. Following the first child down to an element
    // without children must then count all 1990.
    int depth = 1;
    while (!e->children.empty()) {
        e = &e->children[0];
        ++depth;
    }
    EXPECT_EQ(depth, 1990);
}

TEST(Reader, NestingTooDeepOverflowsTheParserStack)
{
    // 1999 open elements with content need exactly the stack's last entry.
    Outcome o = parse("<r>\n" + nested(1998) + "\n</r>");
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.error, "parser stack overflow");
    EXPECT_EQ(o.diagnostics, "parser stack overflow at line 2\n");

    // Far beyond the limit the reader must still fail with the same message. The input has no line
    // feed, so the line is 1.
    Outcome deep = parse(nested(100000));
    EXPECT_EQ(deep.result, 0);
    EXPECT_EQ(deep.diagnostics, "parser stack overflow at line 1\n");
}

// The names are compared apart from the grammar: the failure sets the error message and the line
// of the end tag but, unlike a parse error, writes nothing to the diagnostics stream.
TEST(Reader, MismatchedEndTagFailsSilently)
{
    Outcome o = parse("<a>\n<b>\n</c>\n</a>");
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.diagnostics, "");
    EXPECT_EQ(o.error, "end tag 'c' does not match start tag 'b'");
    EXPECT_EQ(o.line, 3);
}

TEST(Reader, SkippedCharactersAreCopiedByteForByte)
{
    // The five blanks are one after <, two after a and one on each side of the equals sign. The
    // tab and the carriage return follow in input order.
    EXPECT_EQ(parse("< a  x = \"1\"\t/\r>").skipped, "     \t\r");
    EXPECT_EQ(parse("<a-b.c:d/>").skipped, "-.:");
    // Dashes right before a line feed (or the end) inside a comment.
    Outcome o = parse("<!-- x -\n--\n- -->\n<a/><!-- --");
    EXPECT_EQ(o.result, 1);
    // One dash comes before the first line feed, two before the second and two at the end of the
    // input, which makes five. The dash followed by a blank, and those that open or close a
    // comment, are not copied.
    EXPECT_EQ(o.skipped, "-----");
    // Text, values and sections are not skipped characters.
    EXPECT_EQ(parse("<a\nv=\" \"> t <[CDATA[ s ]]></a>").skipped, "");
}

TEST(Reader, ManyAttributesKeepTheLastOfEachName)
{
    std::string tag = "<a";
    // Names repeat every 40 attributes, so the last n0 is number 280 and the last n39 is number
    // 279. With m added, 300 written attributes come down to 41 distinct names.
    for (int i = 0; i < 300; ++i)
        tag += " n" + std::to_string(i % 40) + "=\"" + std::to_string(i) + "\"";
    XmlDocument doc;
    ASSERT_EQ(doc.parse(tag + " m/>"), 1);
    EXPECT_EQ(doc.root->attribute("n0"), "280");
    EXPECT_EQ(doc.root->attribute("n39"), "279");
    std::vector<XmlAttribute> map = doc.root->attributes.byName();
    ASSERT_EQ(map.size(), 41u);
    EXPECT_EQ(map.front().name, "m");
    EXPECT_EQ(map[1], (XmlAttribute{"n0", "280"}));
    EXPECT_TRUE(std::is_sorted(map.begin(), map.end(),
                               [](const XmlAttribute& a, const XmlAttribute& b) { return a.name < b.name; }));

    // A long tag after short ones leaves theirs as they were.
    std::string text = "<r>";
    for (int i = 0; i < 100; ++i)
        text += "<a x=\"" + std::to_string(i) + "\"/>";
    // The same document is parsed again, so this also shows that the new tree replaces the first.
    // The children are 100 short tags and then the long one.
    ASSERT_EQ(doc.parse(text + tag + "/></r>"), 1);
    ASSERT_EQ(doc.root->children.size(), 101u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(doc.root->children[i].attribute("x"), std::to_string(i));
    EXPECT_EQ(doc.root->children[100].attribute("n0"), "280");
}

TEST(Reader, NumbersConvertAsTheCLibraryDoes)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> magnitude(-12, 12);
    for (int i = 0; i < 20000; ++i) {
        char text[64];
        // Odd rounds print six decimals, even ones i % 19, and every third round is negative.
        // Round 9 is thus negative with six decimals, round 20 positive with one. Values stay
        // within about 1e12 and 18 decimals, which fits the buffer easily.
        std::snprintf(text, sizeof text, "%.*f", i % 2 ? 6 : i % 19, std::pow(10.0, magnitude(random)) * (i % 3 ? 1 : -1));
        // Compares for exact equality, not within a tolerance, so even a difference in the last
        // bit fails.
        ASSERT_EQ(xmlToDouble(text), std::strtod(text, nullptr)) << text;
    }
    for (const char* text : {"-0.000000", "  12abc", "999999999999999.9", "0.1234567890123456789", ".5", "5.", "-", "1e3",
                             "+1.500000", " \t-12.500000", "1.23x456", "1.234567", "1234567890.123456", "1.5000000",
                             "-.500000", "12.50000e", "1-.500000"})
        EXPECT_EQ(xmlToDouble(text), std::strtod(text, nullptr)) << text;
    // Needs its own check because -0.0 == 0.0 holds, so the comparison in the loop would not
    // notice a lost sign.
    EXPECT_TRUE(std::signbit(xmlToDouble("-0.000000")));
}

TEST(Reader, RecordsTheStartTagLine)
{
    XmlDocument doc;
    ASSERT_EQ(doc.parse("<a v=\"\n\n\">\n<b/>\n\n<c\n/></a>"), 1);
    EXPECT_EQ(doc.root->line, 1);
    EXPECT_EQ(doc.root->children[0].line, 2);
    EXPECT_EQ(doc.root->children[1].line, 4);
}

TEST(Reader, EveryReadStartsAfresh)
{
    XmlDocument doc;
    ASSERT_EQ(parseWith(doc, "<keep/>").result, 1);
    std::string bad = "<a>\n<b/>\n<c>\n</c>\n\n\n<d x=\"1\" = />\n</a>";
    Outcome first = parseWith(doc, bad);
    Outcome second = parseWith(doc, "<x>\n\n\n\n\n\n\n\n\n\n</x>");
    Outcome third = parseWith(doc, bad);
    EXPECT_EQ(first.diagnostics, "parse error at line 7\n");
    EXPECT_EQ(second.result, 1);
    EXPECT_EQ(third.diagnostics, "parse error at line 7\n");
    ASSERT_TRUE(doc.root);
    EXPECT_EQ(doc.root->name, "x") << "a failed read keeps the previous root";
}

TEST(Reader, ValuesOfEveryShortLengthEndAtTheirQuote)
{
    // Lengths around the word size, bytes above 127 and line feeds included.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string value;
        // Position 3 of every seven is a byte above 127 and position 5 of every eleven a line
        // feed, with letters elsewhere. Length 6 gives a, b, c, the high byte, e and a line feed.
        for (std::size_t i = 0; i < length; ++i)
            value += i % 7 == 3 ? '\xa2' : i % 11 == 5 ? '\n' : static_cast<char>('a' + i % 26);
        XmlDocument doc;
        // The second value is one byte longer and starts further along as the length grows, so the
        // closing quotes fall at many different offsets.
        std::string input = "<a x=\"" + value + "\" y=\"" + value + "z\"/>";
        ASSERT_EQ(doc.parse(input), 1) << length;
        EXPECT_EQ(doc.root->attribute("x"), value == "\n" ? "" : value) << length;
        EXPECT_EQ(doc.root->attribute("y"), value + "z") << length;
    }
}

TEST(Reader, TokensLongerThanTheOldBufferAreAccepted)
{
    std::string value(100000, 'v');
    std::string name(20000, 'n');
    std::string text(50000, 't');
    XmlDocument doc;
    // The long name is needed in both tags, so the end tag comparison also runs over all 20000
    // characters.
    ASSERT_EQ(doc.parse("<" + name + " a=\"" + value + "\">" + text + "</" + name + ">"), 1);
    EXPECT_EQ(doc.root->name, name);
    EXPECT_EQ(doc.root->attribute("a"), value);
    EXPECT_EQ(doc.root->text, text);
}

TEST(Reader, ReadsFilesInTextMode)
{
    TempFile file("<a v=\"1\r\n2\">\r\n<b/>\r\n\r\nx\r\n</a>\r\n");
    XmlDocument doc;
    doc.skippedOutput = nullptr;
    ASSERT_EQ(doc.read(file.path()), 1);
    EXPECT_EQ(compact(*doc.root), "a[v=1\n2]'x'{b}");

    TempFile broken("<a>\r\n\r\n<b>\r\n</a>\r\n");
    std::string diagnostics = captureWrite([&](std::FILE* diag) {
        doc.diagnostics = diag;
        EXPECT_EQ(doc.read(broken.path()), 0);
    });
    EXPECT_EQ(diagnostics, "") << "a mismatched end tag prints nothing";
    EXPECT_EQ(doc.errorLine, 4);
    EXPECT_EQ(compact(*doc.root), "a[v=1\n2]'x'{b}") << "a failed read keeps the previous tree alive";
}

TEST(Reader, OnlyRegularFilesAreRead)
{
    std::string fifo = ::testing::TempDir() + "reader_fifo";
    ::unlink(fifo.c_str());
    // A FIFO left by an interrupted run would make mkfifo fail, hence the unlink before it. ASSERT
    // stops the test here, since the FIFO case means nothing without the file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {"/nonexistent/level.xml", "cannot open file: No such file or directory"},
        {COILRUN_TEST_DATA, "cannot open file: not a regular file"},
        {fifo, "cannot open file: not a regular file"}, // must not wait for a writer
        {"/dev/zero", "cannot open file: not a regular file"}, // must not read for ever
    };
    XmlDocument doc;
    std::string diagnostics = captureWrite([&](std::FILE* diag) {
        doc.diagnostics = diag;
        for (const auto& c : cases) {
            EXPECT_EQ(doc.read(c.path), 0) << c.path;
            EXPECT_EQ(doc.errorMessage, c.message) << c.path;
        }
    });
    ::unlink(fifo.c_str());
    // A file that cannot be opened is reported only through errorMessage. Nothing was parsed, so
    // the line stays 0 and there is no root.
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(doc.errorLine, 0);
    EXPECT_FALSE(doc.root);
}

} // namespace
