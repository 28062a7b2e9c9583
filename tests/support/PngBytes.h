#pragma once

#include <cstddef>
#include <string>

// PNG files built byte by byte, for tests and benches that need files no
// image tool writes: data that inflates to more or less than the image holds.
std::string bigEndian32(unsigned value);
// A chunk with its length and CRC.
std::string pngChunk(const std::string& type, const std::string& data);
// raw in a zlib stream.
std::string zlibBytes(const std::string& raw);
// Signature, header, one data chunk holding raw deflated, end.
std::string pngWithData(unsigned width, unsigned height, int bitDepth, int colourType, bool interlaced,
                        const std::string& raw);
// As pngWithData with rawBytes zero bytes, deflated as they come (gigabytes need no memory).
std::string pngOfZeros(unsigned width, unsigned height, int bitDepth, int colourType, std::size_t rawBytes);
