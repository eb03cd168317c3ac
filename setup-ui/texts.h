#pragma once
// The setup window's texts in its eleven languages: the language picked once from the system's, the localizer over
// the compiled-in setup.ftl files, and the builders that turn the window's state into the ready-made strings the
// page places (its fixed texts, each screen's texts, a folder check's and a progress report's), with sizes, times
// and exit codes written out.
#include "setup-core/damage.h"
#include "setup-core/flow.h"
#include "setup-core/install.h"
#include "setup-core/progress.h"
#include "setup-core/run.h"

#include "i18n/localizer.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace setup::texts {

// Key to text, sorted by key.
using TextsMap = std::map<std::string, std::string, std::less<>>;

inline constexpr std::array<std::string_view, 11> LOCALES = {"pl", "en", "de", "fr", "es", "ru",
                                                             "uk", "it", "cs", "sv", "sk"};

struct Language {
    std::string_view code;
    std::string_view native_name;
};
// Every language but the base one, whose row the localizer adds.
inline constexpr std::array<Language, 10> LANGUAGES = {{{"en", "English"},
                                                        {"de", "Deutsch"},
                                                        {"fr", "Français"},
                                                        {"es", "Español"},
                                                        {"ru", "Русский"},
                                                        {"uk", "Українська"},
                                                        {"it", "Italiano"},
                                                        {"cs", "Čeština"},
                                                        {"sv", "Svenska"},
                                                        {"sk", "Slovenčina"}}};

// The ids the page's fixed markup needs.
extern const std::array<std::string_view, 57> PAGE_TEXT_IDS;

struct ViewFacts {
    std::optional<std::string> payload_version;
    std::optional<Installation> installed;
    std::uint64_t unsent_runs = 0;
    bool editor_kept = false;
    bool last_install_cut_off = false;
    // The install folder the last uninstall had to leave, told on the uninstalled screen.
    std::optional<FolderLeft> folder_left = {};
    // Where this run's log is, shown on the failure screen; empty when the run keeps none.
    std::string log_path = {};
    // What a repair would put back in the install, told on the Manage screen and where a launch failed.
    damage::Damage damage = {};
    // The launch the player asked for did not start the launcher: why, in the system's words (empty when the
    // launcher's program is damaged, which the damage tells).
    std::optional<std::string> launch_failed = {};
};

// One of the eleven codes for the system's first interface language ("en" when there is none or it is not one of
// them).
std::string_view pick_language(std::optional<std::string_view> system_language);
// The first of the user's preferred interface languages as the system states it (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG); nothing when none is set.
std::optional<std::string> system_language();
// The language rows and parsed resources, built once; the program stops with "locales/*/setup.ftl must be valid
// Fluent" when a compiled-in file does not parse.
const std::vector<i18n::LocaleInfo>& language_rows();
const i18n::ResourceMap& resources();
std::shared_ptr<const i18n::Localizer> localizer(std::string_view code);

TextsMap page_texts(const i18n::Localizer& localizer);
// The figures of the space lines add up: the needed bytes and the space kept free beside them, less the free space,
// are what the disk lacks. So the need is counted in whole MB rounded up (as the folder check counts it) and the
// free space in whole MB rounded down.
TextsMap check_texts(const FolderCheck& check, std::uint64_t needed_bytes, const i18n::Localizer& localizer);
TextsMap view_texts(const Screen& screen, const ViewFacts& facts, const i18n::Localizer& localizer);
// The phase text and, while the run goes on with an estimate, the time text.
std::pair<std::string, std::optional<std::string>> progress_texts(const Progress& progress,
                                                                  const i18n::Localizer& localizer);
// What the failure screen says when no program on the computer opens the log at `log_path`.
std::string log_not_opened_text(const std::string& log_path, const i18n::Localizer& localizer);
// Whole GB from 1 GiB on, else MB rounded up and at least 1 (binary units under the usual labels).
std::string size_text(std::uint64_t bytes, const i18n::Localizer& localizer);
// Decimal digits, never grouped.
std::string code_text(std::int32_t code);
// The address of a page of the service's web site in the language; nothing for a key without a page.
std::optional<std::string> page_url(std::string_view site_address, std::string_view language, std::string_view key);

} // namespace setup::texts
