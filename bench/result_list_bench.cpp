// Sorting and filtering a result list of 1,000 rows (the demo corpus's addresses and titles,
// numbered to make them a thousand) in a shown list, offscreen: what one header click and one
// keystroke in the filter box cost, the relayout and repaint they cause included. Each is
// held against a plain std::sort of the same addresses as std::string. Every measured pass
// starts from rows just listed, so keys and folded texts are made inside it, as at the first
// click or keystroke after a search.
#include "search/page_controls.h"
#include "search/result_list.h"
#include "tools/demo-sites/corpus.h"

#include "ratio_main.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000;

struct Row {
  std::string address;
  std::string title;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> all = [] {
    const std::vector<netskim::demo::Entry>& entries = netskim::demo::bundledCorpus().entries;
    std::vector<Row> made;
    for (int i = 0; i < kRows; ++i) {
      const netskim::demo::Entry& entry = entries[static_cast<std::size_t>(i) % entries.size()];
      made.push_back({entry.address + "?n=" + std::to_string(i),
                      entry.name + " - " + entry.description});
    }
    return made;
  }();
  return all;
}

struct ShownList {
  ShownList() {
    page.resize(640, 360);
    list = netskim::makeReportList(&page, {"Website Address", "Short Description"},
                                   {2540, 2540});
    list->setGeometry(0, 0, 600, 300);
    page.show();
    QApplication::processEvents();
  }
  void fill() {
    list->clear();
    for (const Row& row : rows())
      list->addRow({QString::fromStdString(row.address), QString::fromStdString(row.title)});
    QApplication::processEvents();
  }
  QWidget page;
  netskim::ResultList* list = nullptr;
};

// Made in main, after the application and gone before it.
ShownList* gShown = nullptr;

ShownList& shown() { return *gShown; }

void BM_StdSortOfTheTexts(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const Row& row : rows()) texts.push_back(row.address);
  for (auto _ : state) {
    std::vector<std::string> copy = texts;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StdSortOfTheTexts)->Unit(benchmark::kMillisecond);

// One header click on the address column: ascending, by collation.
void BM_SortTheList(benchmark::State& state) {
  ShownList& t = shown();
  for (auto _ : state) {
    state.PauseTiming();
    t.fill();
    state.ResumeTiming();
    t.list->sortStep(0);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SortTheList)->Unit(benchmark::kMillisecond);

// One keystroke that hides every row but one (a text only row 500 holds), then the list in
// sight again.
void BM_FilterTheList(benchmark::State& state) {
  ShownList& t = shown();
  const QString only = QStringLiteral("?n=500");
  for (auto _ : state) {
    state.PauseTiming();
    t.fill();
    state.ResumeTiming();
    t.list->setFilterText(only);
    QApplication::processEvents();
    if (t.list->shownRowCount() != 1) state.SkipWithError("the filter shows other rows");
  }
}
BENCHMARK(BM_FilterTheList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto list = std::make_unique<ShownList>();
  gShown = list.get();
  return netskim::bench::runWithRatios(
      argc, argv,
      {{"BM_StdSortOfTheTexts", "BM_SortTheList", "sorting 1,000 rows / std::sort of the texts"},
       {"BM_StdSortOfTheTexts", "BM_FilterTheList",
        "filtering 1,000 rows / std::sort of the texts"}},
      0);
}
