// The one shared random source of a scene: seedable, the same sequence on every machine.
#pragma once

#include <cstdint>

namespace mw {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x6d61726c6f77696eull) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Random(n): a uniform integer 0 <= r < n; Random(0) (and any n <= 0) gives 0.
    int Range(int n);
    // A uniform integer min <= r < maxExclusive; min when the range is empty.
    int Range(int min, int maxExclusive);
    // A uniform float in the closed range [min, max].
    float Range(float min, float max);
    // A uniform float in [0, 1].
    float Value();

    std::uint64_t NextU64();

private:
    std::uint64_t s_[4];
};

}  // namespace mw
