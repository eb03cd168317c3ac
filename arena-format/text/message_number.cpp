#include "arena-format/text/message_number.h"

#include "arena-format/revision/canonical.h"

#include <cmath>

std::string arena::text::message_number(double value)
{
    std::string out;
    append_message_number(value, out);
    return out;
}

void arena::text::append_message_number(double value, std::string& out)
{
    if (value == 0)
        out += std::signbit(value) ? "-0" : "0";
    else
        revision::append_number_text(value, out);
}
