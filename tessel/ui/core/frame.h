// The frame base: every visible element is a CTsFrame, a rectangle in screen
// coordinates with an ordered list of children (the last on top), an
// optional background frame drawn under them, and a property record.
//
// Frames read their input from g_keyState and g_stylusState, report changed
// areas as dirty rectangles and draw only when the shell draws the tree.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/object.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/redraw.h"
#include "tessel/ui/gfx/image.h"

class CTsFrame;
class CTsImageHandle;

class CTsFrameProps : public CTsObject {
 public:
  CTsFrameProps() = default;
  CTsFrameProps(const CTsFrameProps& other);
  CTsFrameProps& operator=(const CTsFrameProps&) = delete;
  ~CTsFrameProps() override = default;

  // A base record with the same values and an empty name. Frames take
  // their copy through this, so derived records clone as base records
  // unless they override it; constructors read derived fields from the
  // caller's record.
  virtual CTsFrameProps* Clone() const;

  CTsString m_name;  // not used by the frame base
  bool m_alwaysUpdate = false;
  bool m_ticking = false;
  int32_t m_redrawCountdown = 0;
  // Children lie inside the frame: stylus events reach them only inside its
  // bounds, and invalidating the frame does not invalidate them.
  bool m_clip = true;
  bool m_enabled = true;
  // Swallows every stylus event that reaches it and ends focus searches.
  bool m_modal = false;
  bool m_hasMessageBox = false;
  bool m_focusable = false;
  bool m_hasFocus = false;
  // Never the target of a stylus event itself.
  bool m_clickThrough = false;
  bool m_visible = true;
  int32_t m_alpha = 255;
  CTsFrame* m_parent = nullptr;
};

// The best frame found so far by a focus search in one direction.
struct TsFocusCandidate {
  CTsFrame* frame = nullptr;
  int32_t originX = 0, originY = 0;
  int32_t bestX = 0, bestY = 0;
  int32_t bestDistance = 1000000;
  bool done = false;
};

class CTsFrame : public CTsEventOwner {
 public:
  explicit CTsFrame(const CTsFrameProps& props);
  CTsFrame(const CTsFrame&) = delete;
  CTsFrame& operator=(const CTsFrame&) = delete;
  // Leaves the redraw lists, deletes the props and the children (last
  // first); the background is not deleted. A frame that holds the focus or
  // the stylus capture gives them up.
  ~CTsFrame() override;

