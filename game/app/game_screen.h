// The game screen: the container of everything the player works with. It
// builds the board view, the play screen, the number pad, the top bar
// (caption bar, clock, battery, help and options buttons), the on-screen
// keyboard and the generation overlay, lays them out for the screen's shape,
// draws the top bar's plate, restores the saved game state when it is built
// and stores it when it goes. Its handler operations answer the controller's
// questions and the buttons it owns.
//
// The controller and the board view reach the screen through the two seams
// it implements (CGameScreenLink, CBoardViewHost); the engine's calls arrive
// through the controller on the UI thread, where the shell runs the
// generator's hand-over at the start of a frame.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "game/board/board_view.h"
#include "game/controller/game_screen_link.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/image_ref.h"

class CAboutDialog;
class CBoardStatsButton;
class CGameMenuDialog;
class CLoadSaveDialog;
class CNewGameDialog;
class COptionsPage;
class CNumberPad;
class CPlayScreen;
class CTsFrameBattery;
class CTsFrameCaptionBar;
class CTsFrameClock;
class CTsFrameImageButton;
class CTsFrameKeyboard;
class CTsFrameLabel;
class CTsFrameMessage;

class CGameScreen : public CTsFrame, public CGameScreenLink, public CBoardViewHost {
 public:
  static constexpr int kOverlayLabels = 4;

  // Builds and wires the children, enters edit mode and restores the saved
  // game state; the screen becomes g_gameScreen and the controller's link.
  explicit CGameScreen(const CTsFrameProps& props);
  // Stores the game state first.
  ~CGameScreen() override;

  // In compact layout the up and down arrows show and hide the toolbar and
  // the top bar; then the usual key walk.
  void HandleKeys() override;
  void OnSkipDraw() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Lays out every child for the screen's shape.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // The overlay labels: the whole board once expanded, else the cells the
  // chosen symmetry mirrors around.
  void LayoutOverlay() override;
  void ApplyBoardTile() override;
  void OnGenerationFinished(bool dismissStats) override;
  void ShowGeneratingOverlay() override;
  void ShowStatusChild() override;
  void ShowBoardDescription(const BoardSeed& seed) override;

  // Child factories, each adding what it builds.
  virtual CBoardView* CreateBoardView();
  virtual CTsFrameLabel* CreateOverlayLabel();
  virtual CPlayScreen* CreatePlayScreen();
  virtual CNumberPad* CreateNumberPad();
  virtual CTsFrameKeyboard* CreateKeyboard();
  virtual CTsFrameCaptionBar* CreateCaptionBar();
  virtual COptionsPage* CreateOptionsPage();
  virtual CBoardStatsButton* CreateBoardStatsPage();
  virtual CNewGameDialog* CreateNewGameDialog();
  virtual CAboutDialog* CreateAboutDialog();
  virtual CLoadSaveDialog* CreateLoadSaveDialog();
  virtual CGameMenuDialog* CreateGameMenu();

