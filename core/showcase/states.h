#pragma once
// The answers to the pages' showcase asks: per ask, whether its pictures are ready (and which exist), on their way,
// paused while CS2 runs, unavailable for a reason, or off. Answering is also what drives the showcase: it records
// the arenas a session may see, switches the cache to the installed CS2 build, starts the worker, queues render
// jobs and starts the entry tasks that fetch arena documents.
#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"
#include "core/showcase/entry_task.h"
#include "core/showcase/showcase.h"

#include "core/ports/desktop_services.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace showcase {

// What the answer needs of the CS2 install: its build's file-name-safe label and its folder.
struct InstallFacts {
    std::string label;
    std::filesystem::path folder;
};

struct AnswerServices {
    std::shared_ptr<ports::Clock> clock;
    std::shared_ptr<const contract::client::ApiClient> api;
    // Blocking; nothing when the build, the folder or the set-up record is not known.
    std::function<std::optional<InstallFacts>()> read_install;
    Spawn spawn; // where entry tasks run
};

// A row with no stills, key, poster or gameplay.
ShowcaseEntryState entry_row(const ShowcaseAsk& ask, ShowcaseStatus status, std::optional<ShowcaseReason> reason);

// One row per ask, in ask order. With `remember` the session may see every asked arena (the page has just listed
// them from the service). Never fails: every trouble is answered inside the rows. Blocking.
std::vector<ShowcaseEntryState> answer_states(const std::shared_ptr<Showcase>& showcase,
                                              const AnswerServices& services, const web::DigestedContext& context,
                                              const std::vector<ShowcaseAsk>& asks, bool remember);

// Tidies the folder for the build and loads its index; stops the worker first when another build was current.
void switch_build(Showcase& showcase, const std::string& label, std::uint32_t version, bool had_build);

} // namespace showcase
