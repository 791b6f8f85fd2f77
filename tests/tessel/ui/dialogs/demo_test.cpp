// The framework's default application, run headless through the kit at
// 240 x 320 and 480 x 640: its window with the bars and the file chooser;
// then the same application with the keyboard turned on, whose chooser a
// screen fills with a file name box and a file list over a scratch folder.
// The list sorts and selects by tap, "K" shows the keyboard that types into
// the name box, a question answered by a tap fires exactly one answer, and
// the caption bar's close button ends the program at the end of the next
// frame. Each state is compared with a golden screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/dialogs/app_window.h"
#include "tessel/ui/dialogs/file_chooser.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/file_list.h"
#include "tessel/ui/widgets/keyboard.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/tessel/ui/dialogs/app_fixture.h"
#include "tests/tessel/ui/dialogs/golden.h"
#include "tests/tessel/ui/scratch.h"

namespace {

// The default application with the on-screen keyboard and its toggle.
class KeyboardApplication : public CTsApplication {
 public:
  CTsFrame* CreateAppWindow() override {
    CTsAppWindowProps props;
    props.m_bars = 1;
    props.m_keyboard = 1;
    props.m_useGivenContent = 0;
    props.m_content = ContentPanel();
    return new CTsFrameAppWindow(props);
  }
};

// What a screen puts into the chooser: a name box over a list of the
// folder's files, with a message box for its questions.
class ChooserContent : public CTsFrame {
 public:
  explicit ChooserContent(const CTsFrameProps& props) : CTsFrame(props) {
    CTsTextProps nameProps;
    nameProps.m_textFocusable = 1;
    nameProps.m_clearOnFirstEdit = 1;
    nameProps.m_text.Assign(u"Enter file name");
    m_name = new CTsFrameText(nameProps);
    AddChild(m_name);
    CTsListProps listProps;
    listProps.m_singleSelect = 1;
    m_files = new CTsFrameFileList(listProps);
    AddChild(m_files);
  }
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    CTsFrame::LayoutMessageBox(left, top, right, bottom);
    const int32_t m = g_screen.m_metrics.m_hiRes ? 10 : 5;
    const int32_t h = g_screen.m_metrics.m_hiRes ? 44 : 22;
    m_name->SetBounds(left + m, top + m, right - m, top + m + h);
    m_files->SetBounds(left + m, top + 2 * m + h, right - m, bottom - m);
  }

  CTsFrameText* m_name;
  CTsFrameFileList* m_files;
};

// Counts a signal's firings.
class Counter : public CTsEventOwner {
 public:
  explicit Counter(CTsEvent* event) {
    event->Connect(CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&Counter::On>(this).Clone()));
  }
  std::vector<CTsObject*> senders;

 private:
  int On(const CTsEventArgs& args) {
    senders.push_back(args.m_sender);
    return 0;
  }
};

struct ScreenSize {
  int width, height;
};

class Demo : public testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    folder_ = uitest::ScratchFolder();
    std::filesystem::create_directories(folder_ + "/Boards");
    for (const char* name : {"b.sdk", "game1.sdk", "A.sdk", "notes.txt", "a.sdk", "game.sdk"})
      std::ofstream(folder_ + "/Boards/" + name) << "x";
  }
  std::string Name(const char* state) const {
    return std::string(state) + "-" + std::to_string(GetParam().width) + "x" +
           std::to_string(GetParam().height);
  }
  bool HiRes() const { return GetParam().width >= 480; }

  std::string folder_;
};

TEST_P(Demo, DefaultApplicationShowsItsBarsAndTheFileChooser) {
  uitest::BootedApplication booted(GetParam().width, GetParam().height, folder_);
  ASSERT_TRUE(booted.Boot(std::make_unique<CTsApplication>()));
  booted.StepFrames(60);
  auto* window = dynamic_cast<CTsFrameAppWindow*>(booted.App()->AppWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetBackground(), window->m_fileChooser);
  EXPECT_EQ(window->m_keyboard, nullptr);
  const int32_t top = HiRes() ? 39 : 20, bottom = GetParam().height - (HiRes() ? 50 : 25);
  EXPECT_EQ(window->m_fileChooser->GetBounds(), (TsRect{0, top, GetParam().width, bottom}));
  EXPECT_TRUE(uitest::MatchesGolden(booted.Harness().Screen(), Name("start")));
}

