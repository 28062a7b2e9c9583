#pragma once

#include <string>
#include <string_view>

// One fuzz input laid out as a recovery folder and read as the editor reads
// it at start. The input is records separated by zero bytes; each record is a
// kind letter, a file name up to the first ':', then the record's content:
//   f  a regular file holding the content
//   l  the same, held locked as a running editor holds its lock
//   d  a directory        p  a FIFO
//   s  a symbolic link to the content
//   b  a sparse file whose size is the content, in decimal
// The folder dir is emptied and filled anew. Returns what broke (empty when
// nothing did): a file of the folder changed or gone after reading, a copy
// offered that is not a regular file of a level's size, a held copy offered,
// a level path offered that is too long or not clean text, copies out of
// order.
std::string recoveryFuzzInput(std::string_view input, const std::string& dir);
