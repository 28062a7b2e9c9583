/*
 * Assembles PNG files from raw bytes, using zlib for the compression and the chunk checksums.
 * pngWithData compresses a string held in memory and pngOfZeros streams zeros through deflate;
 * both hand the packed data to pngFile, which adds signature, header and end. Nothing checks that
 * the data fits the stated size.
 */
#include "PngBytes.h"

#include <algorithm>
#include <zlib.h>

namespace {

std::string pngFile(unsigned width, unsigned height, int bitDepth, int colourType, bool interlaced,
                    const std::string& packed)
{
    // The fields come to the 13 bytes that IHDR must have.
    std::string header = bigEndian32(width) + bigEndian32(height) + char(bitDepth) + char(colourType) + '\0' +
                         '\0' + char(interlaced ? 1 : 0);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed) +
           pngChunk("IEND", "");
}

} // namespace

std::string bigEndian32(unsigned value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string pngChunk(const std::string& type, const std::string& data)
{
    // The CRC covers type and data but not the length, which counts the data alone.
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return bigEndian32(unsigned(data.size())) + body + bigEndian32(unsigned(crc));
}

std::string zlibBytes(const std::string& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    // compressBound gave the worst case; compress2 has set size to the bytes really used.
    packed.resize(size);
    return packed;
}

std::string pngWithData(unsigned width, unsigned height, int bitDepth, int colourType, bool interlaced,
                        const std::string& raw)
{
    return pngFile(width, height, bitDepth, colourType, interlaced, zlibBytes(raw));
}

std::string pngOfZeros(unsigned width, unsigned height, int bitDepth, int colourType, std::size_t rawBytes)
{
    z_stream z{};
    deflateInit(&z, 9);
    const std::string block(std::size_t(1) << 20, '\0');
    std::string packed;
    char out[1 << 16];
    std::size_t done = 0;
    do {
        // One block of 1 MiB is fed again and again, so 32 MiB takes 32 rounds and only the packed
        // output grows.
        const std::size_t n = std::min(block.size(), rawBytes - done);
        done += n;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        z.avail_in = uInt(n);
        const int flush = done == rawBytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            // A full output buffer may mean more is pending, so deflate is repeated until it
            // leaves room.
            deflate(&z, flush);
            packed.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    } while (done < rawBytes);
    deflateEnd(&z);
    return pngFile(width, height, bitDepth, colourType, false, packed);
}
