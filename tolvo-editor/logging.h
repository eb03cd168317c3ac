#pragma once
// The editor's log: its lines go to the standard error, which the launcher keeps in its editor.log and from which
// it shows the last line of an editor that ended at once.
#include <memory>
#include <spdlog/sinks/sink.h>

namespace editor {

// Installs the default logger writing to `sink`, every entry one line as base::OneLineLogger makes it: warnings
// and errors by default, SPDLOG_LEVEL choosing otherwise ("info", or per logger).
void start_logging(std::shared_ptr<spdlog::sinks::sink> sink);

} // namespace editor
