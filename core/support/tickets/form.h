#pragma once
// The new-ticket form: reading the posted pairs, the local checks of the title and the body, the context the form
// was opened with, and the ticket request filed with the web service.
#include "core/error/api_errors.h"

#include "contract/client/bodies.h"
#include "contract/support.h"
#include "core/config/core_config.h"
#include "i18n/localizer.h"
#include "web/forms/record_reader.h"

#include "base/uuid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickets {

enum class SupportPage { tickets, training, arena, set, local_server, matches, other };

std::string_view to_text(SupportPage page);

struct NewTicketForm {
    std::string kind;
    std::string title;
    std::string body;
    std::string page;
    std::string arena;
    std::string set;
    std::vector<base::Uuid> attachment_ids;
    bool logs = false;
    bool diagnostics = false;
    friend bool operator==(const NewTicketForm&, const NewTicketForm&) = default;
};

// Where the form was opened: the page is one of the known pages (tickets otherwise), the arena a text of 1 to 64
// characters without control characters, the set a UUID; what does not read is absent.
struct TicketContext {
    SupportPage page = SupportPage::tickets;
    std::optional<std::string> arena;
    std::optional<base::Uuid> set;
    friend bool operator==(const TicketContext&, const TicketContext&) = default;
};

inline constexpr std::size_t title_limit = 120;
inline constexpr std::size_t body_limit = 5000;

// The kind of its exact name; anything else, the empty text included, is a bug report.
contract::SupportKind read_kind(std::string_view text);

TicketContext ticket_context(std::string_view page, std::string_view arena, std::string_view set);

// Each CR LF pair as one LF; a lone CR or LF stays.
std::string normalize_newlines(std::string_view text);

// The form of the posted pairs: the first value of each text field (the body's line ends normalised), a part
// ticked when any pair of its name holds "1", and every attachment id that reads as a UUID, in order.
NewTicketForm read_form(const web::forms::Pairs& pairs);

// The field messages of the local checks, or nothing when both fields pass. Only the first failing rule of a field
// is told.
std::optional<web::error::FormErrors> check_form(const NewTicketForm& form, const i18n::Localizer& localizer);

// The request that files the ticket: the kind, the title as typed, the body, the context with the launcher's
// version and channel, and the attachment ids.
contract::client::NewTicketRequest ticket_request(const NewTicketForm& form, const config::CoreConfig& config,
                                                  std::vector<base::Uuid> attachment_ids);

} // namespace tickets
