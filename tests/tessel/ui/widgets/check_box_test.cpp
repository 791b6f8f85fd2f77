// Check box: the bound byte follows taps on the tick, Checked or Unchecked
// comes before Changed, SetChecked is silent, the tick draws the picture's
// cell for the state, and the layout, enabling and hiding reach the tick
// and the caption.
#include "tessel/ui/widgets/check_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// Records the check box's signals, with the value Changed points at.
class Log : public CTsEventOwner {
 public:
  explicit Log(CTsFrameCheckbox* box) : box_(box) {
    Listen<&Log::OnChecked>(box->CheckedSignal());
    Listen<&Log::OnUnchecked>(box->UncheckedSignal());
    Listen<&Log::OnChanged>(box->ChangedSignal());
  }
  std::vector<std::string> entries;

 private:
  template <auto Method>
  void Listen(CTsEvent* event) {
    CTsMethodDelegate d = CTsMethodDelegate::Bind<Method>(this);
    event->Connect(CreateEventHandler(this, u"", u"", d.Clone()));
  }
  void Check(const CTsEventArgs& args) {
    EXPECT_EQ(args.m_sender, box_);
    EXPECT_EQ(args.m_code, 0);
    EXPECT_EQ(args.m_extra, 0);
  }
  int OnChecked(const CTsEventArgs& args) {
    Check(args);
    EXPECT_EQ(args.m_data, 0);
    entries.push_back("checked");
    return 0;
  }
  int OnUnchecked(const CTsEventArgs& args) {
    Check(args);
    EXPECT_EQ(args.m_data, 0);
    entries.push_back("unchecked");
    return 0;
  }
  int OnChanged(const CTsEventArgs& args) {
    Check(args);
    // The bound byte is written before anybody is told.
    EXPECT_EQ(box_->IsChecked(), *reinterpret_cast<const uint8_t*>(args.m_data));
    entries.push_back("changed " + std::to_string(*reinterpret_cast<const uint8_t*>(args.m_data)));
    return 0;
  }
  CTsFrameCheckbox* box_;
};

class CheckBox : public uitest::SkinnedScreen {
 protected:
  void TearDown() override {
    g_stylusState.m_capturedFrame = nullptr;
    uitest::SkinnedScreen::TearDown();
  }
  std::unique_ptr<CTsFrameCheckbox> Make(uint8_t* value) {
    CTsCheckboxProps props;
    props.m_value = value;
    props.m_caption.Assign(u"Sound");
    auto box = std::make_unique<CTsFrameCheckbox>(props);
    box->SetBounds(10, 10, 200, 40);
    // Opaque, so that the drawn tick can be compared with the picture.
    box->m_tick->m_skin.m_faceAlphaUp = box->m_tick->m_skin.m_faceAlphaDown = 255;
    return box;
  }
  // A tap (down and up at one point) through the frame walk.
  void Tap(CTsFrame& frame, int x, int y) { uitest::Tap(frame, x, y); }
  static constexpr uint16_t kGround = 0x0841;
  // Back-buffer pixels of the tick against the picture's cell; keyed
  // pixels leave the ground, and a tick that drew nothing counts as a
  // mismatch.
  int CellMismatches(const CTsFrameCheckbox& box, int cell) {
    CTsImage* picture = skin_->m_checkBoxPicture.m_handle.GetImage();
    const TsRect t = box.m_tick->GetBounds();
    int mismatches = 0, drawn = 0;
    for (int y = t.top; y < t.bottom; ++y)
      for (int x = t.left; x < t.right; ++x) {
        if (Pixel(x, y) == kGround) continue;
        ++drawn;
        if (Pixel(x, y) != picture->GetPixel(cell * box.m_tick->m_cellWidth + x - t.left, y - t.top))
          ++mismatches;
      }
    return drawn == 0 ? 1 : mismatches;
  }
};

TEST_F(CheckBox, LaysOutTheTickRightOfTheCaptionOneTickHigh) {
  uint8_t value = 0;
  auto box = Make(&value);
  ASSERT_EQ(box->m_tick->m_cellWidth, 17);
  ASSERT_EQ(box->m_tick->m_cellHeight, 17);
  EXPECT_EQ(box->m_tick->GetBounds(), (TsRect{183, 10, 200, 27}));
  EXPECT_EQ(box->m_label->GetBounds(), (TsRect{10, 10, 183, 27}));
  EXPECT_EQ(std::u16string(box->m_label->GetText()), u"Sound");
}

TEST_F(CheckBox, TickDrawsTheCellOfTheBoundValue) {
  for (uint8_t value : {0, 1}) {
    uint8_t bound = value;
    auto box = Make(&bound);
    EXPECT_EQ(box->m_tick->IsDown(), value == 1);
    Fill(kGround);
    box->Draw(nullptr, kAll, 255);
    EXPECT_EQ(CellMismatches(*box, value), 0) << int(value);
    EXPECT_GT(CellMismatches(*box, 1 - value), 0) << int(value);
  }
}

TEST_F(CheckBox, TapsOnTheTickToggleTheBoundByteAndSignal) {
  uint8_t value = 0;
  auto box = Make(&value);
  Log log(box.get());
  Tap(*box, 190, 15);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(box->m_tick->IsDown());
  Tap(*box, 190, 15);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(box->m_tick->IsDown());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"checked", "changed 1", "unchecked", "changed 0"}));
}

TEST_F(CheckBox, TapsOnTheCaptionOrBelowTheTickChangeNothing) {
  uint8_t value = 0;
  auto box = Make(&value);
  Log log(box.get());
  Tap(*box, 50, 15);
  Tap(*box, 190, 35);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(CheckBox, SetCheckedMovesByteAndTickSilently) {
  uint8_t value = 0;
  auto box = Make(&value);
  Log log(box.get());
  box->SetChecked(1);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(box->m_tick->IsDown());
  EXPECT_TRUE(log.entries.empty());
  // The next tap starts from the new value.
  Tap(*box, 190, 15);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"unchecked", "changed 0"}));
}

TEST_F(CheckBox, WithoutABoundByteKeepsItsOwnValue) {
  auto box = Make(nullptr);
  Tap(*box, 190, 15);
  EXPECT_EQ(box->IsChecked(), 1);
  EXPECT_TRUE(box->m_tick->IsDown());
}

TEST_F(CheckBox, DisablingReachesTickAndCaption) {
  uint8_t value = 0;
  auto box = Make(&value);
  box->SetEnabled(false);
  EXPECT_FALSE(box->m_tick->IsEnabled());
  EXPECT_FALSE(box->m_label->IsEnabled());
  box->SetEnabled(true);
  EXPECT_TRUE(box->m_tick->IsEnabled());
  EXPECT_TRUE(box->m_label->IsEnabled());
}

TEST_F(CheckBox, HiddenCheckBoxLetsTheTickPictureUnload) {
  uint8_t value = 1;
  auto box = Make(&value);
  box->Draw(nullptr, kAll, 255);
  ASSERT_TRUE(box->m_tick->m_image.IsAcquired());
  box->SkipDraw();
  EXPECT_FALSE(box->m_tick->m_image.IsAcquired());
  EXPECT_FALSE(box->m_tickImage.m_handle.IsAcquired());
  // Shown again, it draws its cell as before.
  Fill(kGround);
  box->Draw(nullptr, kAll, 255);
  EXPECT_EQ(CellMismatches(*box, 1), 0);
}

}  // namespace
