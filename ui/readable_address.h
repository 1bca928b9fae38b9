#pragma once

#include <QString>

namespace netskim {

// An address as a person reads it, as the browsers show one: percent-encoded UTF-8 in its
// path, query and fragment decoded, and a host in its ASCII form ("xn--...") in Unicode, each
// where it cannot pass for something else (net/readable_address.h says which characters stay
// encoded; hostLabelShowsInUnicode which hosts). A host written in Unicode that may not show
// so is shown in its ASCII form. For showing only: what is opened and copied is the address as
// it stands.
QString readableAddress(const QString& address);

// Whether a host's label, in Unicode, may show so: letters, marks and digits (and "-") of one
// script, or of Latin with Han, kana, Bopomofo or Hangul as Chinese, Japanese and Korean mix
// them, or of Latin with one other script that is not Cyrillic, Greek or Cherokee; and not a
// Cyrillic or Greek label made only of letters that look Latin.
bool hostLabelShowsInUnicode(const QString& label);

}  // namespace netskim
