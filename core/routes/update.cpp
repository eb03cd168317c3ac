/*
 * Builds the redirect that carries the interrupted path to the update page.
 */
#include "core/routes/update.h"

#include "core/web/links.h"

web::Response routes::update::redirect_to_update(std::string_view path)
{
    return web::Response::see_other(web::with_query("/update", "next", path));
}
