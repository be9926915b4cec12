/*
 * Puts a TWScrollbar overlay on a class-library control. InitScrollbar makes the control own this
 * skin, hooks it through the base Init, creates the bar, and copies hint properties to it.
 * AfterProc keeps the bar placed on moves, non-client paints and visibility changes, and repaints
 * it after scroll messages. Unsubclass frees the bar unless the window is gone.
 */
#include "skin/controls/SkinScControl.h"

#include "platform/core/TypInfo.h"
#include "skin/controls/WScrollbar.h"

namespace qv {

const TClassInfo& TSkinScControl::StaticClass() {
  static const TClassInfo& info =
      TClassBuilder<TSkinScControl>(u"TSkinScControl", TSkinControl::StaticClass()).Done();
  return info;
}

TSkinScControl::TSkinScControl(TComponent* AOwner) : TSkinControl(AOwner) {}

TSkinScControl::~TSkinScControl() { FreeBar(); }

void TSkinScControl::FreeBar() {
  // Cleared before deleting, so messages sent while the bar is freed find no bar.
  TWScrollbar* bar = sb;
  sb = nullptr;
  delete bar;
}

void TSkinScControl::InitScrollbar(TWinControl* acontrol, TSkinData* sd, TCanvas* acanvas, TComponent* sf) {
  // Repeat calls and a null control are ignored.
  if (Inited || !acontrol) return;
  if (Owner() != acontrol) acontrol->InsertComponent(this);
  TSkinControl::Init(sf, sd, acanvas, false);
  if (!Inited) return;
  fCanvas = nullptr;
  sb = new TWScrollbar(this);
  // Hints are published properties of the controls that have them.
  for (StringView prop : {StringView(u"ShowHint"), StringView(u"Hint")}) {
    const TPropInfo* p = GetPropInfo(control, prop);
    if (!p || !GetPropInfo(sb, prop)) continue;
    // Non-string properties such as ShowHint are read as their enumeration name.
    const String value = p->kind == TPropKind::String ? GetStrPropByName(control, prop) : GetEnumPropByName(control, prop);
    if (!value.empty()) SetPropByName(sb, prop, value);
  }
  // Attach may free this skin; the token is checked before any member is touched.
  const TLifeToken alive = Alive();
  sb->Attach(this, control, 2);
  if (!alive || !sb || !control) return;
  if (!control->Visible()) sb->HideScrollbar();
}

void TSkinScControl::AfterProc(TMessage& Message) {
  if (!sb) {
    TSkinControl::AfterProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
      sb->SetPosition(hwnd);
      return;
    case WM_NCPAINT:
      // The control's handle may differ from the stored one, so hwnd is refreshed before placing.
      if (control && control->HandleAllocated()) hwnd = control->Handle();
      sb->SetPosition(hwnd);
      return;
    case SBM_SETSCROLLINFO:
    case CN_VSCROLL:
    case CN_HSCROLL:
      sb->Invalidate();
      return;
    case CM_VISIBLECHANGED:
      // WParam 0 means the control became hidden.
      if (Message.WParam == 0) sb->HideScrollbar();
      else sb->SetPosition(hwnd);
      return;
    default:
      TSkinControl::AfterProc(Message);
  }
}

void TSkinScControl::DrawControl(HDC /*dc*/, const TRect& /*rc*/) {
  if (sb) sb->Invalidate();
}

void TSkinScControl::Unsubclass() {
  TSkinControl::Unsubclass();
  // A gone window keeps its bar.
  if (!WindowGone()) FreeBar();
}

}  // namespace qv