TEST_P(Demo, ChooserListsTypesAsksAndCloses) {
  uitest::BootedApplication booted(GetParam().width, GetParam().height, folder_);
  ASSERT_TRUE(booted.Boot(std::make_unique<KeyboardApplication>()));
  booted.StepFrames(2);
  auto* window = dynamic_cast<CTsFrameAppWindow*>(booted.App()->AppWindow());
  ASSERT_NE(window, nullptr);
  CTsFrameFileChooser* chooser = window->m_fileChooser;
  ASSERT_EQ(window->GetBackground(), chooser);

  // The screen's part: a caption bar on the top bar, the content below the
  // chooser's title row.
  CTsCaptionBarProps barProps;
  barProps.m_clickThrough = true;
  auto* bar = new CTsFrameCaptionBar(barProps);
  window->AddChild(bar);
  bar->SetBounds(0, 0, GetParam().width, window->m_topBarHeight);
  CTsFrameProps contentProps;
  contentProps.m_hasMessageBox = true;
  contentProps.m_clickThrough = true;
  auto* content = new ChooserContent(contentProps);
  chooser->AddChild(content);
  const TsRect& c = chooser->GetBounds();
  content->SetBounds(c.left, c.top + chooser->m_titleHeight, c.right, c.bottom);
  content->m_files->Browse(u"\\Boards\\", false, chooser->m_filter.Buffer());

  // The list: code-unit order; a tap selects a row.
  std::vector<std::string> captions;
  for (int i = 0; i < content->m_files->ItemCount(); ++i)
    captions.push_back(TsUtf16ToUtf8(content->m_files->Item(i)->m_caption.Buffer()));
  EXPECT_EQ(captions,
            (std::vector<std::string>{"A.sdk", "a.sdk", "b.sdk", "game.sdk", "game1.sdk", "notes.txt"}));
  Counter selected(content->m_files->SelectedSignal());
  booted.TapOn(content->m_files->Item(1));
  booted.StepFrames(4);
  EXPECT_EQ(content->m_files->GetSelectedIndex(), 1);
  EXPECT_EQ(selected.senders.size(), 1u);
  EXPECT_TRUE(content->m_files->FileItem(1)->File()->m_name.Equals(u"a.sdk"));
  EXPECT_TRUE(uitest::MatchesGolden(booted.Harness().Screen(), Name("list")));

  // A question answered by a tap: one answer, once.
  content->SetMessageColour(0x64FFFF);
  content->ShowMessage(u"\r\rDelete a.sdk?", true);
  CTsFrameMessage* box = TsMessageBox(content);
  Counter ok(box->m_okSignal), cancel(box->m_cancelSignal);
  booted.StepFrames(4);
  EXPECT_TRUE(uitest::MatchesGolden(booted.Harness().Screen(), Name("question")));
  booted.TapOn(box->m_okButton);
  booted.StepFrames(2);
  EXPECT_EQ(ok.senders.size(), 1u);
  EXPECT_TRUE(cancel.senders.empty());
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(box->m_confirmed, 1);

  // "K" shows the keyboard; its keys type into the name box.
  booted.TapOn(window->m_keyboardButton);
  booted.StepFrames(2);
  ASSERT_TRUE(window->m_keyboard->IsVisible());
  booted.TapOn(content->m_name);
  CTsFrameKeyboard* keys = window->m_keyboard;
  struct Stroke {
    int row, column;
  };
  // Shift, "b", then "oard", "1": the upper case lasts one letter.
  for (Stroke s :
       {Stroke{0, 0}, Stroke{0, 5}, Stroke{2, 8}, Stroke{1, 0}, Stroke{2, 3}, Stroke{1, 2}, Stroke{3, 0}}) {
    booted.TapOn(keys->Key(s.row, s.column));
    booted.StepFrames(1);
  }
  booted.StepFrames(4);
  EXPECT_EQ(TsUtf16ToUtf8(content->m_name->GetText().Buffer()), "Board1");
  EXPECT_EQ(keys->m_layout, 0);
  EXPECT_TRUE(uitest::MatchesGolden(booted.Harness().Screen(), Name("keyboard")));

  // The close button asks for the quit; the next frame carries it out after
  // its redraw.
  platform::HeadlessHarness& h = booted.Harness();
  booted.TapOn(bar->m_closeButton);
  h.DispatchPending();
  EXPECT_FALSE(h.Finished());
  const int presents = h.PresentCount();
  EXPECT_EQ(booted.StepFrames(1), 1);
  EXPECT_EQ(h.PresentCount(), presents + 1);
  h.DispatchPending();
  EXPECT_TRUE(h.Finished());
  EXPECT_EQ(booted.App()->AppWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, Demo, testing::Values(ScreenSize{240, 320}, ScreenSize{480, 640}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
