// The cleaning of a fetched page for the keyword check (quotes, then every tag's text, removed
// as the literal repetition would), against a one-pass strip of the tags of the same text in
// the same run (see baselines.h). The pages: a large real one, the Bash Reference Manual from
// Debian's bash-doc (pages/README.md); 1 MiB with 10,000 distinct tags; and 1 MiB each of the
// shapes a hostile page can take: many distinct tags sharing their last tag ("word N <aN <x>
// more text"), random text over "<>ab", a leftover rich in "<" that each tag carries one stretch
// on, and many joined stretches that end alike. The ratio for each is printed at the end.
//
// Then, for each shape, how the cleaning's time grows with the page: log(t8 / t1) / log(8) for
// the page at 1 MiB and at 8 MiB (the real page repeated to the size), min and median over
// --exponent_runs=N runs (5 unless told; 0 for none).
//
// With --clean_once=SHAPE:MIB (SHAPE one of the names printed with the exponents) it only
// cleans that page once and prints the time and the process's peak memory, for a measurement
// of memory alone (run it under a bound: prlimit --as=4000000000).
#include "search/page_check/page_text.h"

#include "baselines.h"
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMiB = 1 << 20;

const std::string& bashref() {
  static const std::string page = [] {
    std::ifstream in(NETSKIM_BENCH_PAGES "/bashref.html", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return page;
}

// The real page as it is for the ratio, repeated and cut to `size` for the exponent.
std::string realPage(std::size_t size) {
  std::string text;
  while (text.size() < size) text += bashref();
  text.resize(size);
  return text;
}

// Paragraphs of words and links, each paragraph opened by one of 10,000 distinct tags.
std::string manyTagsPage(std::size_t size) {
  std::string text = "<html><head><title>Many tags</title></head><body>\n";
  for (int i = 0; text.size() < size; ++i) {
    text += "<p class=\"c" + std::to_string(i % 10000) + "\">Some words of paragraph " +
            std::to_string(i) + " and <a href=\"/page.html\">a link</a> to read.</p>\n";
  }
  return text;
}

// Every tag distinct, every one ending in the same last tag "<x>".
std::string sharedLastTagPage(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i)
    text += "word " + std::to_string(i) + " <a" + std::to_string(i) + " <x> more text ";
  return text;
}

// Random text over "<>ab", the same in every run.
std::string randomPage(std::size_t size) {
  std::mt19937 random(20261221);
  std::string text(size, ' ');
  for (char& c : text) c = "<>ab"[random() % 4];
  return text;
}

// Tags "<b1>" to "<bM>", then a stretch "zz<q<q...<q<b1>" followed by "<b2>" ... "<bM>": each
// tag takes the end off the stretch that holds the leftover "zz<q<q...<q" and joins it to the
// next, so the leftover, a quarter of the page, is carried through every one of them.
std::string carriedLeftoverPage(std::size_t size) {
  std::string tags;
  for (int i = 0; tags.size() < 3 * size / 8; ++i) tags += "<b" + std::to_string(i) + ">";
  std::string text = tags + "zz";
  while (text.size() < tags.size() + size / 4) text += "<q";
  return text + tags;
}

// Tags "<y1>" to "<yM>", then "<a1 <x>" to "<aM <x>", then "<w<a1 <y1><x>" ... : the first
// tags leave stretches "<w<aN <x>" that all end in the same "<x>" and differ only further in,
// each of which one of the middle tags takes.
std::string sharedOwnTextPage(std::size_t size) {
  std::string first, middle, last;
  for (int i = 0; first.size() + middle.size() + last.size() < size; ++i) {
    const std::string n = std::to_string(i);
    first += "<y" + n + ">";
    middle += "<a" + n + " <x>";
    last += "<w<a" + n + " <y" + n + "><x>";
  }
  return first + middle + last;
}

struct Shape {
  const char* name;
  std::string (*page)(std::size_t size);
};

const Shape kShapes[] = {
    {"real", realPage},
    {"many_tags", manyTagsPage},
    {"shared_last_tag", sharedLastTagPage},
    {"random", randomPage},
    {"carried_leftover", carriedLeftoverPage},
    {"joined_alike", sharedOwnTextPage},
};

// The pages of the ratios: the real one as it is, the others at 1 MiB.
template <std::string (*Make)(std::size_t)>
const std::string& oneMiB() {
  static const std::string page = Make(kMiB);
  return page;
}

#define NETSKIM_PAGE_PAIR(name, page)                                                        \
  void BM_Strip##name(benchmark::State& state) {                                             \
    for (auto _ : state) benchmark::DoNotOptimize(netskim::bench::stripTagsOnePass(page())); \
    state.counters["bytes"] = static_cast<double>(page().size());                           \
  }                                                                                          \
  BENCHMARK(BM_Strip##name)->Unit(benchmark::kMicrosecond);                                  \
  void BM_Clean##name(benchmark::State& state) {                                             \
    for (auto _ : state) benchmark::DoNotOptimize(netskim::pageText(page()));                \
  }                                                                                          \
  BENCHMARK(BM_Clean##name)->Unit(benchmark::kMicrosecond);

NETSKIM_PAGE_PAIR(RealPage, bashref)
NETSKIM_PAGE_PAIR(ManyTags, oneMiB<manyTagsPage>)
NETSKIM_PAGE_PAIR(SharedLastTag, oneMiB<sharedLastTagPage>)
NETSKIM_PAGE_PAIR(RandomText, oneMiB<randomPage>)
NETSKIM_PAGE_PAIR(CarriedLeftover, oneMiB<carriedLeftoverPage>)
NETSKIM_PAGE_PAIR(SharedOwnText, oneMiB<sharedOwnTextPage>)

using Clock = std::chrono::steady_clock;

// The fastest of as many cleanings of the page as fit in about 50 ms (at least one).
double fastestCleaning(const std::string& page) {
  double fastest = 0;
  const auto until = Clock::now() + std::chrono::milliseconds(50);
  do {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(netskim::pageText(page));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (fastest == 0 || seconds < fastest) fastest = seconds;
  } while (Clock::now() < until);
  return fastest;
}

void printExponents(int runs) {
  if (runs <= 0) return;
  std::cout << "Growth of the cleaning's time from 1 MiB to 8 MiB, log(t8/t1)/log(8), " << runs
            << " runs (min / median; t1 and t8 the fastest of each run):\n";
  for (const Shape& shape : kShapes) {
    const std::string small = shape.page(kMiB);
    const std::string large = shape.page(8 * kMiB);
    std::vector<double> exponents;
    double t1 = 0, t8 = 0;
    for (int run = 0; run < runs; ++run) {
      t1 = fastestCleaning(small);
      t8 = fastestCleaning(large);
      exponents.push_back(std::log(t8 / t1) / std::log(8.0));
    }
    std::sort(exponents.begin(), exponents.end());
    const double median = runs % 2 ? exponents[runs / 2]
                                   : (exponents[runs / 2 - 1] + exponents[runs / 2]) / 2;
    std::printf("  %-17s n^%.2f / n^%.2f  (last run: 1 MiB %.1f ms, 8 MiB %.1f ms)\n",
                shape.name, exponents.front(), median, t1 * 1e3, t8 * 1e3);
  }
}

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// --clean_once=SHAPE:MIB
int cleanOnce(const std::string& what) {
  const std::size_t colon = what.find(':');
  const std::string name = what.substr(0, colon);
  const double mib = colon == std::string::npos ? 1 : std::atof(what.c_str() + colon + 1);
  for (const Shape& shape : kShapes) {
    if (name != shape.name) continue;
    const auto size = static_cast<std::size_t>(mib * kMiB);
    const std::string page = shape.page(size);
    const long before = peakKiB();
    const auto start = Clock::now();
    const std::string text = netskim::pageText(page);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long peak = peakKiB();
    std::printf("%s, %zu bytes: cleaned in %.2f s to %zu bytes; peak %ld KiB (%.1f bytes a "
                "character), %ld KiB above what was there before the cleaning (%.1f)\n",
                shape.name, size, seconds, text.size(), peak, 1024.0 * peak / size,
                peak - before, 1024.0 * (peak - before) / size);
    return 0;
  }
  std::cerr << "no such shape: " << name << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (bashref().empty()) {
    std::cerr << "cannot read " NETSKIM_BENCH_PAGES "/bashref.html\n";
    return 1;
  }
  int exponentRuns = 5;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--clean_once=", 0) == 0) return cleanOnce(arg.substr(13));
    if (arg.rfind("--exponent_runs=", 0) == 0) {
      exponentRuns = std::atoi(arg.c_str() + 16);
      continue;
    }
    args.push_back(argv[i]);
  }
  const auto pair = [](const char* name, const char* label) {
    return netskim::bench::RatioPair{std::string("BM_Strip") + name, std::string("BM_Clean") + name,
                                     std::string("Page cleaning, ") + label + " / one-pass strip"};
  };
  const int result = netskim::bench::runWithRatios(
      static_cast<int>(args.size()), args.data(),
      {pair("RealPage", "bashref.html"), pair("ManyTags", "10,000 distinct tags"),
       pair("SharedLastTag", "distinct tags with one last tag, 1 MiB"),
       pair("RandomText", "random \"<>ab\" text, 1 MiB"),
       pair("CarriedLeftover", "a leftover carried through every tag, 1 MiB"),
       pair("SharedOwnText", "joined stretches that end alike, 1 MiB")},
      10);
  printExponents(exponentRuns);
  return result;
}
