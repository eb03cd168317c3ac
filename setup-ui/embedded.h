#pragma once
// The files compiled into the setup program: its texts (locales/<code>/setup.ftl) and its page (assets/dist, with
// the fonts the page declares and their licences).
#include "base/embedded_file.h"

#include <span>

namespace setup::ui {

std::span<const base::EmbeddedFile> locale_files();
// Paths below assets/dist: "index.html", "setup.css", "setup.js", "img/mark.svg", "fonts/...".
std::span<const base::EmbeddedFile> page_assets();

} // namespace setup::ui
