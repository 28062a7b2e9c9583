#pragma once

#include <cstdio>
#include <string>

class CSGNode;

// Writes node and its subtree as scene-file text to file. Numbers are written
// with a "." whatever locale the process runs in (a file written under a
// decimal-comma locale would otherwise read back as zeros). Returns false when
// the stream reports an error.
bool WriteScene(CSGNode& node, std::FILE* file);

// Writes node and its subtree as scene-file text into text, whole: false
// (text unchanged) when the text cannot be held.
bool SceneText(CSGNode& node, std::string& text);

// Writes node's subtree to path everything-or-nothing, through
// writeFileAtomically: on failure path is untouched, nothing is left behind,
// and error holds the reason ("Permission denied", "Is a directory", "No
// space left on device", "File too large").
bool SaveSceneFile(CSGNode& node, const std::string& path, std::string& error);
