/*
 * Collects changed areas in a fixed pool of rectangles and turns them into at most one drawn box
 * per call. Each node is either in the pending list, newest first, or in the free list, and both
 * share the next pointer. DirtyRectsAdd fills the pending list; TsRedraw first lets the countdown,
 * always-update and ticking frames add to it, then takes the merged box. Its calls alternate
 * between computing a box and repeating the last one, with g_redrawState carrying the phase and
 * box across.
 */
#include "tessel/ui/core/redraw.h"

#include <algorithm>

#include "tessel/base/event.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/core/screen.h"

TsDirtyRectPool g_dirtyRects;
CTsFrameLinkList g_alwaysUpdateFrames;
CTsFrameLinkList g_countdownFrames;
CTsFrameLinkList g_tickFrames;
TsRedrawState g_redrawState;

namespace {

// A node without a predecessor is the head, so the list's newest pointer moves instead. The node's
// own links stay as they were.
void Unlink(TsDirtyRect* node) {
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    g_dirtyRects.newest = node->next;
  }
  if (node->next != nullptr) node->next->prev = node->prev;
}

void MergeInto(TsRect* box, const TsDirtyRect& node) {
  box->left = std::min(box->left, node.left);
  box->top = std::min(box->top, node.top);
  box->right = std::max(box->right, node.right);
  box->bottom = std::max(box->bottom, node.bottom);
}

// Needs a free node and does not check for one. DirtyRectsAdd ensures it for layers 0 and 1 by
// collapsing at 195 of the 200 nodes.
void Push(const TsRect& rect, int layer) {
  TsDirtyRect* node = g_dirtyRects.free;
  g_dirtyRects.free = node->next;
  node->left = rect.left;
  node->top = rect.top;
  node->right = rect.right;
  node->bottom = rect.bottom;
  node->layer = layer;
  node->prev = nullptr;
  node->next = g_dirtyRects.newest;
  if (node->next != nullptr) node->next->prev = node;
  g_dirtyRects.newest = node;
  ++g_dirtyRects.used;
}

}  // namespace

void DirtyRectsInit() {
  g_dirtyRects.newest = nullptr;
  g_dirtyRects.free = nullptr;
  for (int i = kDirtyRectNodes - 1; i >= 0; --i) {
    g_dirtyRects.nodes[i].prev = nullptr;
    g_dirtyRects.nodes[i].next = g_dirtyRects.free;
    g_dirtyRects.free = &g_dirtyRects.nodes[i];
  }
  g_dirtyRects.used = 0;
  DirtyRectsAdd(TsRect{0, 0, g_screen.m_metrics.m_width, g_screen.m_metrics.m_height}, 0);
}

// The node must be pending: freeing one twice would corrupt both lists and the count.
void DirtyRectsFree(TsDirtyRect* node) {
  if (node == nullptr) return;
  Unlink(node);
  node->prev = nullptr;
  node->next = g_dirtyRects.free;
  g_dirtyRects.free = node;
  --g_dirtyRects.used;
}

void DirtyRectsAdd(const TsRect& rect, int layer) {
  // The pool is built by the first call if nothing initialised it yet.
  if (g_dirtyRects.free == nullptr && g_dirtyRects.newest == nullptr) {
    for (int i = kDirtyRectNodes - 1; i >= 0; --i) {
      g_dirtyRects.nodes[i].next = g_dirtyRects.free;
      g_dirtyRects.free = &g_dirtyRects.nodes[i];
    }
    g_dirtyRects.used = 0;
  }
  if (g_dirtyRects.used < kDirtyRectCollapse) {
    Push(rect, layer);
    return;
  }
  // The merged boxes already cause a full redraw, so the new rectangle
  // needs no node of its own.
  TsRect box;
  // The box variable is used again for layer 0, hence the copy. After the collapse at most two
  // nodes are pending, one for each layer.
  const bool any1 = DirtyRectsMergeLayer(1, &box);
  const TsRect box1 = box;
  if (DirtyRectsMergeLayer(0, &box)) Push(box, 0);
  if (any1) Push(box1, 1);
}

bool DirtyRectsMergeLayer(int layer, TsRect* box) {
  *box = TsRect{};
  bool found = false;
  for (TsDirtyRect* node = g_dirtyRects.newest; node != nullptr;) {
    // Read before the node is freed, because DirtyRectsFree points next into the free list.
    TsDirtyRect* next = node->next;
    if (node->layer == layer) {
      // The first rectangle replaces the box, as merging with the zero box would stretch it to the
      // origin. For example, (10, 10, 20, 20) and (30, 5, 40, 15) give (10, 5, 40, 20).
      if (!found) {
        *box = TsRect{node->left, node->top, node->right, node->bottom};
        found = true;
      } else {
        MergeInto(box, *node);
      }
      DirtyRectsFree(node);
    }
    node = next;
  }
  return found;
}

