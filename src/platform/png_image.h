#pragma once
// Reading PNG files without trusting them. Every picture the game loads comes through here.
//
// Rules:
// - Only PNG is decoded (no other format is guessed from the bytes).
// - The header is read first: a picture wider or taller than kMaxPngSide is refused before any
//   pixel memory is taken; every chunk must fit in the file, and no chunk but the picture data
//   may be larger than kMaxPngChunk.
// - A file that ends early is an error at once (it is never padded out).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zentle {

inline constexpr uint32_t kMaxPngSide = 8192;
inline constexpr size_t kMaxPngChunk = 2u << 20;

struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, the top row first
};

/// Decodes PNG bytes into 8-bit RGBA. False with *error (the reason, without the file's name)
/// on anything else.
bool decodePngRgba(const uint8_t* data, size_t size, PngPixels& out, std::string* error);

}  // namespace zentle
