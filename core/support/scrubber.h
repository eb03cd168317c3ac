#pragma once
// Makes a text fit to leave the computer in a support bundle: the bundle's known secrets, bearer tokens, password
// values, long random-looking tokens, user folder names, e-mail addresses and IP addresses become fixed markers.
#include <string>
#include <string_view>
#include <vector>

namespace support::scrub {

// The secret texts of one bundle (a session token, the server's passwords and tokens): each secret as it is, in its
// debug-quoted form and in its JSON-escaped form, each form only when it has at least 6 characters, sorted by bytes
// and listed once; and the running user's home folder, which may lie where no folder named home shows the login name.
// Read-only after construction, so threads may share one.
class Scrubber {
public:
    // A `home` that is empty, relative or the root folder names no user and hides nothing.
    explicit Scrubber(std::vector<std::string> secrets, std::string home = {});

    const std::vector<std::string>& forms() const { return forms_; }
    const std::string& home() const { return home_; }

private:
    std::vector<std::string> forms_;
    std::string home_;
};

// The scrubbed copy of `text`. Never fails: every cut falls on a character boundary of valid UTF-8. The fixed
// patterns are compiled once per process; a pattern that does not compile is a program error ("the scrubber's
// patterns are valid").
std::string scrub(const Scrubber& scrubber, std::string_view text);

} // namespace support::scrub
