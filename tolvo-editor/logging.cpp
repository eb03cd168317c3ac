/*
 * Builds the default logger around the given sink; the environment's levels are loaded last, so
 * that they override the warning level set before.
 */
#include "tolvo-editor/logging.h"

#include "base/log_entry.h"

#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>

void editor::start_logging(std::shared_ptr<spdlog::sinks::sink> sink)
{
    auto logger = std::make_shared<base::OneLineLogger>("", spdlog::sinks_init_list{std::move(sink)});
    spdlog::set_level(spdlog::level::warn);
    logger->set_level(spdlog::level::warn);
    spdlog::set_default_logger(std::move(logger));
    spdlog::cfg::load_env_levels();
}
