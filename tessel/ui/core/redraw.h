// Redraw scheduling. Frames never draw on their own: they report changed
// areas as dirty rectangles, and once per frame the shell asks TsRedraw
// whether anything is dirty. When it is, the tree is drawn clipped to the
// bounding box of what is pending and that box is presented; the following
// frame draws and presents the same box once more, so that a display that
// flips between two buffers brings both up to date. Only frames that meet
// the box draw, so a changed label costs about its own rectangle.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/gfx/types.h"
#include "tessel/base/ptr_array.h"

class CTsEvent;
class CTsFrame;

using TsRect = platform::Rect;

// Layer 0 is ordinary invalidation; layer 1 is the timer tick's, merged one
// rectangle per compute frame.
struct TsDirtyRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t layer = 0;
  TsDirtyRect* next = nullptr;  // towards older rectangles, or the next free node
  TsDirtyRect* prev = nullptr;
};

constexpr int kDirtyRectNodes = 200;
// At this many pending rectangles the pool collapses into one box per layer.
constexpr int kDirtyRectCollapse = 195;

struct TsDirtyRectPool {
  TsDirtyRect nodes[kDirtyRectNodes];
  TsDirtyRect* newest = nullptr;
  TsDirtyRect* free = nullptr;
  int32_t used = 0;
};

extern TsDirtyRectPool g_dirtyRects;

// Frees every node and adds the whole screen (g_screen's size) on layer 0.
void DirtyRectsInit();
void DirtyRectsAdd(const TsRect& rect, int layer);
// The bounding box of every pending rectangle of the layer, whose nodes are
// freed; false with (0, 0, 0, 0) when there is none.
bool DirtyRectsMergeLayer(int layer, TsRect* box);
void DirtyRectsFree(TsDirtyRect* node);
// The pending rectangles, newest first, for tests and probes.
int DirtyRectsCount();

// Lists of CTsLink to frames owned elsewhere; a frame leaves all three when
// it is destroyed, and destroying a list never destroys a frame.
class CTsFrameLinkList : public CTsPtrArray {
 public:
  constexpr CTsFrameLinkList() : CTsPtrArray(TsNoStorage{}) {}

  int IndexOf(const CTsFrame* frame) const;
  bool Contains(const CTsFrame* frame) const { return IndexOf(frame) >= 0; }
  // No duplicates.
  void Join(CTsFrame* frame);
  void Leave(const CTsFrame* frame);
  CTsFrame* FrameAt(int i) const;
};

extern CTsFrameLinkList g_alwaysUpdateFrames;
extern CTsFrameLinkList g_countdownFrames;
extern CTsFrameLinkList g_tickFrames;

// Ticks every ticking frame that is visible and whose parent is visible
// (CTsFrame::TimerTick, which invalidates it on layer 1 unless it knows that
// nothing it shows has changed) and counts the tick on it.
void TickInvalidate();

// What the redraw step needs of the application shell.
class CTsRedrawHost {
 public:
  virtual ~CTsRedrawHost() = default;
  // Draws the frame tree into the back buffer, clipped to box.
  virtual void DrawRoot(const TsRect& box) = 0;
  // Shows box of the back buffer; the rest of the display is as it was.
  virtual void PresentBox(const TsRect& box) = 0;
};

struct TsRedrawState {
  bool repeatPhase = false;  // the next call is the repeat of a compute call
  bool drawn = false;        // the last compute call drew
  TsRect lastBox;            // what it drew, which the repeat draws again
  // Pixels of every box drawn since the state was reset, repeats included:
  // what tests and probes read to see how much a frame cost.
  int64_t drawnArea = 0;
};

extern TsRedrawState g_redrawState;

// Milliseconds of frame time after which the ticking frames are invalidated
// and the timer event fires.
constexpr uint32_t kTickMilliseconds = 250;

// One frame's redraw. Compute calls (every other call, the first included)
// run the countdowns, the always-update list and the timer (when
// *timerAccumulator exceeds 250 ms: TickInvalidate, timerEvent fires, the
// accumulator returns to 0), then take every layer-0 rectangle and the
// newest layer-1 one, and draw and present their bounding box within the
// screen unless it is empty; repeat calls draw and present that box once
// more when the compute call before them drew. Returns true when it drew.
bool TsRedraw(CTsRedrawHost* host, const TsRect& screen, uint32_t* timerAccumulator, CTsEvent* timerEvent);
