#pragma once
// One number for what a picture or a cached result was made from, to tell "the same as last time" without keeping
// the inputs: each value is mixed in turn (order counts). Only compared within one run; never stored.
#include <bit>
#include <cstdint>
#include <string_view>

namespace base {

class Stamp {
public:
    void mix(std::uint64_t value) { h_ = std::rotl((h_ ^ value) * 0x100000001b3ULL, 29); }
    // A float by its bits: 0.0 and -0.0 count apart, and a NaN equals itself.
    void mix_float(float value) { mix(std::bit_cast<std::uint32_t>(value)); }
    // A text's length and then its bytes, so that ("ab", "c") and ("a", "bc") differ.
    void mix_text(std::string_view text)
    {
        mix(text.size());
        for (unsigned char c : text)
            mix(c);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

} // namespace base
