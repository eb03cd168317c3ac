#pragma once
// An ordered list of HTTP header fields with case-insensitive names; a name may occur more than once.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

class Headers {
public:
    using Field = std::pair<std::string, std::string>;

    // Appends a field, keeping earlier fields of the same name.
    void add(std::string name, std::string value);
    // Replaces every field of this name by one field with `value`, placed where the first one was.
    void set(std::string_view name, std::string value);

    // The first value of the name, or nothing.
    std::optional<std::string_view> get(std::string_view name) const;
    std::vector<std::string_view> get_all(std::string_view name) const;
    bool contains(std::string_view name) const { return get(name).has_value(); }

    std::vector<Field>::const_iterator begin() const { return fields_.begin(); }
    std::vector<Field>::const_iterator end() const { return fields_.end(); }
    std::size_t size() const { return fields_.size(); }

private:
    std::vector<Field> fields_;
};

// True when the two names are equal ignoring ASCII case.
bool header_name_equals(std::string_view a, std::string_view b);

// True when every byte is visible ASCII (0x20-0x7E) or a tab: the only header values the server trusts as text.
bool is_header_text(std::string_view value);

// True when the value may be sent as a header value: no CR, LF or other control character except a tab.
// Values built from peer or request data pass this before they are set on an answer.
bool is_safe_header_value(std::string_view value);

} // namespace web
