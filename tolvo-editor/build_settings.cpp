// The values the build compiles in; the definitions come from tolvo-editor/CMakeLists.txt.
#include "tolvo-editor/build_values.h"

editor::CompiledValues editor::compiled_values()
{
    CompiledValues values;
    values.allow_env = TOLVO_ALLOW_ENV != 0;
    values.channel = "nightly";
    if (std::string_view(TOLVO_API_ORIGIN).empty())
        values.api_url = std::nullopt;
    else
        values.api_url = TOLVO_API_ORIGIN;
    return values;
}
