/*
 * Checks a form's content type and reads the inputs that never lead to a refusal: an unreadable
 * body or view query simply becomes an empty result.
 */
#include "web/forms/extract.h"

#include "web/headers.h"

namespace {

struct ViewQuery {
    std::optional<std::string> view;
    static constexpr std::array<web::forms::Field<ViewQuery>, 1> fields{{{"view", web::forms::assign<&ViewQuery::view>}}};
};

} // namespace

bool web::forms::has_form_content_type(const Request& request)
{
    auto type = request.headers().get("content-type");
    if (!type)
        return false;
    // Without a ";" find gives npos, and substr keeps the whole value.
    std::string_view essence = type->substr(0, type->find(';'));
    while (!essence.empty() && (essence.back() == ' ' || essence.back() == '\t'))
        essence.remove_suffix(1);
    return header_name_equals(essence, "application/x-www-form-urlencoded");
}

web::forms::Pairs web::forms::read_form_pairs(const Request& request)
{
    auto body = request.body();
    if (!body)
        return {};
    return base::form_urldecode(*body);
}

std::optional<std::string> web::forms::read_view_query(std::optional<std::string_view> query)
{
    if (!query)
        return std::nullopt;
    // A repeated "view" makes read_record fail, and that failure is turned into nothing here, as
    // is an empty value.
    auto record = read_record<ViewQuery>(base::form_urldecode(*query), std::span(ViewQuery::fields));
    if (!record || !record->view || record->view->empty())
        return std::nullopt;
    return record->view;
}
