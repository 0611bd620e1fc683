// Ogg Vorbis checking: any bytes are accepted or refused with a message naming the file; a clip
// that passes has a sane rate, channel count and length, and no samples (the output decodes it).
#include "fuzz/fuzz_common.h"
#include "platform/audio.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string error;
    auto clip = AudioClip::decodeOggHeader(data, size, "fuzz.ogg", &error);
    if (!clip) {
        if (error.find("fuzz.ogg") == std::string::npos) abort();
        return 0;
    }
    if (clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2)) abort();
    if (clip->streamFrames == 0 || !clip->samples.empty()) abort();
    return 0;
}
