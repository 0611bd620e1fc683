// WAV decoding: any bytes are decoded or refused with a message naming the file; a clip that
// decodes has a sane rate, channel count and whole frames of samples.
#include "fuzz/fuzz_common.h"
#include "platform/audio.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string error;
    auto clip = AudioClip::decodeWav(data, size, "fuzz.wav", &error);
    if (!clip) {
        if (error.find("fuzz.wav") == std::string::npos) abort();
        return 0;
    }
    if (clip->sampleRate <= 0 || clip->channels <= 0) abort();
    if (clip->samples.size() % size_t(clip->channels) != 0) abort();
    return 0;
}
