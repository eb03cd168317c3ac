/*
 * Turns the JSON of content pages, page trees and media items into the structs of content.h. Each
 * struct has a constant table that pairs its members with their JSON names and value readers, and
 * its read_json overload just hands the value to that table. Tables reach other types through
 * read_as, read_list_of and read_cut_list: a page leads to its media and these to their video
 * sources, while a page tree leads to items that hold items. Enumerations are matched by position,
 * which ties the word lists to the order of the enumerators.
 */
#include "contract/content.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

#include <array>

namespace {

using namespace base::json;

using namespace contract::number_limits;

// More than the encodings of one video: a few.
constexpr contract::ListLimit sources_limit{"MediaRef.sources", 32};
// The quoted name goes into the log lines about cut lists and left-out rows. It does not select
// the JSON member, which page_record names itself.
constexpr contract::ListLimit blocks_limit{"ContentPage.blocks", contract::most_blocks};
// More than the pictures and videos of a page: some tens.
constexpr contract::ListLimit media_limit{"ContentPage.media", 1'000};
// More than the languages a page is written in: the launcher's eleven.
constexpr contract::ListLimit locales_limit{"ContentPage.locales", 64};
// More than the pages below one page: some tens.
constexpr contract::ListLimit children_limit{"PageTreeItem.children", 500};
// More than the top pages of the help: some tens.
constexpr contract::ListLimit pages_limit{"PageTree.pages", 500};

using contract::ContentPage;
using contract::MediaKind;
using contract::MediaRef;
using contract::PageSection;
using contract::PageTree;
using contract::PageTreeItem;
using contract::read_as;
using contract::read_cut_list;
using contract::read_list_of;
using contract::VideoSource;

// Indexed by the enumerator's number: guide is 1 and gives "guide". A section added or moved in
// PageSection needs the same change here and in section_variants.
constexpr std::array<std::string_view, 3> section_words = {"legal", "guide", "support"};
// Holds the words of section_words in the same order. to_text writes from one list and read_json
// reads from the other, so a word changed in one alone would no longer read back.
constexpr EnumVariant section_variants[] = {{"legal"}, {"guide"}, {"support"}};
// Follows MediaKind, with image at 0 and video at 1. Swapping the two would still compile and read
// pictures as videos.
constexpr EnumVariant media_kind_variants[] = {{"image"}, {"video"}};

// The 2 is the number of entries in the table and changes along with them.
constexpr Record<VideoSource, 2> video_source_record{"VideoSource",
                                                     {
                                                         required<&VideoSource::quality,
                                                                  contract::read_word>("quality"),
                                                         required<&VideoSource::url, contract::read_address>("url"),
                                                     }};

// Both url and sources may be missing from an item, so a caller cannot count on having an address.
// A missing sources list leaves the vector empty, which afterwards looks the same as an empty list
// in the answer; the optional members do keep "not given" apart from a value.
constexpr Record<MediaRef, 8> media_record{"MediaRef",
                                           {
                                               required<&MediaRef::id, contract::read_uuid>("id"),
                                               required<&MediaRef::kind, read_as<MediaKind>>("kind"),
                                               optional<&MediaRef::width, contract::read_number_detail<pixels, std::uint32_t>>("width"),
                                               optional<&MediaRef::height, contract::read_number_detail<pixels, std::uint32_t>>("height"),
                                               required<&MediaRef::alt, contract::read_description>("alt"),
                                               optional<&MediaRef::url, contract::read_address>("url"),
                                               defaulted<&MediaRef::sources, read_list_of<VideoSource, sources_limit>>("sources"),
                                               optional<&MediaRef::duration_seconds, contract::read_number_detail<seconds, std::uint32_t>>("duration_seconds"),
                                           }};

// A long blocks list is cut with the number of dropped blocks kept in the CutList, while media is
// a plain vector with no place for such a number. As media may also be missing, code that looks up
// the id named by an image or video block has to expect to find nothing.
constexpr Record<ContentPage, 10> page_record{"ContentPage",
                                              {
                                                  required<&ContentPage::section, read_as<PageSection>>("section"),
                                                  required<&ContentPage::slug, contract::read_identifier>("slug"),
                                                  required<&ContentPage::title, contract::read_title>("title"),
                                                  optional<&ContentPage::summary,
                                                           contract::read_shown_description>("summary"),
                                                  required<&ContentPage::blocks, read_cut_list<contract::Block, blocks_limit>>("blocks"),
                                                  defaulted<&ContentPage::media, read_list_of<MediaRef, media_limit>>("media"),
                                                  required<&ContentPage::locale, contract::read_word>("locale"),
        required<&ContentPage::locales,
                 contract::read_text_list_of<locales_limit, contract::text_limits::word>>("locales"),
                                                  required<&ContentPage::version, contract::read_detail_or_none<contract::number_within<version, std::int32_t>>>("version"),
                                                  required<&ContentPage::published_at, contract::read_timestamp>("published_at"),
                                              }};

// The children limit counts the direct children of one item, not the whole tree: 500 top pages
// with 500 children each stay complete, 250,500 items in all. The summary here is a plain string,
// so unlike a page's ShownText summary it cannot tell how much was cut.
constexpr Record<PageTreeItem, 4> tree_item_record{"PageTreeItem",
                                                   {
                                                       required<&PageTreeItem::slug, contract::read_identifier>("slug"),
                                                       required<&PageTreeItem::title, contract::read_title>("title"),
                                                       optional<&PageTreeItem::summary,
                                                                contract::read_description>("summary"),
        defaulted<&PageTreeItem::children, read_cut_list<PageTreeItem, children_limit>>("children"),
                                                   }};

constexpr Record<PageTree, 2> tree_record{"PageTree",
                                          {
                                              required<&PageTree::section, read_as<PageSection>>("section"),
                                              required<&PageTree::pages, read_cut_list<PageTreeItem, pages_limit>>("pages"),
                                          }};

} // namespace

// A value outside the three enumerators, such as one cast from 3, makes at() throw
// std::out_of_range instead of reading past the array. The returned view points at a string
// literal and so stays valid for the whole run.
std::string_view contract::to_text(PageSection section)
{
    return section_words.at(static_cast<std::size_t>(section));
}

// A word gives the enumerator at its position in the list. A JSON number is taken as that
// position: 2 gives support, and 3 is refused, because there are three names and no catch-all is
// passed.
contract::ReadResult<contract::PageSection> contract::read_json(const JsonValue& value,
                                                               std::type_identity<PageSection>)
{
    return read_enumeration<PageSection>(value, section_variants);
}

contract::ReadResult<contract::MediaKind> contract::read_json(const JsonValue& value, std::type_identity<MediaKind>)
{
    return read_enumeration<MediaKind>(value, media_kind_variants);
}

contract::ReadResult<contract::VideoSource> contract::read_json(const JsonValue& value,
                                                               std::type_identity<VideoSource>)
{
    return video_source_record.read(value);
}

contract::ReadResult<contract::MediaRef> contract::read_json(const JsonValue& value, std::type_identity<MediaRef>)
{
    return media_record.read(value);
}

contract::ReadResult<contract::ContentPage> contract::read_json(const JsonValue& value,
                                                               std::type_identity<ContentPage>)
{
    return page_record.read(value);
}

// Runs again for the items under children, as the table reads them through this same overload. The
// call depth therefore follows the depth of the tree in the answer.
contract::ReadResult<contract::PageTreeItem> contract::read_json(const JsonValue& value,
                                                                std::type_identity<PageTreeItem>)
{
    return tree_item_record.read(value);
}

// Reads the section and the top pages; everything deeper is read by the PageTreeItem overload.
contract::ReadResult<contract::PageTree> contract::read_json(const JsonValue& value, std::type_identity<PageTree>)
{
    return tree_record.read(value);
}
