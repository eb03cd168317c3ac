#pragma once
// Private to the i18n library: writing a list of error records as one bracketed, comma-separated line.
#include <string>
#include <vector>

namespace i18n::fluent {

template <typename Record>
std::string bracketed_list(const std::vector<Record>& records)
{
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += records[i].to_string();
    }
    return text + "]";
}

} // namespace i18n::fluent
