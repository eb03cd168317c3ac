// The texts that ship: every language defines exactly the launcher's message inventory, in resource order, with
// the inventory's variables, and its plural selections use exactly the CLDR categories of its locale.
#include "i18n/fluent/ast.h"
#include "i18n/languages.h"
#include "i18n/localizer.h"
#include "i18n/resources.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace ast = i18n::fluent::ast;

// What one inventory line asks of a message. Each name in plural_variables is also in variables.
struct InventoryEntry {
    std::string id;
    std::set<std::string> variables;
    std::set<std::string> plural_variables;
};

// Resource name to its messages in order.
std::map<std::string, std::vector<InventoryEntry>> load_inventory()
{
    // If the file cannot be opened the loop reads nothing and the inventory stays empty, which the
    // size check at the start of the test reports.
    std::ifstream in(I18N_TESTS_DIR "/message_inventory.txt");
    std::map<std::string, std::vector<InventoryEntry>> inventory;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string resource;
        InventoryEntry entry;
        // A line is the resource, the message id and then any number of variables, all split at
        // white space.
        words >> resource >> entry.id;
        for (std::string variable; words >> variable;) {
            bool plural = variable.back() == '*';
            // Drops the leading sign and, for a plural variable, the closing star: $count* has 7
            // characters, so 7 - 1 - 1 = 5 are taken from position 1, giving count. For $step it
            // is 5 - 1 = 4.
            std::string name = variable.substr(1, variable.size() - 1 - (plural ? 1 : 0));
            entry.variables.insert(name);
            if (plural)
                entry.plural_variables.insert(name);
        }
        // Messages are kept in the order of the file, because the test compares them by position.
        inventory[resource].push_back(std::move(entry));
    }
    return inventory;
}

// One select expression. The variable stays empty when the selector is not a plain variable, and
// default_key stays empty when the default variant has a numeric key.
struct Selection {
    std::string variable;
    std::set<std::string> keys; // category names; numeric keys are exact matches and not counted
    std::string default_key;
};

// Gathered over a whole message, nested placeables and variants included, and filled by the two
// collect functions.
struct MessageUse {
    std::set<std::string> variables;
    std::vector<Selection> selections;
};

// Declared ahead because the two overloads call each other: a pattern holds expressions, and the
// variants of a select expression hold patterns.
void collect(const ast::Pattern& pattern, MessageUse& use);

// Walks one expression and adds what it finds to use, which is never cleared here; the caller
// passes a fresh one for each message. Kinds of expression without a branch below add nothing.
void collect(const ast::Expression& expression, MessageUse& use)
{
    if (auto* variable = std::get_if<ast::VariableReference>(&expression.value)) {
        use.variables.insert(variable->id);
    } else if (auto* placeable = std::get_if<ast::Placeable>(&expression.value)) {
        collect(*placeable->expression, use);
    } else if (auto* select = std::get_if<ast::SelectExpression>(&expression.value)) {
        Selection selection;
        if (auto* selector = std::get_if<ast::VariableReference>(&select->selector->value))
            selection.variable = selector->id;
        // The selector is walked as well, so a variable that is selected on but never shown still
        // counts as used.
        collect(*select->selector, use);
        for (const auto& variant : select->variants) {
            if (auto* key = std::get_if<ast::Identifier>(&variant.key)) {
                selection.keys.insert(key->name);
                if (variant.is_default)
                    selection.default_key = key->name;
            }
            // Every variant is searched, so a variable that appears in just one plural form is
            // still found.
            collect(variant.value, use);
        }
        // Added after the variants have been walked, so a selection nested in a variant comes
        // before the one around it.
        use.selections.push_back(std::move(selection));
    }
}

void collect(const ast::Pattern& pattern, MessageUse& use)
{
    for (const auto& element : pattern.elements)
        if (auto* placeable = std::get_if<ast::Placeable>(&element))
            collect(*placeable->expression, use);
}

// Asks ICU for the plural keywords of a language, for example one and other for English, or one,
// few, many and other for Polish. The raw pointers ICU returns belong to the caller, hence the
// unique_ptr around each.
std::set<std::string> plural_categories(std::string_view code)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(std::string(code).c_str()), status));
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    std::set<std::string> categories;
    // The enumeration ends with a null pointer; the string is copied into the set at once, as it
    // belongs to the enumeration.
    while (const char* keyword = keywords->next(nullptr, status))
        categories.insert(keyword);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return categories;
}

