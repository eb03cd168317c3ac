// The editor's log reaches the launcher's editor.log and the line it shows of an editor that ended at once: each
// entry is one line of UTF-8 under its cut, whatever the texts from outside in it hold.
#include "tolvo-editor/logging.h"

#include "base/log_entry.h"
#include "test-support/log_lines.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

namespace {

TEST(EditorLog, EachEntryIsOneLineOfUtf8UnderTheCutWhateverItsOutsideTextsHold)
{
    auto previous = spdlog::default_logger();
    std::ostringstream out;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    editor::start_logging(sink);
    const auto texts = test_support::crafted_outside_texts();
    for (const auto& crafted : texts)
        spdlog::warn("editor.open: the arena could not be opened error={}", crafted.text);
    spdlog::info("editor.open: below the default level");
    spdlog::set_default_logger(previous);
    const std::string text = out.str();
    EXPECT_EQ(test_support::log_lines(text).size(), texts.size()) << text.substr(0, 2000);
    EXPECT_EQ(test_support::one_line_faults(text, base::log_entry_limit + 64), "");
}

} // namespace
