// The play screen: the control area of the game screen, below the board on
// portrait and square screens and beside it on wide ones. It holds the
// toolbar of command buttons (menu buttons and state buttons sharing twelve
// slots), the three digit bars, the small toggles that change what a tap on
// the board does, the pause button, the score and play-time labels and the
// score-change popup and the hint viewer; its commands carry out what they
// ask for.
//
// Which controls show follows the game mode (the mode entries set them) and
// UpdateToolbar (from the controller's flags).
//
// UI thread only.
#pragma once

#include <cstdint>

#include "game/play/digit_bar.h"
#include "game/play/play_layout.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/label.h"

class CHintViewerDialog;
class CTsFrameImageViewer;

// A label that fades out on its own once shown: each draw takes a tenth of
// its alpha, and below 25 it hides itself.
class CFadingLabel : public CTsFrameLabel {
 public:
  static constexpr int32_t kStartAlpha = 2550;
  static constexpr int32_t kHideBelow = 25;

  using CTsFrameLabel::CTsFrameLabel;
  ~CFadingLabel() override = default;

  bool SetVisible(bool on) override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
};

// Cells of the menu-button strip (each with its pressed cell after it) and of
// the state-button strip.
enum MenuButtonCell : int32_t {
  kMenuFileCell = 0,
  kMenuNewBoardCell = 2,
  kMenuRestartCell = 4,
  kMenuPlayCell = 4,
  kMenuSolutionCell = 6,
  kMenuGameMenuCell = 8,
  kMenuCheckCell = 10,
};

enum StateButtonCell : int32_t {
  kStateLoadCell = 0,
  kStateSaveCell = 1,
  kStateClearBoardCell = 2,
  kStateCheckCell = 3,
  kStateLevel1Cell = 4,
  kStateLevel2Cell = 16,
  kStateLevel3Cell = 5,
  kStateLevel4Cell = 17,
  kStateLevel5Cell = 6,
  kStateBoxHintCell = 7,
  kStateDigitHintCell = 8,
  kStateCellHintCell = 9,
  kStateTechniqueHintsCell = 10,
  kStatePencilHintCell = 11,
  kStateFullHintCell = 12,
  kStateBackCell = 13,
  kStateNewBoardCell = 18,
};

// Cells of the small-button strip (the pause, toggles and hint-viewer button).
enum SmallButtonCell : int32_t {
  kSmallMoveTrailCell = 3,
  kSmallPauseCell = 4,
  kSmallRevealCell = 5,
  kSmallHintViewerCell = 6,
  kSmallBarSwitchCell = 7,
  kSmallScribbleCell = 8,
};

class CPlayScreen : public CTsFrame {
 public:
  static constexpr int32_t kSmallAlphaUp = 125;
  static constexpr int32_t kSmallAlphaDown = 255;
  static constexpr int32_t kStateAlphaUp = 255;
  static constexpr int32_t kStateAlphaDown = 125;
  static constexpr int kLevels = 5;

  explicit CPlayScreen(const CTsFrameProps& props);
  ~CPlayScreen() override = default;

