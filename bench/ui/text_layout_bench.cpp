// Text layout costs with a real keyed font: cutting a page of text into
// measured words, wrapping it again without measuring, and one keystroke in
// the middle of the page (insert, then reflow, as the text box does).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/os/files.h"
#include "tessel/ui/res/package.h"
#include "tessel/ui/widgets/text_layout.h"

namespace {

// Times the text layout on one fixed page, using a font that is loaded once and shared. Page
// repeats a 69-character sentence 24 times with a carriage return after every sixth, 1660
// characters in all. Prepare takes a layout from raw text to wrapped lines; the benchmarks repeat
// that whole path, repeat only its last step, or edit the result in place.
std::u16string Page() {
  const std::u16string sentence = u"Every row, column and box holds each digit from 1 to 9 exactly once. ";
  std::u16string page;
  for (int k = 0; k < 24; ++k) page += sentence + (k % 6 == 5 ? u"\r" : u"");
  return page;
}

struct Font {
  Font() {
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
    package = std::make_unique<CTsPackage>(u"fonts.vfs");
    TsImageSource source;
    source.kind = TsImageSourceKind::kPackageEntry;
    source.package = package.get();
    source.name.Assign(u"Skin_FONT_RGB_26_BLACK.bmp");
    source.keyed = true;
    source.key = 0xFF00FF;
    source.characterSet = true;
    std::u16string set;
    for (char16_t c = 0x20; c <= 0x7E; ++c) set += c;
    source.characters.Assign(set.c_str());
    ref = std::make_unique<CTsSourceImageRef>(std::move(source));
    handle.SetRef(ref.get(), true);
  }
  // The package is lent by plain pointer to the source inside ref, and ref to handle. This order
  // destroys the handle first and the package last.
  std::unique_ptr<CTsPackage> package;
  std::unique_ptr<CTsSourceImageRef> ref;
  CTsImageHandle handle;
};

Font& TheFont() {
  static Font f;
  return f;
}

void Prepare(CTsTextLayout& layout, const std::u16string& text) {
  layout.SetFont(TheFont().handle);
  layout.m_singleLine = 0;
  layout.m_textRect = TsRect{0, 0, 460, 600};
  layout.m_sourceText.Assign(text.c_str());
  layout.m_dirty = 1;
  layout.Split();
  layout.Reflow();
}

void BM_SplitAndReflowPage(benchmark::State& state) {
  const std::u16string page = Page();
  CTsTextLayout layout;
  for (auto _ : state) {
    Prepare(layout, page);
    benchmark::DoNotOptimize(layout.m_lines.Count());
  }
  state.counters["chars"] = static_cast<double>(page.size());
  state.counters["lines"] = layout.m_lines.Count();
}
BENCHMARK(BM_SplitAndReflowPage);

void BM_ReflowPage(benchmark::State& state) {
  CTsTextLayout layout;
  Prepare(layout, Page());
  for (auto _ : state) {
    // The words cut by Prepare stay in place; only the dirty mark is renewed before each wrap.
    layout.m_dirty = 1;
    layout.Reflow();
    benchmark::DoNotOptimize(layout.m_lines.Count());
  }
}
BENCHMARK(BM_ReflowPage);

void BM_KeystrokeMidPage(benchmark::State& state) {
  CTsTextLayout layout;
  Prepare(layout, Page());
  layout.m_editing = 1;
  // Clearing the lowest bit rounds down to an even index: 335 becomes 334.
  layout.m_caretWord = layout.WordAt((layout.m_words.Count() / 2) & ~1);
  layout.m_caretIndex = 0;
  for (auto _ : state) {
    layout.InsertChar(u'x');
    layout.Reflow();
    // Stepping back and deleting takes the x out again, so the page has the same length in each
    // pass; one pass thus costs two reflows.
    layout.CaretLeft();
    layout.DeleteForward();
    layout.Reflow();
  }
}
BENCHMARK(BM_KeystrokeMidPage);

}  // namespace
