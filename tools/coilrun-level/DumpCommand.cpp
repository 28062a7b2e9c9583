/*
 * Prints a file's element tree as indented text. runDump reads the whole file into a document
 * first, so a file that fails to parse puts no tree on standard output. dumpTree then walks from
 * the root and writes one element's lines at a time, with appendQuoted escaping the values.
 * finishOutput comes last, because the writes themselves are not checked.
 */
#include "Commands.h"

#include "XmlDocument.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void appendQuoted(std::string& out, std::string_view bytes)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : bytes) {
        // A plain char may be signed: byte 0xe9 would then be negative, and its shifted value no
        // index into hex.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u >= 0x7f) {
                // Two digits for each byte, so byte 7 gives \x07 and a two-byte UTF-8 character
                // gives two escapes. The output stays plain ASCII as far as values go.
                out += "\\x";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Depth-first with a stack of its own: the reader accepts trees about 2000 deep.
void dumpTree(const XmlElement& root, std::FILE* out)
{
    std::vector<std::pair<const XmlElement*, std::size_t>> pending{{&root, 0}};
    std::string line;
    while (!pending.empty()) {
        auto [element, depth] = pending.back();
        pending.pop_back();
        std::string indent(depth * 2, ' ');
        line = indent;
        line += element->name;
        line += '\n';
        for (const auto& [name, value] : element->attributes.byName()) {
            line += indent + "  @";
            line += name;
            line += '=';
            appendQuoted(line, value);
            line += '\n';
        }
        if (!element->text.empty()) {
            line += indent + "  #text=";
            appendQuoted(line, element->text);
            line += '\n';
        }
        std::fwrite(line.data(), 1, line.size(), out);
        // Pushed last to first, so that the first child is popped next and its whole subtree is
        // printed before its sibling.
        for (auto child = element->children.rbegin(); child != element->children.rend(); ++child)
            pending.emplace_back(&*child, depth + 1);
    }
}

} // namespace

int runDump(const std::vector<std::string>& args)
{
    std::string path;
    bool skipped = false;
    if (!readFileArguments(args, path, skipped)) {
        printUsage(stderr);
        return 2;
    }
    XmlDocument doc;
    doc.skippedOutput = skipped ? stderr : nullptr;
    if (!doc.read(path)) {
        // The reader prints syntax errors itself and is silent on the rest.
        if (doc.errorMessage != "parse error" && doc.errorMessage != "parser stack overflow")
            std::fprintf(stderr, "%s: %s\n", path.c_str(), doc.errorMessage.c_str());
        return 1;
    }
    dumpTree(*doc.root, stdout);
    return finishOutput(0);
}
