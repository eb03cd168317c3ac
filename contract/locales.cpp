/*
 * Reads the service's languages from JSON, one at a time or as a list. The list overload takes its
 * rows through the LocaleInfo reader, which goes by a constexpr table of members and in turn reads
 * the status through the LocaleStatus overload. A record may come as an object or as an array, and
 * in an array the order of the table's entries decides which position fills which member.
 */
#include "contract/locales.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;
using contract::LocaleInfo;
using contract::LocaleStatus;
using contract::read_as;

// More than the languages the service offers: the launcher's eleven, and some more.
constexpr contract::ListLimit languages_limit{"locales", 64};

// In the order of LocaleStatus. The third enumerator is public_ because public is a C++ keyword;
// the word on the wire has no underscore.
constexpr EnumVariant status_words[] = {{"disabled"}, {"hidden"}, {"public"}};

// Every position of the array form must be there, fallback's too (null allowed).
constexpr Record<LocaleInfo, 6> locale_record{"LocaleInfo",
                                              {
                                                  required<&LocaleInfo::code, contract::read_word>("code"),
                                                  required<&LocaleInfo::native_name,
                                                           contract::read_title>("native_name"),
                                                  required<&LocaleInfo::format_locale,
                                                           contract::read_word>("format_locale"),
                                                  required<&LocaleInfo::status, read_as<LocaleStatus>>("status"),
                                                  optional<&LocaleInfo::fallback, contract::read_word>("fallback"),
                                                  required<&LocaleInfo::sort_order, contract::number_within<version, std::int32_t>>("sort_order"),
                                              },
                                              {.array_form = ArrayForm::accepted}};

} // namespace

// No catch-all is passed here, so a new status word needs both an enumerator and a table entry at
// the same position.
contract::ReadResult<contract::LocaleStatus> contract::read_json(const JsonValue& value,
                                                                std::type_identity<LocaleStatus>)
{
    return read_enumeration<LocaleStatus>(value, status_words);
}

contract::ReadResult<contract::LocaleInfo> contract::read_json(const JsonValue& value, std::type_identity<LocaleInfo>)
{
    return locale_record.read(value);
}

// The answer is the bare array, with no record around it, so the limit is given here and not in a
// member table.
contract::ReadResult<std::vector<contract::LocaleInfo>>
contract::read_json(const JsonValue& value, std::type_identity<std::vector<LocaleInfo>>)
{
    return read_list_of<LocaleInfo, languages_limit>(value);
}
