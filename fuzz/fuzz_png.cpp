// PNG decoding: any bytes are decoded or refused; a picture that decodes has a size and as many
// pixels as that size says.
#include "fuzz/fuzz_common.h"
#include "platform/texture.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    auto t = Texture::decodePng(data, size, "fuzz.png");
    if (!t) return 0;
    if (t->width() <= 0 || t->height() <= 0) abort();
    if (t->pixels().size() != size_t(t->width()) * size_t(t->height())) abort();
    return 0;
}
