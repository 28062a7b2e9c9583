#pragma once

#include "XmlElement.h"
#include "XmlStorage.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// One parsed scene file. Reading accepts the small XML-like language of scene
// files: names of letters, digits and underscore, double-quoted values taken
// verbatim, an optional declaration and document-type line, comments and
// one-line character-data sections.
//
// read and parse give the same results, messages and lines as ever; what
// changed is the tree's lifetime. The tree is a set of views (see
// XmlElement.h) into bytes and arrays this document owns, so it lives as long
// as the document and until the next successful read replaces it: keep the
// document while the tree is in use (LevelLoader::Load's scene build does).
// A failed read leaves the previous tree and its storage as they were.
class XmlDocument {
public:
    // Root of the last successful read; null until one succeeds. Its subtree
    // lives in this document.
    std::unique_ptr<XmlElement> root;

    // Where characters that the scanner skips are copied (stdout, as the game
    // has always done; null discards them).
    std::FILE* skippedOutput = stdout;
    // Where "parse error at line N" style messages go (null: nowhere).
    std::FILE* diagnostics = stderr;

    // The largest file read accepts: no level comes near it, and every byte
    // read is held in memory with the element tree built from it.
    static constexpr std::size_t maxFileSize = std::size_t(64) << 20;

    // After a failed read: what went wrong ("parse error", "parser stack
    // overflow", a mismatched end tag, "cannot open file: REASON", "cannot
    // read file: REASON", "file too large: more than 64 MB", "too many
    // elements") and the line
    // counter at that point (0 when no line applies).
    std::string errorMessage;
    int errorLine = 0;

    // Reads of more elements than this (0: any number) build no tree and fail
    // with "too many elements" (line 0); the rest of the file past the limit
    // is only scanned for its start tags, so a file of millions costs no
    // more memory than the limit's worth.
    std::size_t maxElements = 0;
    // After a read: the elements of the file, counted to its end also when the
    // read stopped at maxElements (fewer after another failure).
    std::size_t elementCount = 0;

    // Reads and parses the regular file at path. Returns 1 and replaces root
    // on success; returns 0 and keeps root when the file cannot be opened, is
    // not a regular file (a directory, a FIFO, a device), is larger than
    // maxFileSize, fails to read or does not parse. Never ends the process.
    int read(const std::string& path);
    // Parses bytes already in memory, with the same rules and results as read.
    // The document keeps a copy of them.
    int parse(std::string_view bytes);

private:
    // Parses storage->bytes (line ends not yet reduced); on success the
    // storage becomes the tree's.
    int parseStored(std::unique_ptr<XmlStorage> storage);

    std::unique_ptr<XmlStorage> storage_;
};
