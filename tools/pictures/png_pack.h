#pragma once
// Lossless PNG packing: the same pixels in the smallest file we can make of them.
//
// The picture is stored in every form its pixels allow (a palette of 1, 2, 4 or 8 bits when it
// has at most 256 colours, alpha included; grey or grey and alpha when every pixel is grey; RGB
// when every pixel is opaque; RGBA always), each row filtered in the ways PNG offers, compressed
// with libdeflate at its strongest level; the smallest file wins. Every form decodes, in any PNG
// reader that expands to 8-bit RGBA (palette and tRNS to alpha, grey to RGB), to exactly the
// pixels given, transparent pixels' colours included. Nothing but the pixels is written: no
// gamma, colour profile or text chunks.
#include <cstdint>
#include <string>
#include <vector>

namespace zentle::pictures {

struct Rgba {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // w * h * 4 bytes, the top row first
};

enum class PngForm { Any, Palette, Grey, GreyAlpha, Rgb, RgbaForm };

/// The name of a form, for reports ("palette 4-bit", "grey+alpha", ...).
std::string formName(PngForm form, int bits);

struct Packed {
    std::vector<uint8_t> bytes;  // empty when `only` names a form the pixels do not allow
    PngForm form = PngForm::Any;
    int bits = 8;  // bits per sample (palette index or channel)
};

/// The smallest PNG of `picture`; with `only`, the smallest in that form.
Packed packPng(const Rgba& picture, PngForm only = PngForm::Any);

}  // namespace zentle::pictures
