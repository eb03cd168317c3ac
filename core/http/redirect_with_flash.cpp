/*
 * Records a one-shot message in the state, then answers with a redirect whose target is checked
 * before it is used.
 */
#include "core/http/redirect_with_flash.h"

#include "web/safe_back_path.h"

web::Response web::redirect_with_flash(const state::AppState& state, std::string_view flash_id,
                                       const std::optional<std::string>& return_path, std::string_view default_path)
{
    state::set_flash(state, {std::string(flash_id), false});
    // Empty both without a return path and when safe_back_path yields nothing, so one default
    // covers both.
    std::optional<std::string> back = return_path ? safe_back_path(*return_path) : std::nullopt;
    return Response::see_other(back.value_or(std::string(default_path)));
}
