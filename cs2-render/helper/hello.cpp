/*
 * Turns the parsed first line of a helper into a Hello through one table of members, which gives
 * each its name, its reader and whether it may be absent.
 */
#include "cs2-render/helper/hello.h"

#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
using render::helper::Hello;

// The helper leaves out the texts it has no value for, so an array form may end early as well.
constexpr Record<Hello, 6> hello_record{"Hello",
                                        {
                                            required<&Hello::protocol, read_int<std::uint32_t>>("protocol"),
                                            required<&Hello::renderer, read_int<std::uint32_t>>("renderer"),
                                            optional_trailing<&Hello::adapter, read_text>("adapter"),
                                            optional_trailing<&Hello::backend, read_text>("backend"),
                                            optional_trailing<&Hello::error, read_text>("error"),
                                            optional_trailing<&Hello::detail, read_text>("detail"),
                                        },
                                        {.array_form = ArrayForm::accepted}};

} // namespace

base::Result<Hello, RawError> render::helper::read_hello(const RawValue& value)
{
    // The table does all the checking, and its row order is also the order an array is read in, so
    // a row put in the middle would shift the later ones.
    return hello_record.read(value);
}
