#pragma once

#include <string>

// The one way an image file that cannot be had is reported: a line on standard
// error naming the file and the reason, "Warning: cannot load image 'PATH':
// REASON". Loading then goes on with whatever fallback the caller has.
void reportImageFailure(const std::string& path, const std::string& reason);

// Why the image library failed on the file at path, asked right after the
// failure: the system's reason when the file cannot be opened ("No such file or
// directory", "Permission denied"), "not a regular file", else the image
// library's own error for a file it could not decode. Empties the image
// library's error stack.
std::string imageFailureReason(const std::string& path);