int DirtyRectsCount() {
  return g_dirtyRects.used;
}

int CTsFrameLinkList::IndexOf(const CTsFrame* frame) const {
  for (int i = 0; i < Count(); ++i) {
    if (static_cast<const CTsLink*>(m_items[i])->m_target == frame) return i;
  }
  return -1;
}

void CTsFrameLinkList::Join(CTsFrame* frame) {
  if (frame != nullptr && !Contains(frame)) AddLink()->m_target = frame;
}

void CTsFrameLinkList::Leave(const CTsFrame* frame) {
  const int i = IndexOf(frame);
  if (i >= 0) RemoveAt(i);
}

CTsFrame* CTsFrameLinkList::FrameAt(int i) const {
  const auto* link = static_cast<const CTsLink*>(At(i));
  return link != nullptr ? static_cast<CTsFrame*>(link->m_target) : nullptr;
}

void TickInvalidate() {
  for (int i = 0; i < g_tickFrames.Count(); ++i) {
    CTsFrame* frame = g_tickFrames.FrameAt(i);
    const CTsFrame* parent = frame->GetParent();
    if (frame->IsVisible() && (parent == nullptr || parent->IsVisible())) {
      frame->TimerTick();
      ++frame->m_tickCount;
    }
  }
}

namespace {

// Every layer-0 rectangle and the newest layer-1 one, merged and freed.
bool TakePendingBox(TsRect* box) {
  TsDirtyRect* node = g_dirtyRects.newest;
  if (node == nullptr) return false;
  *box = TsRect{node->left, node->top, node->right, node->bottom};
  bool layer1Taken = false;
  while (node != nullptr) {
    TsDirtyRect* next = node->next;
    // Older layer-1 nodes stay pending, so three of them with nothing else take three compute
    // calls to draw. The newest node is taken whatever its layer, so starting the box from it adds
    // no area that remains pending.
    if (node->layer == 0 || !layer1Taken) {
      if (node->layer != 0) layer1Taken = true;
      MergeInto(box, *node);
      DirtyRectsFree(node);
    }
    node = next;
  }
  return true;
}

void DrawBox(CTsRedrawHost* host, const TsRect& box) {
  host->DrawRoot(box);
  host->PresentBox(box);
  g_redrawState.drawnArea += int64_t{box.Width()} * box.Height();
}

}  // namespace

bool TsRedraw(CTsRedrawHost* host, const TsRect& screen, uint32_t* timerAccumulator, CTsEvent* timerEvent) {
  TsRedrawState& state = g_redrawState;
  if (state.repeatPhase) {
    state.repeatPhase = false;
    if (!state.drawn) return false;
    // Cleared here so that a compute call that returns early leaves it false and its repeat draws
    // nothing.
    state.drawn = false;
    DrawBox(host, state.lastBox);
    return true;
  }
  // Set before the early returns below, so the phases alternate even when nothing is dirty.
  state.repeatPhase = true;

  // Runs backwards, so a frame that leaves the list during its own step does not make the loop
  // skip another.
  for (int i = g_countdownFrames.Count() - 1; i >= 0; --i) {
    CTsFrame* frame = g_countdownFrames.FrameAt(i);
    if (frame == nullptr || !frame->IsVisible()) continue;
    frame->Invalidate();
    frame->SetRedrawCountdown(frame->m_redrawCountdown - 1);
  }
  for (int i = 0; i < g_alwaysUpdateFrames.Count(); ++i) {
    CTsFrame* frame = g_alwaysUpdateFrames.FrameAt(i);
    if (frame->IsVisible()) frame->Invalidate();
  }
  // Exactly 250 does not fire, 251 does. The reset drops the excess, so a long frame causes one
  // tick, not several.
  if (timerAccumulator != nullptr && *timerAccumulator > kTickMilliseconds) {
    TickInvalidate();
    if (timerEvent != nullptr) timerEvent->FireEmpty();
    *timerAccumulator = 0;
  }

  TsRect box;
  // The nodes are freed before clipping, so areas off the screen are used up as well and do not
  // come back in the next call.
  if (!TakePendingBox(&box)) return false;
  // Nothing off the screen is drawn, so what lies wholly outside it needs
  // no draw at all.
  box = platform::Intersect(box, screen);
  if (box.Empty()) return false;
  state.lastBox = box;
  state.drawn = true;
  DrawBox(host, box);
  return true;
}
