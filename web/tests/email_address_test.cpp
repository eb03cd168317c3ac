// Which addresses a form may hand on: the shape a browser's e-mail input allows, within a mail path's lengths.
#include "web/forms/email_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EmailAddress, ShapesAndLengths)
{
    const std::string local64(64, 'a');
    // Exactly as long as a label may be; one more "b" in a case below makes it 64 and is refused.
    const std::string label63(63, 'b');
    // 64 + "@" + 63 + "." + 63 + "." + 61 = 254 octets.
    const std::string longest = local64 + "@" + label63 + "." + label63 + "." + std::string(61, 'c');
    struct Case {
        std::string address;
        bool accepted;
    };
    // The length cases break one limit at a time where they can. The longest address plus "c" has
    // 255 octets but a last label of only 62, so the total alone refuses it. 64 plus "a" makes a
    // local part of 65 in an address of 77 octets, so there the local part alone does.
    const Case cases[] = {
        {"nova@example.com", true},
        {"nova.new+cs2@mail.example.co.uk", true},
        {"o'brien_{x}@a-b.cz", true},
        {longest, true},
        {longest + "c", false},
        {std::string(300, 'n') + "@x.com", false},
        {local64 + "a@example.com", false},
        {"n@" + label63 + "b.com", false},
        {"<script>alert(1)</script>@x.com", false},
        {"\"nova\"@example.com", false},
        {"nova @example.com", false},
        {"nova@example.com\n", false},
        {"nová@example.com", false},
        {"nova@localhost", false},
        {"nova@-example.com", false},
        {"nova@example-.com", false},
        {"nova@example..com", false},
        {"nova@example.com.", false},
        {"nova@@example.com", false},
        {"nova@a@example.com", false},
        {"@example.com", false},
        {"nova", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Names the address in a failure, as the check itself would show only true or false.
        SCOPED_TRACE(c.address);
        EXPECT_EQ(web::forms::is_email_address(c.address), c.accepted);
    }
}

} // namespace
