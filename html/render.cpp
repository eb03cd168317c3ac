/*
 * Sends a failed render's message to spdlog's default logger, which a test can swap.
 */
#include "html/render.h"

#include <spdlog/spdlog.h>

void html::log_render_failure(const RenderError& error)
{
    spdlog::error("web.page: template failed to render error={}", error.message);
}