  // A tap that no control takes clears the hints, lets every bar button
  // and the two board toggles up and hides the number pad.
  void StylusToChildren() override;
  // On 320 x 320 screens the toolbar's rows stand on black.
  void Draw(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // Control factories, each adding the control as a child.
  virtual CTsFrameImageButton* CreateRevealCellToggle();
  virtual CTsFrameImageButton* CreateMoveTrailToggle();
  virtual CTsFrameImageButton* CreateScribbleToggle();
  virtual CTsFrameImageButton* CreatePauseButton();
  virtual CTsFrameImageButton* CreateBarSwitchToggle();
  virtual CTsFrameImageButton* CreateHintViewerButton();
  virtual CTsFrameLabel* CreateScoreLabel();
  virtual CFadingLabel* CreateScoreChangeLabel();
  virtual CTsFrameImageButton* CreateMenuButton(int32_t cell);
  virtual CTsFrameImageViewer* CreatePlate();
  virtual CTsFrameImageButton* CreateStateButton(int32_t cell);
  virtual CColourBar* CreateColourBar(int32_t stripCell);
  virtual CPenBar* CreatePenBar(int32_t stripCell);
  virtual CPencilBar* CreatePencilBar(int32_t stripCell);
  // The hint viewer, hidden until its button shows it over the play screen.
  virtual CHintViewerDialog* CreateHintViewer();

  // The commands, bound to the controls' signals.
  virtual int OnPause(const CTsEventArgs& args);
  virtual int OnBarSwitch(const CTsEventArgs& args);
  virtual int OnScribbleToggle(const CTsEventArgs& args);
  virtual int OnHintViewerButton(const CTsEventArgs& args);
  virtual int OnRevealCellToggle(const CTsEventArgs& args);
  virtual int OnMoveTrailToggle(const CTsEventArgs& args);
  virtual int OnNewBoard(const CTsEventArgs& args);
  virtual int OnFile(const CTsEventArgs& args);
  virtual int OnMenu(const CTsEventArgs& args);
  virtual int OnPlay(const CTsEventArgs& args);
  virtual int OnRestart(const CTsEventArgs& args);
  virtual int OnShowSolution(const CTsEventArgs& args);
  virtual int OnCheck(const CTsEventArgs& args);
  virtual int OnClearBoard(const CTsEventArgs& args);
  virtual int OnBack(const CTsEventArgs& args);
  virtual int OnLevel1(const CTsEventArgs& args);
  virtual int OnLevel2(const CTsEventArgs& args);
  virtual int OnLevel3(const CTsEventArgs& args);
  virtual int OnLevel4(const CTsEventArgs& args);
  virtual int OnLevel5(const CTsEventArgs& args);
  virtual int OnCellHint(const CTsEventArgs& args);
  virtual int OnDigitHint(const CTsEventArgs& args);
  virtual int OnFullHint(const CTsEventArgs& args);
  virtual int On3x3Hint(const CTsEventArgs& args);
  virtual int OnTechniqueHints(const CTsEventArgs& args);
  virtual int OnPencilHint(const CTsEventArgs& args);
  virtual int OnClearPencilMarks(const CTsEventArgs& args);
  virtual int OnLoad(const CTsEventArgs& args);
  virtual int OnSave(const CTsEventArgs& args);
  virtual int OnCheckState(const CTsEventArgs& args);

  // The popup shows the change's magnitude on red for a loss, green else.
  virtual void ShowScoreChange(int32_t change);
  virtual void UpdateToolbar(bool timingOn, bool scoringOn, bool scrambleGame, bool hintsPresent,
                             bool playMode, bool movesRecorded);

  // Every button of the three bars up (with their signals).
  void ReleaseAllBars();
  // The last layout computed.
  const PlayScreenGeometry& Geometry() const { return m_geometry; }

  // Controls, in creation order (later ones lie above earlier ones).
  CTsFrameImageViewer* m_plate = nullptr;
  CTsFrameImageButton* m_pauseButton = nullptr;
  CTsFrameImageButton* m_hintViewerButton = nullptr;
  // Menu buttons.
  CTsFrameImageButton* m_fileButton = nullptr;
  CTsFrameImageButton* m_newBoardButton = nullptr;
  CTsFrameImageButton* m_restartButton = nullptr;
  CTsFrameImageButton* m_playButton = nullptr;
  CTsFrameImageButton* m_solutionButton = nullptr;
  CTsFrameImageButton* m_gameMenuButton = nullptr;
  CTsFrameImageButton* m_checkButton = nullptr;
  // State buttons.
  CTsFrameImageButton* m_loadButton = nullptr;
  CTsFrameImageButton* m_saveButton = nullptr;
  CTsFrameImageButton* m_clearBoardButton = nullptr;
  CTsFrameImageButton* m_checkStateButton = nullptr;
  // Easy, Regular, Medium, Hard, eXtreme.
  CTsFrameImageButton* m_levelButtons[kLevels] = {};
  CTsFrameImageButton* m_boxHintButton = nullptr;
  CTsFrameImageButton* m_digitHintButton = nullptr;
  CTsFrameImageButton* m_cellHintButton = nullptr;
  CTsFrameImageButton* m_techniqueHintsButton = nullptr;
  CTsFrameImageButton* m_pencilHintButton = nullptr;
  CTsFrameImageButton* m_fullHintButton = nullptr;
  CTsFrameImageButton* m_backButton = nullptr;
  CTsFrameImageButton* m_newBoardStateButton = nullptr;
  CColourBar* m_colourBar = nullptr;
  CPenBar* m_penBar = nullptr;
  CPencilBar* m_pencilBar = nullptr;
  CTsFrameImageButton* m_barSwitchToggle = nullptr;
  CTsFrameImageButton* m_moveTrailToggle = nullptr;
  CTsFrameImageButton* m_revealCellToggle = nullptr;
  CTsFrameImageButton* m_scribbleToggle = nullptr;
  CTsFrameLabel* m_scoreLabel = nullptr;
  CTsFrameElapsedTime* m_timeLabel = nullptr;
  CHintViewerDialog* m_hintViewer = nullptr;
  CFadingLabel* m_scoreChange = nullptr;

 private:
  static constexpr int kCommandCount = 30;

  void CreateHandlers();
  void ConnectControls();
  // Its own place, or the one beside the score label while the label shows.
  void PlaceHintViewerButton();
  // A press of the pencil-hint button that the stylus leaves while held is
  // cancelled: it clears the pencil marks and never clicks.
  int OnPencilHintPressed(const CTsEventArgs& args);
  int OnPencilHintDragged(const CTsEventArgs& args);

  // One handler per command, in the order of the command operations.
  CTsEventHandler* m_commandHandlers[kCommandCount] = {};
  CTsEventHandler* m_pencilHintPressedHandler = nullptr;
  CTsEventHandler* m_pencilHintDraggedHandler = nullptr;
  bool m_pencilHintCancelled = false;
  PlayScreenGeometry m_geometry;
};

// Whether the scribble toggle kept the colour bar when it went down (the
// bar switch was down already), so that letting it up leaves the colour bar.
extern uint8_t g_scribbleKeepsColourBar;
