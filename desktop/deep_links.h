#pragma once
// How links of the program's schemes reach the running launcher: as arguments of its own start, and handed over
// by a later start of the program. Each recognised link gets a task of its own that does its work at once and
// shows the resulting page in "main" once the first page has loaded. The handlers run on the GUI thread.
#include "desktop/launcher.h"

#include "core/deeplink/deep_link.h"

#include "platform/shell/single_instance.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The links among a start's arguments (argv[0] is not looked at).
std::vector<std::string> start_links(const ShellContext& context, std::span<const std::string> args);

// A later start of the program: its links go to on_deep_link_event, then "main" comes forward.
void on_second_instance(Shell& shell, const platform::shell::SecondStart& start);

// Links newly handed to the program, in order.
void on_deep_link_event(Shell& shell, const std::vector<std::string>& urls);

// One link text: logged and dropped when it is no link of the program, dropped before the setup hook has run,
// else worked on in its own task.
void open_deep_link(Shell& shell, std::string_view text);

} // namespace desktop
