#include "arena-format/text/message_number.h"

#include "arena-format/revision/canonical.h"

#include <cmath>

std::string arena::text::message_number(double value)
{
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    return revision::number_text(value);
}
