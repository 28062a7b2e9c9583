#pragma once

#include <cstdio>
#include <string>

class CSGNode;

// Writes node and its subtree as scene-file text to file. Numbers are written
// with a "." whatever locale the process runs in (a file written under a
// decimal-comma locale would otherwise read back as zeros). Returns false when
// the stream reports an error.
bool WriteScene(CSGNode& node, std::FILE* file);

// Writes node's subtree to path everything-or-nothing: the text goes to a new
// file beside path, flushed to disk, which then replaces path in one rename.
// On failure path is untouched, nothing is left behind, and error holds the
// reason ("Permission denied", "Is a directory", "No space left on device").
bool SaveSceneFile(CSGNode& node, const std::string& path, std::string& error);
