#pragma once
// A text to copy: shown in a code line beside a button that puts it on the clipboard (the script copy.js). Pages
// use it where the player has to carry a command or an address elsewhere by hand.
#include "core/page/page_frame.h"

#include <string_view>

namespace web::page {

struct CopyBox {
    const PageFrame& frame;
    std::string_view shown;
    std::string_view copied;
    // The message id of the button's text.
    std::string_view label;
};

} // namespace web::page
