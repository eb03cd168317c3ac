// The sign-in and status templates with frames the launcher's own list cannot give: one language, a preview
// language, a signed-in frame, hostile values.
#include "core/sign_in/sign_in_views.h"
#include "core/sign_in/status_views.h"
#include "core/sign_in/templates/licences.h"
#include "core/sign_in/templates/login.h"
#include "core/sign_in/templates/update_required.h"
#include "core/tests/languages.h"
#include "core/tests/text_count.h"
#include "core/page/render.h"

#include "html/tests/escaped.h"

#include <gtest/gtest.h>

namespace {

// The code is used twice, so it is copied and only the name is moved. The values are matched to
// the fields by position and must follow the order in which LocaleInfo declares them.
i18n::LocaleInfo row(std::string code, std::string name, i18n::LocaleStatus status, std::int32_t order)
{
    return {code, std::move(name), code, status, std::nullopt, order};
}

// Builds a frame around exactly the languages given, with the page shown in `code`. Without an
// account it is a guest's frame; the path "/login" and the version "1.4.0" are fixed, and a test
// that needs others overwrites them afterwards.
web::page::PageFrame frame(std::vector<i18n::LocaleInfo> rows, std::string_view code,
                           std::optional<std::string> account = std::nullopt)
{
    auto language = web::page::language_context(test::registry_of(std::move(rows)), code);
    return web::page::page_frame(std::move(language), std::nullopt, std::move(account), "/login", "1.4.0",
                                 std::nullopt);
}

std::string login(web::page::PageFrame frame)
{
    return web::page::render_template(sign_in::templates::render_login, routes::auth::LoginPage{std::move(frame)})
        .value();
}

using test::count;

// These two markers repeat the template's markup to the letter. A test that a marker is absent
// would pass for nothing once the classes change, so the language test also looks for each where
// it must be present.
const std::string block = "<div class=\"flex items-start gap-2 text-sm text-fg-muted\">";
const std::string preview = "<p class=\"font-medium text-fg-muted/60\">";

TEST(LoginTemplate, LanguageBlockFollowsTheLanguageList)
{
    using enum i18n::LocaleStatus;
    // Polish alone: no block at all.
    std::string alone = login(frame({row("pl", "Polski", public_, 0)}, "pl"));
    EXPECT_EQ(alone.find(block), std::string::npos);
    EXPECT_EQ(alone.find("action=\"/locale\""), std::string::npos);

    // One language offered and the page in a preview language: the icon and the preview line, no form.
    std::string previewed = login(frame({row("pl", "Polski", public_, 0), row("en", "English", hidden, 1)}, "en"));
    auto at = previewed.find(block);
    // The comparison below starts from this position, so the test has to stop here when the block
    // is missing.
    ASSERT_NE(at, std::string::npos);
    // The five characters are a line break and "<svg": the icon comes first in the block.
    EXPECT_EQ(previewed.compare(at + block.size(), 5, "\n<svg"), 0);
    EXPECT_EQ(previewed.find("action=\"/locale\""), std::string::npos);
    // The word is looked up in a registry of its own and escaped like template output, so the
    // check holds whatever the English text says.
    auto english = test::registry_of({row("en", "English", public_, 0)});
    std::string word = html_test::escaped(i18n::localizer::text(*i18n::texts::localizer_for(*english, "en"), "locale-preview"));
    EXPECT_NE(previewed.find(preview + "English · " + word + "</p>"), std::string::npos);

    // Three languages, the page in the second: three buttons in order, the second current; no preview line.
    std::string three = login(frame(
        {row("pl", "Polski", public_, 0), row("en", "English", public_, 1), row("de", "Deutsch", public_, 2)}, "en"));
    EXPECT_NE(three.find("<input type=\"hidden\" name=\"next\" value=\"/login\">"), std::string::npos);
    // One button for each of the three languages, and a single current mark; the full match for
    // English below shows that the mark is on the page's language.
    EXPECT_EQ(count(three, "name=\"locale\""), 3u);
    EXPECT_EQ(count(three, "aria-current=\"true\""), 1u);
    // Each search covers value, lang, class and label in one run, so a button with another
    // language's label or the wrong style is not found. The current button alone lacks the hover
    // style.
    auto pl = three.find("value=\"pl\" lang=\"pl\" class=\"text-left font-medium text-fg-muted hover:text-fg\">Polski<");
    auto en = three.find("value=\"en\" lang=\"en\" class=\"text-left font-medium text-fg\" aria-current=\"true\">English<");
    auto de = three.find("value=\"de\" lang=\"de\" class=\"text-left font-medium text-fg-muted hover:text-fg\">Deutsch<");
    // npos is the largest position, so a missing last button would satisfy the order checks below;
    // these stop the test first.
    ASSERT_NE(pl, std::string::npos);
    ASSERT_NE(en, std::string::npos);
    ASSERT_NE(de, std::string::npos);
    EXPECT_LT(pl, en);
    EXPECT_LT(en, de);
    EXPECT_EQ(three.find(preview), std::string::npos);
}

TEST(LoginTemplate, OutsideTextsAreEscaped)
{
    using enum i18n::LocaleStatus;
    // Three values from outside reach the page by different ways: a language name as a button's
    // text, the path as an attribute's value and the version as text. Each carries characters that
    // would end its place in the markup.
    auto page = frame({row("pl", "Polski", public_, 0), row("en", "<i>Eng\"lish</i>", public_, 1)}, "en");
    page.current_path = "/login?x=\"><script>";
    page.version = "1.4<b>";
    std::string html = login(std::move(page));
    EXPECT_NE(html.find(">&#60;i&#62;Eng&#34;lish&#60;/i&#62;</button>"), std::string::npos);
    EXPECT_NE(html.find("value=\"/login?x=&#34;&#62;&#60;script&#62;\""), std::string::npos);
    EXPECT_NE(html.find("v1.4&#60;b&#62;</bdi>"), std::string::npos);
    // The checks above prove one escaped place for each value; these two search the whole page, so
    // a second place that printed the path or the name raw would fail too.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<i>"), std::string::npos);
}

TEST(StatusTemplates, LicencesBackLinkFollowsTheAccount)
{
    // Both frames get a copy of the same rows, so the account "Ola" is the only difference between
    // the two pages.
    auto rows = test::public_languages();
    auto guest = web::page::render_template(sign_in::templates::render_licences,
                                            routes::status::LicencesPage{frame(rows, "en")})
                     .value();
    EXPECT_NE(guest.find("<a href=\"/login\" class=\"btn-primary mt-2 self-start\">Sign in</a>"), std::string::npos);
    EXPECT_NE(guest.find("<p class=\"eyebrow text-accent\">"), std::string::npos); // the hero texts

    auto signed_in = web::page::render_template(sign_in::templates::render_licences,
                                                routes::status::LicencesPage{frame(rows, "en", "Ola")})
                         .value();
    EXPECT_NE(signed_in.find("<a href=\"/dashboard\" class=\"btn-primary mt-2 self-start\">"), std::string::npos);
    // A signed-in player gets neither the way to sign in nor the hero texts that a guest sees.
    EXPECT_EQ(signed_in.find("href=\"/login\""), std::string::npos);
    EXPECT_EQ(signed_in.find("<p class=\"eyebrow text-accent\">"), std::string::npos);
}

TEST(StatusTemplates, DownloadAddressIsEscaped)
{
    routes::status::UpdateRequiredPage page{frame(test::public_languages(), "en"), "", "https://site.example/a\"b&c/download",
                                            "plain"};
    auto html = web::page::render_template(sign_in::templates::render_update_required, page).value();
    // Only the quote and the ampersand change, to &#34; and &#38;; the slashes and the colon stay,
    // so the link still leads to the same address.
    EXPECT_NE(html.find("<a href=\"https://site.example/a&#34;b&#38;c/download\""), std::string::npos);
}

} // namespace
