/*
 * Turns the program's arguments into an Options value, and takes the RCON password out of a config
 * file's text. parse_options walks the arguments once, pairs each "+name" and each listed "-name"
 * with the argument after it, and stops at the first value that does not read. rcon_password_in
 * works on text alone: its caller opens the files collected in exec_files and decides which
 * password wins.
 */
#include "tools/fake_cs2/options.h"

#include <charconv>
#include <set>
#include <string_view>

namespace {

// Options that take a value; every other "-name" stands alone.
const std::set<std::string_view> valued_launch_options = { "-ip", "-port", "-maxplayers", "-steamid", "-game" };

template <typename T> bool read_number(const std::string& text, T& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must fill the whole text: "27015x" stops before the end and "70000" is out of
    // range for a 16-bit port, so both are refused.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<fake_cs2::Options> fake_cs2::parse_options(const std::vector<std::string>& arguments, std::string& error)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& name = arguments[i];
        bool valued = name.starts_with('+') || valued_launch_options.contains(name);
        // An unlisted option is skipped without its value; a plain word after it then comes
        // through here and is skipped as well.
        if (!valued) {
            if (name == "-dedicated")
                options.dedicated = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // The next argument is consumed whatever it looks like, so "-port -dedicated" fails as a
        // bad number. Options without a branch below, such as "-maxplayers", have their value
        // dropped here.
        const auto& value = arguments[++i];
        if (name == "-ip")
            options.ip = value;
        else if (name == "-port" && !read_number(value, options.port)) {
            error = "-port needs a number: " + value;
            return std::nullopt;
        } else if (name == "-steamid" && !read_number(value, options.player)) {
            error = "-steamid needs a number: " + value;
            return std::nullopt;
        } else if (name == "+map")
            options.map = value;
        else if (name == "+exec")
            options.exec_files.push_back(value);
        else if (name == "+rcon_password")
            options.rcon_password = value;
        else if (name == "+connect")
            options.connect = value;
    }
    return options;
}

std::optional<std::string> fake_cs2::rcon_password_in(std::string_view config)
{
    std::optional<std::string> found;
    while (!config.empty()) {
        auto end = config.find('\n');
        auto line = config.substr(0, end);
        config = end == std::string_view::npos ? std::string_view() : config.substr(end + 1);
        auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            continue;
        line.remove_prefix(start);
        constexpr std::string_view key = "rcon_password";
        // A blank must follow the name, so "rcon_password_old x" does not match.
        if (!line.starts_with(key) || line.size() == key.size()
            || (line[key.size()] != ' ' && line[key.size()] != '\t'))
            continue;
        auto value = line.substr(key.size());
        auto first = value.find_first_not_of(" \t");
        value = first == std::string_view::npos ? std::string_view() : value.substr(first);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        // Trailing blanks and the carriage return had to go first, or the closing quote would not
        // be the last character.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A later line replaces an earlier one, and an empty quoted value still counts as found.
        found = std::string(value);
    }
    return found;
}