  virtual void AddChild(CTsFrame* child);
  virtual void AddChildFirst(CTsFrame* child);
  virtual void InsertChild(CTsFrame* child, int index);
  virtual void LayoutChanged();
  // Queues the object (with its owner, or null) for deletion at the end of
  // the frame, so that nothing is destroyed while its own handler or a walk
  // over the tree runs.
  virtual void DeleteLater(CTsFrame* owner, CTsObject* object);
  virtual void DeleteChild(CTsFrame* child);
  virtual void DeleteAllChildren();
  virtual void InvalidateLayer(int layer);
  virtual void Invalidate();
  virtual void SetTicking(bool on);
  // The timer's tick on a ticking frame that is shown: invalidates it on
  // layer 1. Frames that know what they will show override it to invalidate
  // only when that changes.
  virtual void TimerTick();
  virtual void SetRedrawCountdown(int32_t count);
  virtual void SetEnabled(bool on);
  virtual bool IsEnabled() const;
  virtual void OnEnabledChanged(bool on);
  virtual bool SetVisible(bool on);
  virtual bool IsVisible() const;
  virtual bool OnVisibleChanging(bool on);
  virtual void SetBackground(CTsFrame* frame);
  virtual CTsFrame* GetBackground() const;
  virtual void ClearBackground();
  virtual void BringChildToFront(CTsFrame* child);
  virtual int32_t GetHeight() const;
  virtual int32_t GetWidth() const;
  virtual CTsFrame* GetParent() const;
  virtual const TsRect& GetBounds() const;
  virtual CTsEvent* StylusUpSignal();
  virtual CTsEvent* StylusDownSignal();
  virtual CTsEventHandler* HandlerA();
  virtual CTsEventHandler* HandlerB();
  virtual void HandleKeys();
  virtual void KeyDown();
  virtual void OnStylus();
  virtual void HandleStylus();
  virtual void StylusToChildren();
  virtual void StylusToBackground();
  virtual void ShowMessage(const char16_t* text, bool withCancel);
  virtual void ShowMessageString(const CTsString& text, bool withCancel);
  virtual void ShowMessageStyled(uint32_t colour, const CTsImageHandle* font, const char16_t* text,
                                 bool withCancel);
  virtual void ShowMessageStyledString(uint32_t colour, const CTsImageHandle* font, const CTsString& text,
                                       bool withCancel);
  // The fill colour behind the message text; the second colour is unused.
  virtual void SetMessageColour(int32_t colour, int32_t second = 0);
  // The font of the message text; null keeps the current one.
  virtual void SetMessageFont(const CTsImageHandle* font);
  virtual void SkipDraw();
  // Screens release large images here while hidden.
  virtual void OnSkipDraw();
  virtual void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void Draw(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawAfterChildren(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawFinal(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual int OnHandlerA(const CTsEventArgs& args);
  virtual int OnHandlerB(const CTsEventArgs& args);
  virtual void SetParent(CTsFrame* frame);
  // Stores the size, moves the frame and lays out its message box and
  // background; subclasses lay out their children here too.
  virtual void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void Relayout();
  virtual void SetHeight(int32_t height);
  virtual void SetWidth(int32_t width);
  virtual void SetFocus();
  virtual void MoveFocus();
  virtual void CollectFocusCandidates(TsFocusCandidate* any, TsFocusCandidate* aligned);
  virtual void SaveFocus();
  virtual void SaveFocusAndFocus(CTsFrame* frame);
  virtual void RestoreFocus();
  virtual void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void LayoutBackground(const TsRect& rect);
  // Invalidates the old and the new area; children are not moved.
  virtual void SetBoundsRaw(const TsRect& rect);
  virtual CTsFrame* CreateMessageBox();

  CTsFrame* ChildAt(int i) const { return static_cast<CTsFrame*>(m_children.At(i)); }
  int ChildCount() const { return m_children.Count(); }
  bool IsClickThrough() const { return m_props->m_clickThrough; }
  bool IsModal() const { return m_props->m_modal; }
  bool IsFocusable() const { return m_props->m_focusable; }
  bool HasFocus() const { return m_props->m_hasFocus; }
  bool ClipsChildren() const { return m_props->m_clip; }
  int32_t GetAlpha() const { return m_props->m_alpha; }
  CTsFrameProps* Props() const { return m_props; }

  CTsEvent* m_stylusUpSignal = nullptr;
  CTsEvent* m_stylusDownSignal = nullptr;
  CTsEventHandler* m_handlerA = nullptr;
  CTsEventHandler* m_handlerB = nullptr;
  CTsFrameProps* m_props;
  CTsFrame* m_savedFocus = nullptr;
  CTsFrame* m_messageBox = nullptr;
  int32_t m_redrawCountdown = 0;
  int32_t m_tickCount = 0;
  CTsPtrArray m_children;
  TsRect m_bounds;
  CTsFrame* m_background = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
};

extern CTsFrame* g_focusedFrame;

// The message box that frames whose props ask for one carry is built by
// the dialog layer; it installs these operations before any such frame is
// made. Without them a frame gets no message box, and the message
// operations do nothing, as for a frame that never asked for one.
struct TsMessageBoxHooks {
  // Builds the modal message box ("Message", movable) for owner, not yet
  // added to it.
  CTsFrame* (*create)(CTsFrame* owner) = nullptr;
  // Puts the text in the box, stores the with-cancel flag and shows it.
  void (*show)(CTsFrame* box, const CTsString& text, bool withCancel) = nullptr;
  void (*setColour)(CTsFrame* box, int32_t colour, int32_t second) = nullptr;
  void (*setFont)(CTsFrame* box, const CTsImageHandle* font) = nullptr;
};

extern TsMessageBoxHooks g_messageBoxHooks;

// A queued deletion: the owner deletes the object as its child, or, without
// an owner, the object is deleted directly.
struct TsDeferredDelete {
  CTsFrame* owner;
  CTsObject* object;
};

// Records in request order; freed at exit without deleting their objects.
extern CTsRawPtrArray g_deferredDeletes;

// Runs the queued deletions newest first (called by the shell at the end of
// each frame). Deletions queued while it runs are run as well.
void TsFlushDeferredDeletes();
