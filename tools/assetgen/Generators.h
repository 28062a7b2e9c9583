#pragma once

#include <filesystem>

// Each generator writes its files under root (the checkout's layout: data/,
// Levels/, editor/res/), creating directories as needed, and returns false
// when a file could not be written. The same call always writes the same bytes.

// data/Textures/Special/notex.tga, the fallback texture.
bool writeFallbackTexture(const std::filesystem::path& root);
// data/Spheremaps/envmapblue.jpg, the items' reflection.
bool writeSphereMap(const std::filesystem::path& root);
// data/snake_skin/skin_1.jpg and snake_head.jpg.
bool writeSnakeSkins(const std::filesystem::path& root);
// The tileable floor and wall textures under data/Textures/.
bool writeSurfaceTextures(const std::filesystem::path& root);
// The sky boxes under data/CubeMaps/, six faces each.
bool writeSkyBoxes(const std::filesystem::path& root);
// data/Fonts/hudchars.tga, rendered from DejaVu Sans with FreeType.
bool writeFontSheet(const std::filesystem::path& root);
// editor/res/Item_insert.cur.
bool writeItemCursor(const std::filesystem::path& root);
// The editor's toolbar buttons and window icon, PNG files under editor/res/icons/.
bool writeEditorIcons(const std::filesystem::path& root);
// The game's sound effects under data/Sounds/: 16-bit mono WAV at 22050 Hz.
bool writeSounds(const std::filesystem::path& root);
// The desktop icons of the game and the editor, data/Icons/NxN/coilrun.png and
// coilrun-editor.png, in the hicolor sizes below.
inline constexpr int iconSizes[] = {16, 32, 48, 64, 128, 256};
bool writeIcons(const std::filesystem::path& root);
// The levels under Levels/.
bool writeLevels(const std::filesystem::path& root);

// Creates the parent directory of path; returns false when that fails.
bool makeParent(const std::filesystem::path& path);
