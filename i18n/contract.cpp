/*
 * Logs, flushes, then prints and aborts; the flush matters because std::abort skips the cleanup
 * that writes buffered lines.
 */
#include "i18n/contract.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

void i18n::detail::broken_contract(std::string_view what)
{
    spdlog::critical("i18n.contract: an internal contract is broken what={}", what);
    spdlog::default_logger()->flush();
    std::fprintf(stderr, "broken internal contract: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}
