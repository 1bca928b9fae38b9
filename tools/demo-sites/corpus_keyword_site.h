#pragma once
// The demo's player of a plain keyword site: its layout (site-layouts/keyword_site.h) filled
// from the corpus. It answers the site's front page, and for a search the matching entries of
// the page asked for, counted and timed as the demo's web search counts and times them;
// anything else is not found.

#include "site-layouts/keyword_site.h"
#include "tools/demo-sites/corpus.h"
#include "tools/demo-sites/site_table.h"

namespace netskim::demo {

// A handler that keeps its own copy of the corpus.
SiteHandler corpusKeywordSite(const sites::KeywordSiteLayout& layout, Corpus corpus);

}  // namespace netskim::demo
