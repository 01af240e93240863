// Sound files (WAV or Ogg Vorbis) come from the content folder, which a damaged install can change: any bytes must
// parse or be refused, and what parses must describe samples that lie inside those bytes.
#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mw::WavInfo info;
    std::string error;
    // WAV or Ogg Vorbis, as the audio layer reads them.
    if (!mw::ParseClip(bytes, info, error)) return 0;
    if (info.channels != 1 && info.channels != 2) std::abort();
    if (info.bitsPerSample != 8 && info.bitsPerSample != 16) std::abort();
    if (info.frequency <= 0 || info.frames < 0) std::abort();
    if (info.ogg) return 0;  // a compressed stream's length is not bounded by its size
    const long long sampleBytes = static_cast<long long>(info.frames) * info.channels * (info.bitsPerSample / 8);
    if (sampleBytes > static_cast<long long>(size)) std::abort();
    return 0;
}
