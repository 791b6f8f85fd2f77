/*
 * Lets the player set a board seed on a row of digit wheels and shows one level's statistics,
 * which can be reset after a question. The wheels are the seed's only store: SetSeedDigits spreads
 * a number over them and GetSeed puts it together again. ShowStats sets the level that GetLevel
 * returns and that a confirmed reset clears, so it has to run before either is used. The answer
 * handlers are attached to the message box for one question and taken off again by whichever
 * answer comes.
 */
#include "game/dialogs/new_game_dialog.h"

#include <cstdio>
#include <memory>

#include "engine/generator/generator.h"
#include "game/app/game_application.h"
#include "game/controller/game_controller.h"
#include "game/dialogs/dialog_look.h"
#include "game/resources/sound_effects.h"
#include "model/level_stats.h"
#include "platform/os/clock.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/spin_digits.h"

namespace {

using dialoglook::ButtonHeight;
using dialoglook::ButtonWidth;
using dialoglook::Place;
using dialoglook::RegularFont;
using dialoglook::Scale;
using dialoglook::TextButtonPicture;

constexpr uint32_t kQuestionColour = 0x64FFFF;

// Used for OK and GL, the two buttons that ask for a new board, so that both refuse clicks while a
// generation runs.
CNewBoardButton* CreateNewBoardButton(const char16_t* caption, CTsFrame* parent) {
  auto props = std::make_unique<CTsNineSliceButtonProps>();
  props->m_caption.Assign(caption);
  auto* button = new CNewBoardButton(*props, TextButtonPicture());
  parent->AddChild(button);
  return button;
}

void SetLabelText(CTsFrameLabel* label, const char16_t* text) {
  label->m_text.Assign(text);
  label->Invalidate();
}

struct LevelLook {
  const char16_t* name;
  uint32_t colour;
};

// Levels 1 to 5 index the table from zero, so 4 gives "Hard"; any other value, 0 included, gets
// the grey "Unsolved" look. The names are literals, so the returned pointer stays valid.
LevelLook LookOf(int32_t level) {
  static constexpr LevelLook kLevels[] = {
      {u"Easy", 0x64FF64}, {u"Regular", 0x64FFAF}, {u"Medium", 0x64FFFF},
      {u"Hard", 0x64AFFF}, {u"eXtreme", 0x6464FF},
  };
  if (level >= 1 && level <= 5) return kLevels[level - 1];
  return {u"Unsolved", 0x969696};
}

// Widens each char unchanged, which is right only for plain ASCII such as the formatted numbers
// here.
std::u16string Ascii(const char* text) {
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

void CNewBoardButton::Click() {
  // Until its hand-over has run the generation's board is still to come, and
  // the running generation would keep the document from starting another.
  if (GeneratorRunning()) {
    // The base Click is not reached on this path, so the pressed state is cleared and repainted
    // here.
    m_down = 0;
    Invalidate();
    PlayFailureSound();
    return;
  }
  CTsFrameNineSliceButton::Click();
}

std::u16string FormatStatsTime(uint32_t ms) {
  char text[24];
  // Fractions of a second are dropped and hours are not wrapped: 3725000 ms gives "01:02:05". Even
  // the largest 32-bit value, "1193:02:47", fits the buffer.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", ms / 3600000u, (ms / 60000u) % 60u, (ms / 1000u) % 60u);
  return Ascii(text);
}

CNewGameDialog::CNewGameDialog(const CTsDialogProps& props) : CTsFrameDialog(props) {
  // This caption and the handler chosen for m_resetHandler below depend on the same flag and must
  // stay in step, or the button would do something other than it says. Both are fixed at
  // construction.
  m_resetButton = CreateTextButton(nullptr, g_htmlValuePresent ? u"Generate Daily" : u"Reset Stats",
                                   TextButtonPicture(), this);
  m_cancelButton = CreateTextButton(nullptr, u"Cancel", TextButtonPicture(), this);
  m_okButton = CreateNewBoardButton(u"OK", this);
  m_randomButton = CreateTextButton(nullptr, u"Random", TextButtonPicture(), this);
  m_glButton = CreateNewBoardButton(u"GL", this);

  m_seedPrompt = CreateDialogLabel(u"Enter Board Seed:");
  m_levelLabel = CreateDialogLabel(u"LEVEL");
  m_gamesLabel = CreateDialogLabel(u"GAMES PLAYED");
  m_averageLabel = CreateDialogLabel(u"AVERAGE TIME");
  m_bestLabel = CreateDialogLabel(u"BEST TIME");
  m_worstLabel = CreateDialogLabel(u"WORST TIME");
  m_scoreLabel = CreateDialogLabel(u"BEST SCORE");
  // The loop variable is a reference to the pointer, so each new wheel is stored in the array.
  // Index 0 is the units digit.
  for (CTsFrameSpin*& wheel : m_wheels) wheel = AddDigitWheel();

  auto make = [this](auto bound) { return CreateEventHandler(this, nullptr, nullptr, bound.Clone()); };
  m_closeHandler = make(CTsMethodDelegate::Bind<&CNewGameDialog::Close>(this));
  m_randomHandler = make(CTsMethodDelegate::Bind<&CNewGameDialog::Random>(this));
  m_okHandler = make(CTsMethodDelegate::Bind<&CNewGameDialog::OnOk>(this));
  m_glHandler = make(CTsMethodDelegate::Bind<&CNewGameDialog::OnGl>(this));
  m_resetHandler = g_htmlValuePresent ? make(CTsMethodDelegate::Bind<&CNewGameDialog::GenerateDaily>(this))
                                      : make(CTsMethodDelegate::Bind<&CNewGameDialog::AskResetStats>(this));
  // These two are created here but connected only in AskResetStats, once there is a message box to
  // answer.
  m_resetConfirmedHandler = make(CTsMethodDelegate::Bind<&CNewGameDialog::OnResetConfirmed>(this));
  m_resetCancelledHandler = make(CTsMethodDelegate::Bind<&CNewGameDialog::OnResetCancelled>(this));

  m_cancelButton->ClickedSignal()->Connect(m_closeHandler);
  m_randomButton->ClickedSignal()->Connect(m_randomHandler);
  m_okButton->ClickedSignal()->Connect(m_okHandler);
  m_glButton->ClickedSignal()->Connect(m_glHandler);
  m_resetButton->ClickedSignal()->Connect(m_resetHandler);
}

CTsFrameLabel* CNewGameDialog::CreateDialogLabel(const char16_t* text) {
  return dialoglook::AddCentredLabel(this, text);
}

CTsFrameSpin* CNewGameDialog::AddDigitWheel() {
  CTsSpinProps props;
  props.m_verticalLayout = 1;
  props.m_rollStep = 0.2f;
  // The range 0 to 9 is what lets GetSeed treat each wheel as one decimal digit.
  props.m_maximum = 9;
  props.m_minimum = 0;
  auto* wheel = new CTsFrameSpin(props);
  AddChild(wheel);
  return wheel;
}

int32_t CNewGameDialog::GetLevel() const {
  return m_level;
}

int32_t CNewGameDialog::GetSeed() const {
  int32_t seed = 0;
  // Goes from the highest digit down, shifting by ten each time: wheels holding 6, 5, 4, 3, 2, 1
  // from index 0 build 1, 12, 123 and so on up to 123456.
  for (int k = kWheels - 1; k >= 0; --k) seed = 10 * seed + m_wheels[k]->m_value;
  return seed;
}

int CNewGameDialog::Close(const CTsEventArgs&) {
  SetVisible(false);
  return 0;
}

int CNewGameDialog::Random(const CTsEventArgs&) {
  PlaySoundEffect(132);
  const uint32_t t = platform::GetTickCount();
  // Unsigned arithmetic wraps without harm, and the remainder keeps the seed to six digits, so the
  // cast cannot overflow. A tick count of 1 gives 1103527590 and thus the seed 527590.
  SetSeedDigits(static_cast<int32_t>((t * 1103515245u + 12345u) % 1000000u));
  return 0;
}

int CNewGameDialog::OnOk(const CTsEventArgs&) {
  return 0;
}

int CNewGameDialog::OnGl(const CTsEventArgs&) {
  return 0;
}

int CNewGameDialog::AskResetStats(const CTsEventArgs&) {
  SetMessageColour(kQuestionColour);
  SetMessageFont(RegularFont());
  ShowMessage(u"\r\r\r\r\rAre you sure you want to reset statistics?", true);
  // The box is fetched after ShowMessage, and the answers are connected anew for each question. If
  // there is no box, nothing is connected and no statistics are touched.
  CTsFrameMessage* box = TsMessageBox(this);
  if (box == nullptr) return 0;
  box->m_cancelSignal->Connect(m_resetCancelledHandler);
  box->m_okSignal->Connect(m_resetConfirmedHandler);
  return 0;
}

void CNewGameDialog::DisconnectResetAnswers() {
  CTsFrameMessage* box = TsMessageBox(this);
  if (box == nullptr) return;
  // Both handlers come off both signals, whichever answer was given. A handler left behind would
  // run again at a later question, or let the OK of an unrelated message in the same box reset the
  // statistics.
  for (CTsEventHandler* handler : {m_resetConfirmedHandler, m_resetCancelledHandler}) {
    DisconnectHandler(box->m_okSignal, handler);
    DisconnectHandler(box->m_cancelSignal, handler);
  }
}

int CNewGameDialog::OnResetConfirmed(const CTsEventArgs&) {
  DisconnectResetAnswers();
  g_levelStats.ForLevel(m_level).Reset();
  // The labels hold formatted copies of the numbers, so they have to be filled again after the
  // reset.
  ShowStats(m_level);
  Invalidate();
  PlayCommandSound();
  return 0;
}

int CNewGameDialog::OnResetCancelled(const CTsEventArgs&) {
  DisconnectResetAnswers();
  PlayCommandSound();
  return 0;
}

int CNewGameDialog::GenerateDaily(const CTsEventArgs&) {
  SetVisible(false);
  GenerateDailyBoards();
  return 0;
}

void CNewGameDialog::SetSeedDigits(int32_t seed) {
  // Unsigned, so that no remainder is negative. 907 sets the wheels to 7, 0, 9, 0, 0, 0 from index
  // 0, which reads as 000907; digits beyond the last wheel are dropped.
  uint32_t rest = static_cast<uint32_t>(seed);
  for (CTsFrameSpin* wheel : m_wheels) {
    wheel->SetValue(static_cast<int32_t>(rest % 10u), true);
    rest /= 10u;
  }
}

void CNewGameDialog::ShowStats(int32_t level) {
  // Stored together with the display, so that a reset always clears the level the player is
  // looking at.
  m_level = level;
  const LevelLook look = LookOf(level);
  m_levelLabel->m_skin.m_background = 1;
  m_levelLabel->m_skin.m_backgroundColour = look.colour;
  SetLabelText(m_levelLabel, look.name);

  const CLevelStats& stats = g_levelStats.ForLevel(level);
  char number[48];
  std::snprintf(number, sizeof number, "Games Solved: %u", static_cast<unsigned>(stats.GamesSolved()));
  SetLabelText(m_gamesLabel, Ascii(number).c_str());
  SetLabelText(m_averageLabel, (u"Average Time: " + FormatStatsTime(stats.Average())).c_str());
  SetLabelText(m_bestLabel, (u"Best Time: " + FormatStatsTime(stats.Best())).c_str());
  SetLabelText(m_worstLabel, (u"Longest Time: " + FormatStatsTime(stats.Worst())).c_str());
  std::snprintf(number, sizeof number, "Best Score: %d", static_cast<int>(stats.BestScore()));
  SetLabelText(m_scoreLabel, Ascii(number).c_str());
}

bool CNewGameDialog::OnVisibleChanging(bool on) {
  // Only a change is remembered: showing the dialog again while it is open
  // would otherwise remember Random itself, and hiding would leave the focus
  // on a hidden button.
  if (on != IsVisible()) {
    if (on) {
      SaveFocusAndFocus(m_randomButton);
    } else {
      RestoreFocus();
    }
  }
  return true;
}

void CNewGameDialog::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrameDialog::LayoutMessageBox(left, top, right, bottom);
  const int32_t s = Scale();
  const int32_t W = ButtonWidth(), H = ButtonHeight();
  const int32_t L = left, T = top, R = right, B = bottom;
  // Centres a strip 120 units wide, the width of six wheels of 20. With a dialog width of 240 at
  // scale 1 the margin is 60 and the wheels run from 60 to 180.
  const int32_t m = ((R - L) - 120 * s) / 2;
  const int32_t g = (R - L - 3 * W) / 4;
  const int32_t wheelWidth = 20 * s, wheelHeight = 40 * s;

  Place(m_seedPrompt, L + 10 * s, T + 10 * s, R - 10 * s, T + 27 * s);
  Place(m_levelLabel, L + m, T + 33 * s, L + m + 120 * s, T + 50 * s);
  // The wheels are centred vertically and then raised by 51 units to make room for the statistics:
  // a height of 320 at scale 1 puts them 89 below the top.
  const int32_t y = T + (B - T - wheelHeight) / 2 - 51 * s;
  for (int k = 0; k < kWheels; ++k) {
    // Left to right from the hundred-thousands wheel.
    const int32_t x = L + m + wheelWidth * k;
    Place(m_wheels[kWheels - 1 - k], x, y, x + wheelWidth, y + wheelHeight);
  }
  CTsFrameLabel* const stats[] = {m_gamesLabel, m_averageLabel, m_bestLabel, m_worstLabel, m_scoreLabel};
  for (int i = 0; i < 5; ++i) {
    // The five lines are stacked without gaps, their tops running from 149 to 81 units above the
    // bottom. The last ends at 64, just clear of the button row that starts at 60.
    const int32_t labelTop = B - (149 - 17 * i) * s;
    Place(stats[i], L + 10 * s, labelTop, R - 10 * s, labelTop + 17 * s);
  }
  // Spans two button widths and the gap between, so its edges line up with Cancel's left and
  // Random's right below, and GL stands above OK.
  Place(m_resetButton, L + g, B - 60 * s, L + 2 * g + 2 * W, B - 35 * s);
  Place(m_glButton, L + 3 * g + 2 * W, B - 60 * s, L + 3 * g + 3 * W, B - 60 * s + H);
  Place(m_cancelButton, L + g, B - 10 * s - H, L + g + W, B - 10 * s);
  Place(m_randomButton, L + 2 * g + W, B - 10 * s - H, L + 2 * g + 2 * W, B - 10 * s);
  Place(m_okButton, L + 3 * g + 2 * W, B - 10 * s - H, L + 3 * g + 3 * W, B - 10 * s);
}
