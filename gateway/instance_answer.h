#pragma once
// The metasearch instance's side of the gateway: the search address asked of a SearXNG instance
// ("<base>/search?q=WORDS&format=json&pageno=N&categories=C") and its JSON answer read into
// plain results, their texts in UTF-8 as the pages carry them.
//
// The answer is read leniently, in the shapes of older and newer instances alike: any field of
// a result may be missing, null or of another type than documented, and such a field reads as
// empty. Only the answer's frame (a JSON object with a "results" list) is required; without it,
// or when the instance says it failed ({"error": ...}), the answer is a fault the caller
// reports.
//
// An answer is read where it lies (json_cursor.h): it is checked whole, but only the fields
// wanted of its first kMaxResults entries are read, so that what reading it takes is bounded
// by those whatever the answer holds (an instance's 8 MiB may hold 290,000 tiny results).

#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netskim::gateway {

// One result, its texts in UTF-8 by the rule of plainText(). A field that is missing, null
// or not of its documented type is empty.
//
// The addresses are written fully encoded, which is plain ASCII: a non-ASCII path or query as
// percent-encoded UTF-8, a non-ASCII host in its ASCII (punycode) form, scheme and host in
// lower case ("https://xn--mnchen-3ya.de/K%C3%B6ln"). A scheme-relative "//host/path" takes the
// instance's own scheme.
struct InstanceResult {
  // What is kept of the longest texts: more than any page shows, and little to store. A text
  // is cut where a character begins.
  static constexpr std::size_t kMaxTitleBytes = 512;
  static constexpr std::size_t kMaxContentBytes = 4096;

  std::string url;              // "url": an http, https or ftp address with a host
  std::string title;            // "title", its first kMaxTitleBytes
  std::string content;          // "content", its first kMaxContentBytes
  std::string imageSource;      // "img_src"; empty unless an http/https address
  // "thumbnail_src" (image results), else "thumbnail" (the picture of a newer instance's
  // other results); empty unless an http/https address.
  std::string thumbnailSource;
  // "filesize", else "size" (a newer instance's file results): a number of bytes written as
  // sizeText() writes it ("1.3 MB"); a text as given ("1.2 GB"); empty when absent, negative
  // or too large for a long long.
  std::string fileSize;
  std::string licence;      // "license_name"
  std::string version;      // "version"
  // The fields of one kind of result, read where its "template" names that kind or none.
  std::string fileName;     // "filename" (file results, "file.html")
  std::string mimeType;     // "mimetype" (file results)
  std::string time;         // "time" (file results, "file.html"): a date as the instance words it
  std::string resolution;   // "resolution" (image results, "images.html"): "1920 x 1080"
  std::string imageFormat;  // "img_format" (image results): "jpeg"
  std::string formats;      // "formats" (image results): its texts joined by ", "
  std::string seeders;      // "seed" (torrent results, "torrent.html"), a whole number
  std::string leechers;     // "leech" (torrent results), a whole number
  std::string engines;      // "engines": the engines that found it, joined by ", "
  std::string published;    // "publishedDate", else "pubdate": a date as the instance words it
  bool operator==(const InstanceResult&) const = default;
};

// What a result takes where it is kept: its texts, itself, and its places in the lists that
// hold it.
std::size_t heldBytes(const InstanceResult& result);

struct InstanceAnswer {
  // The entries of one answer's list that are read: an instance gives tens a page, and the
  // rest of a longer list is passed over unread.
  static constexpr int kMaxResults = 256;
  // What the results of one answer may hold (heldBytes); the result that would take more is
  // not kept, nor any after it.
  static constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;

  std::vector<InstanceResult> results;  // in the answer's order, only results with a usable url
  std::size_t bytes = 0;                // what `results` hold, by heldBytes
  // Entries of the list not read: those past the first kMaxResults, and from the result that
  // would have held more than kMaxBytes on.
  long long unread = 0;
  // Results left out because they had no usable url (none, not a text, not http, https or
  // ftp: a magnet: link, say), and entries of the list that are not objects at all.
  int withoutAddress = 0;
  // "number_of_results" when it is a number that rounds to at least 1; numbers above the
  // long long range are clamped to the largest long long. Nothing for 0 or none (no estimate).
  std::optional<long long> numberOfResults;
  // "unresponsive_engines": each engine that failed and why, "google (timeout)".
  std::vector<std::string> unresponsiveEngines;
  // "corrections" and "suggestions": their first kMaxNotes texts that are not empty, each cut
  // to kMaxNoteBytes.
  static constexpr std::size_t kMaxNotes = 5;
  static constexpr std::size_t kMaxNoteBytes = 300;
  std::vector<std::string> corrections;
  std::vector<std::string> suggestions;
  // One line of what the instance answers itself: its first direct answer ("answers", a text
  // or an object's "answer"), else its first infobox's title ("infobox") and the first
  // kMaxAnswerBytes of its "content"; `answerLink` the answer's "url", else the infobox's
  // "id" or first "urls" entry, when an http or https address of at most kMaxLinkBytes.
  static constexpr std::size_t kMaxAnswerBytes = 1024;
  static constexpr std::size_t kMaxLinkBytes = 2048;
  std::string answer;
  std::string answerLink;
};

// Why an answer could not be read; the caller tells the tab and logs `detail`.
enum class AnswerFault { None, NotJson, NotAnObject, NoResultList, InstanceError };

struct ReadAnswer {
  AnswerFault fault = AnswerFault::None;
  // A short English reason when fault != None, e.g.
  // "not JSON: garbage at the end of the document at offset 8",
  // "not a JSON object but an array", "no \"results\" in the answer",
  // "\"results\" is a text, not a list", "the search instance reported an error: ...". Empty when
  // fault == None.
  std::string detail;
  InstanceAnswer answer;  // empty when fault != None
};

// Reads the instance's JSON answer (UTF-8). A scheme-relative address takes
// `instanceScheme` ("http" or "https").
ReadAnswer readInstanceAnswer(std::string_view json, std::string_view instanceScheme = "https");

// The instance's search address: `instance` is the base the user named
// ("https://searx.example.org" or "http://127.0.0.1:8888/searx/", a path prefix kept, a trailing
// "/" or not; a query or fragment of the base is dropped), `words` the search words as the
// program sent them once decoded (UTF-8, blanks between words, passed on byte for byte),
// `pageNumber` from 1 (smaller numbers ask for page 1), `category` such as "general", "images",
// "it", "files" (UTF-8; "general" when empty).
//
// Gives "<base>/search?q=...&format=json&pageno=N&categories=C", every byte of the words but
// letters, digits and "-._~" percent-encoded: a blank as "%20", "+" as "%2B", "&" as "%26",
// "#" as "%23", "ä" as "%C3%A4". Gives an empty QUrl when `instance` is not an http or https
// address with a host.
QUrl instanceSearchUrl(const QUrl& instance, std::string_view words, int pageNumber,
                       std::string_view category);

// UTF-8 text of a JSON (QString) value: composed first (NFC, so "o" with a combining
// diaeresis is "ö"), control characters (below 0x20 and 0x7F-0x9F) become a blank, a lone
// surrogate the replacement character U+FFFD, and leading and trailing blanks are trimmed.
// Blanks inside are kept as they are; every other character stays as written.
std::string plainText(const QString& text);

// A number of bytes as a file size is shown: below 1 KiB "N B", else one decimal in binary
// units, "1.0 KB", "1.3 MB", ... up to "EB" ("1048581" is "1.0 MB").
std::string sizeText(long long bytes);

}  // namespace netskim::gateway
