#pragma once
// The pages the gateway gives the tabs, written in the layouts the program reads from a slice
// of the instance's results, each text as the instance gave it. A slice without results gives
// the layout's own no-results page (an instance that failed is answered as a fault of the
// gateway, see gateway_fault.h).

#include <string>
#include <string_view>
#include <vector>

#include "gateway/result_ids.h"
#include "gateway/result_slice.h"
#include "site-layouts/keyword_site.h"
#include "site-layouts/site_brand.h"

namespace netskim::gateway {

// What the tabs list of a result, as the layouts write it (each is written so that the tab's
// parser lists it exactly so): its title, else its address; its content, else what a file or
// torrent result tells of its file ("application/pdf, 2024-05-01, 12 seeders, 3 leechers").
std::string titleOf(const InstanceResult& result);
std::string descriptionOf(const InstanceResult& result);
// The name of a file before a layout writes it: its own, else its title, else the last part
// of its address's path (its escapes undone where they spell UTF-8).
std::string fileNameOf(const InstanceResult& result);
// A size or licence as the download and file tabs list it: "-" where there is none.
std::string orAbsent(const std::string& text);

// The count a page writes: the instance's estimate when it gives one that covers what was
// shown, cut to the whole pages the next request can reach (ResultSlice::reachable);
// otherwise what was shown, and one page more while results may follow, so that the tab
// offers the next page for as long as results keep coming.
long long shownCount(const ResultSlice& slice, long long firstShown, std::size_t rowsPerPage);

// The web tab's page for results start + 1 to start + 30.
std::string webPage(const sites::SiteBrand& brand, const ResultSlice& slice,
                    const std::vector<std::string>& words, long long start);

// The image tab's page for images start + 1 to start + 10; each picture gets an id, through
// which the thumbnail and the picture are then asked of the gateway on `imageHost`.
std::string imagePage(const sites::SiteBrand& brand, const ResultSlice& slice,
                      const std::vector<std::string>& words, long long start,
                      std::string_view imageHost, ResultIds& ids);

// The download tab's result page `page` (from 1); each program gets an id, through which its
// program page is asked of the gateway on `catalogueHost`.
std::string cataloguePage(const sites::SiteBrand& brand, const ResultSlice& slice,
                          const std::vector<std::string>& words, int page,
                          std::string_view catalogueHost, ResultIds& ids);

// The program page of a result: it sends the download tab on to the result's address.
std::string programPageOf(const sites::SiteBrand& brand, const InstanceResult& result);

// What a plain keyword site's page shows of `slice`, the results of `search` on.
sites::FoundPage foundPage(const sites::SiteBrand& brand, const ResultSlice& slice,
                           const sites::SiteSearch& search, std::size_t resultsPerPage);

// The file tab's page for entries first to first + 19 (from 1).
std::string filePage(const ResultSlice& slice, long long first);

}  // namespace netskim::gateway
