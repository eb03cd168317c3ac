#pragma once
// The forms of the player's account: e-mail, currency, connections and the creator application.
// A field's name is also the key that the pages send.
#include "web/forms/record_reader.h"

#include <array>
#include <optional>
#include <string>

namespace web::forms {

struct CreatorApplyForm {
    std::string code;
    std::string message;
    static constexpr std::array<Field<CreatorApplyForm>, 2> fields{{
        {"code", assign<&CreatorApplyForm::code>},
        {"message", assign<&CreatorApplyForm::message>},
    }};
};

// An account without a password has no password input, so its form sends the address alone.
struct EmailForm {
    std::string email;
    std::optional<std::string> current_password;
    static constexpr std::array<Field<EmailForm>, 2> fields{{
        {"email", assign<&EmailForm::email>},
        {"current_password", assign<&EmailForm::current_password>},
    }};
};

// The currency the profile page shows prices in.
struct CurrencyForm {
    std::string currency;
    static constexpr std::array<Field<CurrencyForm>, 1> fields{{{"currency", assign<&CurrencyForm::currency>}}};
};

struct ValveConnectionForm {
    std::string auth_code;
    std::string share_code;
    static constexpr std::array<Field<ValveConnectionForm>, 2> fields{{
        {"auth_code", assign<&ValveConnectionForm::auth_code>},
        {"share_code", assign<&ValveConnectionForm::share_code>},
    }};
};

} // namespace web::forms
