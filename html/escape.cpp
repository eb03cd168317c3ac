#include "html/escape.h"

#include <array>
#include <cstddef>

namespace {

// The reference of each escaped byte; nullptr for bytes copied as they are. All references are five bytes long.
constexpr std::array<const char*, 256> references = [] {
    std::array<const char*, 256> table{};
    table[static_cast<unsigned char>('"')] = "&#34;";
    table[static_cast<unsigned char>('&')] = "&#38;";
    table[static_cast<unsigned char>('\'')] = "&#39;";
    table[static_cast<unsigned char>('<')] = "&#60;";
    table[static_cast<unsigned char>('>')] = "&#62;";
    return table;
}();

constexpr std::size_t reference_length = 5;

} // namespace

void html::append_escaped(std::string& out, std::string_view text)
{
    const char* run = text.data();
    const char* const end = text.data() + text.size();
    for (const char* p = run; p != end; ++p) {
        const char* reference = references[static_cast<unsigned char>(*p)];
        if (reference == nullptr)
            continue;
        out.append(run, static_cast<std::size_t>(p - run));
        out.append(reference, reference_length);
        run = p + 1;
    }
    out.append(run, static_cast<std::size_t>(end - run));
}
