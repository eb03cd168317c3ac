/*
 * Moves a loaded page's frame and account into the record of one dashboard page and renders that
 * record with its template.
 */
#include "core/page/dashboard_page.h"

#include "core/text/discount_text.h"

#include "core/templates/pages/dashboard.h"
#include "core/templates/pages/section_soon.h"
#include "core/page/render.h"

base::Result<std::string, web::WebError> web::page::render_dashboard(LoadedPage page,
                                                                     std::vector<training::sets::SetCard> sets)
{
    DashboardPage view{std::move(page.frame), std::move(page.context.me), std::move(sets), "", std::nullopt};
    // Both reads go through `view`, because the frame and account have already been moved out of
    // `page`. Without a referral the discount stays nullopt.
    if (view.me.referral)
        view.referral_discount = text::discount_text(*view.frame.language.localizer, view.me.referral->discount);
    return render_template(web::templates::pages::render_dashboard, view);
}

base::Result<std::string, web::WebError> web::page::render_section_soon(LoadedPage page,
                                                                        const DashboardSection& section)
{
    // The slug is copied into a string that the record owns.
    SectionSoonPage view{std::move(page.frame), std::move(page.context.me), std::string(section.slug), section};
    return render_template(web::templates::pages::render_section_soon, view);
}