  virtual int32_t BoardLeft() const;
  virtual int32_t BoardTop() const;
  virtual int32_t BoardWidth() const;
  virtual int32_t BoardHeight() const;
  // The plate across the top bar and, on layout kind 4, grey margins beside
  // the board.
  virtual void DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha);

  // The handlers (bound to the named controls' signals and to the message
  // box's answers).
  virtual int OnNewClassicGame(const CTsEventArgs& args);
  virtual int OnNewGLGame(const CTsEventArgs& args);
  virtual void StartBoard();
  virtual int OnOverlayPressed(const CTsEventArgs& args);
  // A stylus-up on the overlay once a wait is asked for: blocks until the
  // generation has handed its board over.
  virtual int WaitForGenerator(const CTsEventArgs& args);
  virtual int OnNewGameQuestionCancel(const CTsEventArgs& args);
  virtual int OnMessageOk(const CTsEventArgs& args);
  virtual int OnRevealCellOk(const CTsEventArgs& args);
  virtual int OnRevealCellCancel(const CTsEventArgs& args);
  virtual int OnNewGameQuestionOk(const CTsEventArgs& args);
  virtual int OnPauseOk(const CTsEventArgs& args);
  virtual int OnRestartCancel(const CTsEventArgs& args);
  virtual int OnCreateBoardCancel(const CTsEventArgs& args);
  virtual int OnShowSolutionCancel(const CTsEventArgs& args);
  virtual int OnNextStepCancel(const CTsEventArgs& args);
  virtual int OnRestartOk(const CTsEventArgs& args);
  virtual int OnNextStepOk(const CTsEventArgs& args);
  virtual int OnShowSolutionOk(const CTsEventArgs& args);
  virtual int OnCreateBoardOk(const CTsEventArgs& args);
  virtual int OnLoadSaveHidden(const CTsEventArgs& args);
  virtual int OnLoadSaveShown(const CTsEventArgs& args);
  virtual int OnHelpButton(const CTsEventArgs& args);
  virtual int OnOptionsButton(const CTsEventArgs& args);
  virtual int OnOptionsClosed(const CTsEventArgs& args);
  virtual int OnBoardStatsClosed(const CTsEventArgs& args);
  void FocusBoard() override;
  void PlaceNumberPad(int column, int row) override;

  // The controller's seam.
  CTsFrame* MessageFrame() override { return this; }
  CBoardView* BoardView() override { return m_boardView; }
  CPlayScreen* PlayScreen() override { return m_playScreen; }
  CNumberPad* NumberPad() override { return m_numberPad; }
  void ConnectAnswers(GameQuestion question) override;
  void ShowNewGameDialog(int level) override;
  void ShowGameMenu() override;
  void OpenLoadSaveDialog(bool loading) override;
  int32_t NewGameSeed() override;

  // The board's rectangle for the screen's current bounds.
  TsRect BoardRect() const;
  bool OverlayExpanded() const { return m_overlayExpanded; }
  bool OverlayPressed() const { return m_overlayPressed; }
  bool OverlayWaitRequested() const { return m_overlayWaitRequested; }

  CTsImageMember m_plate;
  CTsEvent* m_closeShow = nullptr;
  CTsEvent* m_minimiseShow = nullptr;

  // Children.
  CBoardView* m_boardView = nullptr;
  CTsFrameLabel* m_overlay[kOverlayLabels] = {};
  CNumberPad* m_numberPad = nullptr;
  CTsFrameBattery* m_battery = nullptr;
  CTsFrameCaptionBar* m_captionBar = nullptr;
  CTsFrameClock* m_clock = nullptr;
  CTsFrameImageButton* m_helpButton = nullptr;
  CTsFrameImageButton* m_optionsButton = nullptr;
  CPlayScreen* m_playScreen = nullptr;
  CTsFrameKeyboard* m_keyboard = nullptr;
  CNewGameDialog* m_newGameDialog = nullptr;
  CAboutDialog* m_aboutDialog = nullptr;
  CLoadSaveDialog* m_loadSaveDialog = nullptr;
  CGameMenuDialog* m_gameMenu = nullptr;
  COptionsPage* m_optionsPage = nullptr;
  CBoardStatsButton* m_boardStatsPage = nullptr;

  int32_t m_padX = 0;
  int32_t m_padY = 0;

 private:
  enum Handler : int {
    kOnNewClassicGame,
    kOnNewGLGame,
    kOnOverlayPressed,
    kWaitForGenerator,
    kOnNewGameQuestionCancel,
    kOnMessageOk,
    kOnRevealCellOk,
    kOnRevealCellCancel,
    kOnNewGameQuestionOk,
    kOnPauseOk,
    kOnRestartCancel,
    kOnCreateBoardCancel,
    kOnShowSolutionCancel,
    kOnNextStepCancel,
    kOnRestartOk,
    kOnNextStepOk,
    kOnShowSolutionOk,
    kOnCreateBoardOk,
    kOnLoadSaveHidden,
    kOnLoadSaveShown,
    kOnHelpButton,
    kOnOptionsButton,
    kOnOptionsClosed,
    kOnBoardStatsClosed,
    kHandlerCount
  };

  void CreateHandlers();
  void ConnectControls();
  CTsFrameMessage* Box() const;
  // Takes both answers of the question off the message box, so that it is
  // answered once and a later question's answers run alone.
  void DisconnectAnswers(Handler ok, Handler cancel);
  void ShowTopBar(bool on);

  CTsEventHandler* m_handlers[kHandlerCount] = {};
  bool m_overlayExpanded = false;
  bool m_overlayPressed = false;
  bool m_overlayWaitRequested = false;
};

extern CGameScreen* g_gameScreen;
// The screen is square and not landscape: the play screen lies over the
// board's lowest rows, and the arrows show and hide it with the top bar.
extern uint8_t g_compactLayout;
// Compact layout only: whether the toolbar and the top bar show.
extern uint8_t g_toolbarShown;