// Walks each language, resource and message in step with the inventory. Assertions guard what
// later steps index or dereference, and a failed one ends the test for the remaining languages
// too; the other checks are expectations, so one run can report many wrong texts.
TEST(ShippedResources, EveryLanguageDefinesTheInventoryWithItsPluralCategories)
{
    auto inventory = load_inventory();
    ASSERT_EQ(inventory.size(), i18n::resource_names.size());

    auto parsed = i18n::parse_resources(i18n::compiled_locales());
    ASSERT_TRUE(parsed.has_value()) << i18n::broken_resources_message(parsed.error());

    for (auto code : i18n::language_codes) {
        SCOPED_TRACE(std::string(code));
        auto language = parsed->find(code);
        ASSERT_NE(language, parsed->end()) << "no texts are compiled in for this language";
        ASSERT_EQ(language->second.size(), i18n::resource_names.size());
        auto categories = plural_categories(code);

        for (size_t r = 0; r < i18n::resource_names.size(); ++r) {
            std::string name(i18n::resource_names[r]);
            // Throws when the inventory has no section of this name, which equal counts alone do
            // not rule out.
            const auto& expected = inventory.at(name);
            std::vector<const ast::Message*> messages;
            // The parsed resources carry no name here, so position r has to mean the same resource
            // as in resource_names.
            for (const auto& entry : language->second[r]->body) {
                EXPECT_FALSE(std::holds_alternative<ast::Term>(entry)) << name << ": terms are not used";
                if (auto* message = std::get_if<ast::Message>(&entry))
                    messages.push_back(message);
            }
            // Equal sizes make expected[m] valid in the loop below. A missing message is reported
            // here as a count, before any id is compared.
            ASSERT_EQ(messages.size(), expected.size()) << name;
            for (size_t m = 0; m < messages.size(); ++m) {
                const auto& message = *messages[m];
                const auto& want = expected[m];
                SCOPED_TRACE(name + ": " + want.id);
                ASSERT_EQ(message.id, want.id) << "messages out of inventory order";
                ASSERT_TRUE(message.value.has_value());
                EXPECT_TRUE(message.attributes.empty());
                MessageUse use;
                collect(*message.value, use);
                EXPECT_EQ(use.variables, want.variables);
                std::set<std::string> selected;
                for (const auto& selection : use.selections) {
                    selected.insert(selection.variable);
                    // A key outside the language's categories could never be chosen by number,
                    // such as [few] in an English text.
                    for (const auto& key : selection.keys)
                        EXPECT_TRUE(categories.count(key)) << "[" << key << "] is no plural category here";
                    for (const auto& category : categories) {
                        // A default other than [other] may stand in for the fraction-only category.
                        bool covered_by_default = category == "other" && selection.default_key != "other";
                        // For example, a Polish selection with [one], [few] and a default of
                        // [many] passes without [other], since fractions then take the default.
                        // With [other] as default, each of the remaining categories needs its own
                        // variant.
                        EXPECT_TRUE(selection.keys.count(category) || covered_by_default)
                            << "[" << category << "] is missing";
                    }
                }
                // Equality works both ways: each starred variable must be selected on, and no
                // selection may use a variable without a star.
                EXPECT_EQ(selected, want.plural_variables);
            }
        }
    }
}

// Texts that other parts of the program name word for word.
TEST(ShippedResources, NamedTextsAreWordForWord)
{
    struct Case {
        const char* code;
        const char* id;
        const char* text;
    };
    const Case cases[] = {
        {"en", "flash-signed-out", "You have been signed out. See you soon!"},
        {"pl", "flash-signed-out", "Wylogowano. Do zobaczenia!"},
        {"en", "server-error-upgrade-required", "This launcher is too old. Update it."},
        {"en", "error-unknown", "Something went wrong. Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.id);
        // The list holds this one row, with no fallback named. The chain still ends in Polish, so
        // an English text that went missing would show up as the Polish one, or as the bare id,
        // and fail the comparison.
        const std::vector<i18n::LocaleInfo> rows{{c.code, c.code, c.code, i18n::LocaleStatus::public_, std::nullopt, 0}};
        auto localizer = i18n::localizer::new_localizer(i18n::resources(), rows, c.code);
        EXPECT_EQ(i18n::localizer::text(*localizer, c.id), c.text);
    }
}

} // namespace
