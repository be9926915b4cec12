/*
 * Carries what every control skin shares: attaching to a window, routing its messages, following
 * it through destruction and re-creation, and the drawing helpers of the concrete skins. Each
 * message passes through BeforeProc, the replaced procedure and AfterProc. A life token taken
 * before anything that may run other messages lets each path stop once the skin has been freed.
 * skinstate becomes Active in Init or Inithwnd, and Dead or Waiting at WM_NCDESTROY.
 * CatchNewWindow makes a waiting skin Active again once the control holds a new window. Painting
 * reaches the virtual DrawControl through PaintControl or WMPaint.
 */
#include "skin/controls/SkinControl.h"

#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/win/BitmapCanvas.h"
#include "platform/win/ExceptionBarrier.h"
#include "platform/win/GdiHandles.h"
#include "platform/win/WinGeometry.h"
#include "platform/win/WinString.h"
#include "skin/controls/SkinControlList.h"
#include "skin/data/SkinDraw.h"
#include "skin/data/SkinGeometry.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/SkinPlatform.h"
#include "skin/data/WinSkinApi.h"
#include "skin/data/WinSkinData.h"

namespace qv {

namespace {

// Disabled caption text: the system button-shadow colour 0xFF000010.
constexpr TColor kDisabledText = clBtnShadow;

// SM_SETSKINNED switches on only for a positive wParam; zero or a negative value switches off.
bool SkinOn(intptr_t wparam) { return wparam > 0; }

// SkinDrawText with the canvas's font and colour selected.
int CanvasDrawText(TCanvas& canvas, StringView text, RECT& r, UINT flags) {
  // The empty TextExtent only gets the canvas's font and colour into its DC before the raw handle
  // is used; its result is dropped.
  canvas.TextExtent(StringView());
  return SkinDrawText(canvas.Handle(), text, r, flags);
}

// Every caption is drawn over a transparent background in the plain font style (style set 0).
void PrepareCaptionCanvas(TCanvas& canvas) {
  SetBkMode(canvas.Handle(), TRANSPARENT);
  canvas.Font().SetStyle(0);
}

}  // namespace

const TClassInfo& TSkinControl::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TSkinControl>(u"TSkinControl", TComponent::StaticClass()).Done();
  return info;
}

// ---------------------------------------------------------------------------
// Life

TSkinControl::TSkinControl(TComponent* AOwner) : TComponent(AOwner) {}

TSkinControl::~TSkinControl() {
  // The life flag ends first, so handlers still on the stack see the skin gone. Then the
  // WindowProc hook, the recreation hook and the raw subclass come out, and last the skin leaves
  // its form's list.
  alive_.End();
  RestoreWindowProc();
  recreationHook_.Remove(control);
  if (FObjectInst) {
    // Back only while ours is the current procedure and the window lives.
    subclass_.Remove();
    FObjectInst = nullptr;
  }
  if (auto* sf = ControlSkinHostOf(skinform)) sf->ControlSkins().Remove(this);
}

void TSkinControl::RestoreWindowProc() {
  procHook_.Remove(control ? static_cast<TControl*>(control) : GControl);
  // Cleared so that CallOldProc falls back to the raw window's previous procedure, if any.
  OldWndProc = nullptr;
}

bool TSkinControl::HookWindowProc(TControl* target) {
  if (!target || procHook_.Installed()) return false;
  // Read before installing, so the hook's NewWndProc forwards to the procedure that stood before
  // it; a second hook is refused.
  OldWndProc = target->WindowProc;
  return procHook_.Install(target, [this](TMessage& m) { NewWndProc(m); });
}

void TSkinControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // Clearing these when the control or graphic control is freed keeps later messages and the
  // destructor off it.
  if (component == control) control = nullptr;
  if (component == GControl) GControl = nullptr;
}

bool TSkinControl::BindOwner(TComponent* sf, TSkinData* sd, TCanvas* acanvas) {
  auto* owner = As<TWinControl>(Owner());
  if (!owner) return false;
  fsd = sd;
  skinform = sf;
  fCanvas = acanvas;
  control = owner;
  // Makes the control report its freeing through Notification.
  control->FreeNotification(this);
  hwnd = control->Handle();
  return true;
}

void TSkinControl::Init(TComponent* sf, TSkinData* sd, TCanvas* acanvas, bool acolor) {
  // Does nothing when already inited or when the owner is no windowed control.
  if (Inited || !BindOwner(sf, sd, acanvas)) return;
  newColor = acolor;
  isunicode = IsWindowUnicode(hwnd) != FALSE;
  HookWindowProc(control);
  if (auto* f = ControlSkinHostOf(skinform)) f->ControlSkins().Add(this);
  if (newColor) {
    // The control's colour is kept before the face colour replaces it; Unsubclass gives it back.
    oldcolor = control->Color();
    control->SetColor(fsd ? fsd->Colors[scButtonFace] : clBtnFace);
  }
  if (parentbk) kind = kindParentBackground;
  control->Invalidate();
  Inited = true;
  skinstate = TControlSkinState::Active;
}

// Binds no control, so the raw subclass is the only hook, and it has no Inited check of its own;
// enabled starts true and kind starts at the default.
void TSkinControl::Inithwnd(HWND ahwnd, TSkinData* sd, TCanvas* acanvas, TComponent* sf) {
  fsd = sd;
  fCanvas = acanvas;
  skinform = sf;
  hwnd = ahwnd;
  enabled = true;
  kind = kindDefault;
  if (auto* f = ControlSkinHostOf(skinform)) f->ControlSkins().Add(this);
  isunicode = IsWindowUnicode(hwnd) != FALSE;
  caption = GetWindowCaption(hwnd);
  // A thunk already in place is kept, so repeated calls never stack a second subclass.
  if (!FObjectInst) SubclassWindow();
  if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
  Inited = true;
  skinstate = TControlSkinState::Active;
}

bool TSkinControl::SubclassWindow() {
  if (!subclass_.Install(hwnd, [this](TMessage& m) { NewWndProc(m); })) return false;
  // The thunk and the previous procedure are kept so that CallOldProc can forward and
  // WindowCameBack can replace the thunk.
  FObjectInst = subclass_.ObjectInstance();
  FPrevWndProc = subclass_.PrevWndProc();
  return true;
}

void TSkinControl::Unsubclass() {
  // Runs once per switch-off; the colour goes back only while the window lives and only if the
  // skin changed it.
  if (!skinned) return;
  skinned = false;
  if (!WindowGone() && newColor && control) control->SetColor(oldcolor);
}

void TSkinControl::SkinChange() {
  if (newColor && control && fsd) control->SetColor(fsd->Colors[scButtonFace]);
  Redraw();
}

int TSkinControl::GetState() { return 1; }

// ---------------------------------------------------------------------------
// Messages

void TSkinControl::NewWndProc(TMessage& Message) {
  done = false;
  // While waiting for a new window every message passes through, and a WM_CREATE may end the wait.
  if (skinstate == TControlSkinState::Waiting) {
    PassUntilWindowMade(Message, [&] { CallOldProc(Message); });
    return;
  }
  // Handled before the skinned test so a switched-off skin can be switched on again; it never
  // reaches the replaced procedure.
  if (Message.Msg == SM_SETSKINNED) {
    skinned = SkinOn(static_cast<intptr_t>(Message.WParam));
    if (skinned) Redraw();
    return;
  }
  if (!skinned) {
    // Switched off, the skin still follows its control's window.
    if (Message.Msg == WM_NCDESTROY) WindowGoing(Message);
    else CallOldProc(Message);
    return;
  }
  // Any of the three steps may free this skin (a click that unskins the
  // window or frees the control): nothing is touched once it has gone.
  const TLifeToken alive = alive_.Token();
  if (!BeforeProc(Message) || !alive) return;
  CallOldProc(Message);
  if (alive) AfterProc(Message);
}

void TSkinControl::CallOldProc(TMessage& Message) {
  if (OldWndProc) {
    // A copy: the skin, and with it OldWndProc, may go while it runs.
    const TWndMethod old = OldWndProc;
    old(Message);
    return;
  }
  // The procedure and the handle are copied into locals before the call for the same reason.
  const WNDPROC prev = FPrevWndProc;
  const HWND wnd = hwnd;
  if (!prev) return;
  Message.Result = CallWindowProcW(prev, wnd, Message.Msg, Message.WParam, Message.LParam);
}

bool TSkinControl::BeforeProc(TMessage& Message) {
  // The base consumes only these three; every other message goes on to the replaced procedure.
  switch (Message.Msg) {
    case WM_NCDESTROY:
      WindowGoing(Message);
      return false;
    case SM_QUERYSKINNED:
      Message.Result = 1;
      return false;
    case CM_RECREATEWND:
      FollowRecreatedWindow(Message);
      return false;
    default:
      return true;
  }
}

void TSkinControl::WindowGoing(TMessage& Message) {
  // Recorded before the native procedure runs, so a skin that comes back on a new window is
  // switched on or off as now.
  switchedOnWhenGone = skinned;
  skinstate = TControlSkinState::Dead;
  const TLifeToken alive = alive_.Token();
  CallOldProc(Message);
  if (!alive) return;
  // What the skin made for the window is let go, switched on or off; the
  // colour it gave the control stays (the window is gone), as the control
  // may come back to it.
  Unsubclass();
  // A class-library control may get a window again, whoever destroyed
  // this one (a parent re-created takes its children's along); a raw
  // window's skin is done (a box skin's Unsubclass said LetGo).
  if (alive) skinstate = control ? TControlSkinState::Waiting : TControlSkinState::Dead;
}

bool TSkinControl::FollowRecreatedWindow(TMessage& Message) {
  const TLifeToken alive = alive_.Token();
  // The old window goes (its WM_NCDESTROY lets go of the skin's parts), the
  // new one is made, and its first message brings the skin over.
  if (recreationHook_.Installed()) recreationHook_.CallPrev(Message);
  else CallOldProc(Message);
  // No redraw when the skin went, when CatchNewWindow freed it, or when no new window has been
  // caught yet (still Waiting).
  if (!alive || !CatchNewWindow() || skinstate != TControlSkinState::Active) return false;
  Redraw();
  return true;
}

bool TSkinControl::CatchNewWindow() {
  // Not between the old window's end and the control letting go of its
  // handle.
  if (skinstate != TControlSkinState::Waiting || !control || !control->HandleAllocated() ||
      control->Handle() == hwnd)
    return true;
  // Dead before anything else, so a message arriving during the steps below finds the skin no
  // longer waiting and does not catch the window twice.
  skinstate = TControlSkinState::Dead;
  // A control moved to another form is that form's to skin: this skin
  // leaves its control and its form's list now, so that nothing of the old
  // form stands on the new window.
  const TControlSkinHost* host = ControlSkinHostOf(skinform);
  const HWND home = host ? host->HostWindow() : nullptr;
  // Without a host window the new window counts as inside the form; deleting here is why false
  // tells every caller to touch nothing more.
  if (home && !IsChild(home, control->Handle())) {
    delete this;
    return false;
  }
  const TLifeToken alive = alive_.Token();
  WindowCameBack();
  return static_cast<bool>(alive);
}

void TSkinControl::PassUntilWindowMade(TMessage& Message, const std::function<void()>& pass) {
  const TLifeToken alive = alive_.Token();
  pass();
  // What the window makes of its own (a combo box's list) is there once
  // its WM_CREATE has run.
  if (alive && Message.Msg == WM_CREATE) CatchNewWindow();
}

void TSkinControl::WindowCameBack() {
  hwnd = control->Handle();
  if (FObjectInst) {
    // The stub went with the old window.
    subclass_.Remove();
    FObjectInst = nullptr;
    FPrevWndProc = nullptr;
    SubclassWindow();
  }
  // Read again because the new window is another window.
  isunicode = IsWindowUnicode(hwnd) != FALSE;
  skinstate = TControlSkinState::Active;
  // The switched state recorded at WM_NCDESTROY comes back, so a skin switched off stays off on
  // the new window.
  skinned = switchedOnWhenGone;
  // WM_NCDESTROY gave the colour back.
  if (newColor && fsd) control->SetColor(fsd->Colors[scButtonFace]);
  WindowRecreated();
}

void TSkinControl::WatchRecreation() {
  // Installs once, and only with a control.
  if (!control || recreationHook_.Installed()) return;
  recreationHook_.Install(control, [this](TMessage& m) {
    // Switched off, the skin lets this pass as every other message.
    if (m.Msg == CM_RECREATEWND && skinned) FollowRecreatedWindow(m);
    // Every message of the control comes this way: only a new window's
    // creation, while the skin waits for one, is more than passed on.
    else if (m.Msg == WM_CREATE && skinstate == TControlSkinState::Waiting)
      PassUntilWindowMade(m, [&] { recreationHook_.CallPrev(m); });
    else recreationHook_.CallPrev(m);
  });
}

void TSkinControl::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    // Focus, enabled state and text change what the skin paints, so a redraw follows the native
    // handling.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
      Redraw();
      break;
    case WM_PAINT:
      // WM_PAINT's wParam is used as the DC; when it is zero, PaintControl takes a window DC of
      // its own.
      PaintControl(reinterpret_cast<HDC>(Message.WParam));
      break;
    case SM_SETSKINNED:
      skinned = SkinOn(static_cast<intptr_t>(Message.WParam));
      break;
    default:
      break;
  }
}

void TSkinControl::Redraw() {
  // A graphic control has no window, so the class library invalidates it. A window is invalidated
  // with erase and painted at once by UpdateWindow.
  if (GControl) {
    GControl->Invalidate();
  } else if (hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
  }
}

void TSkinControl::MouseLeave() {
  if (hwnd) SendMessageW(hwnd, CM_MOUSELEAVE, 0, 0);
}

// ---------------------------------------------------------------------------
// Painting

void TSkinControl::PaintControl(HDC adc) {
  RECT wr{};
  if (!hwnd || !GetWindowRect(hwnd, &wr)) return;
  // boundsrect is kept in screen coordinates and rc is the size at the origin. Example: a window
  // at (100,50)-(180,73) gives rc 0,0,80,23.
  boundsrect = FromRECT(wr);
  const TRect rc{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  if (adc) {
    SilentBarrier([&] { DrawControl(adc, rc); });
    return;
  }
  // The DC keeps its own window: painting may take the skin off it.
  WindowDC dc(hwnd, WindowDC::Whole);
  if (!dc) return;
  SilentBarrier([&] { DrawControl(dc, rc); });
}

void TSkinControl::DrawControl(HDC /*dc*/, const TRect& /*rc*/) {}

void TSkinControl::WMPaint(TMessage& Message) {
  PaintDC dc(hwnd, Message.WParam);
  RECT wr{};
  // Nothing is drawn when no DC was obtained or the window rectangle cannot be read.
  if (dc && GetWindowRect(hwnd, &wr)) {
    boundsrect = FromRECT(wr);
    SilentBarrier([&] { DrawControl(dc, TRect{0, 0, wr.right - wr.left, wr.bottom - wr.top}); });
  }
}

void TSkinControl::WMEraseBkgnd(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // A control gets its parent's background drawn. A raw window gets a flat fill in which
  // GetParentColor, lacking a control, returns the face colour.
  if (control) {
    DrawParentBackground(control, dc);
  } else {
    RECT r{};
    GetClientRect(hwnd, &r);
    FillParentRect(dc, FromRECT(r));
  }
  // A nonzero result tells Windows the background is erased.
  Message.Result = 1;
}

TColor TSkinControl::GetParentColor(TColor acolor) {
  if (!control || !control->Parent()) return acolor;
  const TPropInfo* p = GetPropInfo(control->Parent(), u"Color");
  // Only an ordinal Color with a getter is read; anything else gives acolor.
  if (!p || p->kind != TPropKind::Ordinal || !p->getOrd) return acolor;
  return static_cast<TColor>(GetOrdProp(control->Parent(), *p));
}

void FillColorRect(HDC dc, const TRect& rect, TColor color) {
  const RECT r = ToRECT(rect);
  const OwnedBrush brush(CreateSolidBrush(ColorToRGB(color)));
  FillRect(dc, &r, brush);
}

void TSkinControl::FillFaceRect(HDC dc, const TRect& rect) {
  FillColorRect(dc, rect, fsd ? fsd->Colors[scButtonFace] : clBtnFace);
}

void TSkinControl::FillParentRect(HDC dc, const TRect& rect) {
  FillColorRect(dc, rect, GetParentColor(fsd ? fsd->Colors[scButtonFace] : clBtnFace));
}

LONG_PTR TSkinControl::GetWndLong(HWND wnd, int index) { return GetWindowLongPtrW(wnd, index); }

void TSkinControl::DrawCaptionFocus(HDC dc, UINT flags, const TRect& rect) {
  RECT r2 = ToRECT(rect);
  // The caption is measured, then placed as DrawText would place it, grown by 2 across and 1 up
  // and down, and clipped to rect. Example: rect 100x20 and text 40x13 with DT_CENTER gives an
  // offset of (30, 2).
  SkinDrawText(dc, caption, r2, flags | DT_CALCRECT | DT_NOCLIP);
  const int w = r2.right - r2.left, h = r2.bottom - r2.top;
  if (flags & DT_CENTER) OffsetRect(&r2, (rect.Width() - w) / 2, (rect.Height() - h) / 2 - 1);
  else if (flags & DT_RIGHT) OffsetRect(&r2, rect.Width() - w, 0);
  InflateRect(&r2, 2, 1);
  r2.top = std::max<LONG>(r2.top, rect.Top);
  r2.bottom = std::min<LONG>(r2.bottom, rect.Bottom);
  r2.right = std::min<LONG>(r2.right, rect.Right);
  r2.left = std::max<LONG>(r2.left, rect.Left);
  DrawFocusRect(dc, &r2);
}

TPoint MouseDownPoint(TControl* control, const TMessage& Message) {
  auto* w = As<TWinControl>(control);
  if (w && (w->Width() > 0x8000 || w->Height() > 0x8000)) {
    // Past 32768 the message's 16-bit coordinates wrap.
    POINT p{};
    GetCursorPos(&p);
    // Without a handle the point stays in screen coordinates.
    if (w->HandleAllocated()) ScreenToClient(w->Handle(), &p);
    return TPoint{p.x, p.y};
  }
  return PointFromLParam(Message.LParam);
}

void TSkinControl::DoMouseDown(const TMessage& Message) {
  if (!control) return;
  const TPoint p = MouseDownPoint(control, Message);
  // The shift state comes from the key flags in the low word of wParam.
  control->MouseDown(mbLeft, KeysToShiftState(LOWORD(Message.WParam)), p.X, p.Y);
}

// ---------------------------------------------------------------------------
// Text

UINT TSkinControl::CheckBiDi(UINT dw) {
  auto rtl = [](TObject* o) { return o && SameText(GetEnumPropByName(o, u"BiDiMode"), u"bdRightToLeft"); };
  if (rtl(control) || rtl(GControl)) dw |= DT_RTLREADING;
  return dw;
}

void TSkinControl::DrawCaption(TCanvas& acanvas, const TRect& rc, StringView text, bool enabled_, UINT Alignment) {
  // The text is measured first. DT_CENTER centres the measured box one pixel above the middle.
  // Other alignments only move it vertically and take rc's full width back, so DrawText aligns
  // inside it. Example: rc 80x23 with text 30x13 centred gives an offset of (25, 4).
  const UINT F = Alignment | DT_EXPANDTABS;
  PrepareCaptionCanvas(acanvas);
  RECT r2 = ToRECT(rc);
  CanvasDrawText(acanvas, text, r2, F | DT_CALCRECT | DT_NOCLIP);
  const int w = r2.right - r2.left, h = r2.bottom - r2.top;
  if (Alignment == DT_CENTER) {
    OffsetRect(&r2, (rc.Width() - w) / 2, (rc.Height() - h) / 2 - 1);
  } else {
    OffsetRect(&r2, 0, (rc.Height() - h) / 2 - 1);
    r2.left = rc.Left;
    r2.right = rc.Right;
  }
  // The colour is set on the caller's canvas after measuring and is not put back.
  if (!enabled_) acanvas.Font().SetColor(kDisabledText);
  CanvasDrawText(acanvas, text, r2, CheckBiDi(F));
}

void TSkinControl::DrawImgCaption(TCanvas& acanvas, const TRect& rc, HIMAGELIST ImgList, int imgIndex,
                                  StringView text, int talign) {
  // cx falls to 0 when there is no image or it is not narrower than rc, so the text takes the
  // space.
  int cx = 0, cy = 0;
  if (ImgList) ImageList_GetIconSize(ImgList, &cx, &cy);
  const bool withImage = ImgList && imgIndex != -1;
  RECT img{};
  if (withImage && cx < rc.Width()) img = RECT{0, 0, cx, cy};
  else cx = 0;
  const UINT F = DT_END_ELLIPSIS | DT_EXPANDTABS | DT_WORDBREAK;
  RECT t = ToRECT(rc);
  if (withImage) t.right += cx + 2;
  if (text.empty()) t.right = t.left;
  else CanvasDrawText(acanvas, text, t, F | DT_CALCRECT | DT_NOCLIP);
  const int tw = t.right - t.left, th = t.bottom - t.top;
  OffsetRect(&img, rc.Left, rc.Top);
  // x is the start of image plus text: 3 for left, centred for 1, right with a 2-pixel margin for
  // 2, and 1 whenever it comes out below 2. Example: width 100, image 16, text 40, centred gives x
  // 22 and text at rc.Left + 38.
  int x = 3;
  if (talign == 1) x = (rc.Width() - cx - tw) / 2;
  else if (talign == 2) x = rc.Width() - cx - tw - 2;
  if (x < 2) x = 1;
  OffsetRect(&img, x, (rc.Height() - cy) / 2);
  OffsetRect(&t, x + cx, (rc.Height() - th) / 2);
  if (withImage) ImageList_Draw(ImgList, imgIndex, acanvas.Handle(), img.left, img.top, ILD_TRANSPARENT);
  if (text.empty()) return;
  PrepareCaptionCanvas(acanvas);
  // Uses the skin's enabled field, not a parameter; the text is then clipped across to rc.
  if (!enabled) acanvas.Font().SetColor(kDisabledText);
  t.left = std::max<LONG>(t.left, rc.Left);
  t.right = std::min<LONG>(t.right, rc.Right);
  CanvasDrawText(acanvas, text, t, CheckBiDi(F));
}

// ---------------------------------------------------------------------------
// Skin pictures

void TSkinControl::DrawSkinMap(HDC dc, const TRect& rc, TDataSkinObject* aObject, int I, int N) {
  if (IsInvertedRect(rc) || !aObject || !FrameDrawable(aObject->Map.get(), I, N)) return;
  DrawSkinImage(dc, rc, *aObject->Map, false, aObject->Tile != 0, aObject->trans == 1, N, I, aObject->r);
}

void TSkinControl::DrawSkinMap1(HDC dc, const TRect& rc, TBitmap* bmp, int I, int N) {
  if (IsInvertedRect(rc) || !FrameDrawable(bmp, I, N)) return;
  DrawSkinFrame(dc, rc, *bmp, true, N, I);
}

void TSkinControl::DrawSkinMap2(HDC dc, const TRect& rc, TBitmap* bmp, int I, int N) {
  DrawSkinMap1(dc, rc, bmp, I, N);
}

void TSkinControl::DrawSkinMap3(TCanvas& acanvas, const TRect& rc, TBitmap* bmp, int I, int N) {
  DrawSkinMap1(acanvas.Handle(), rc, bmp, I, N);
}

void TSkinControl::DrawBuf(HDC dc, const TRect& rc) {
  if (IsInvertedRect(rc) || !SkinScratchBitmap || SkinScratchBitmap->Empty()) return;
  BitBlt(dc, rc.Left, rc.Top, rc.Width(), rc.Height(), BitmapCanvas(*SkinScratchBitmap).Handle(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// Free functions

bool FrameDrawable(const TBitmap* bmp, int I, int N) {
  // The width test rejects a strip narrower than its frame count, whose frames would be zero
  // pixels wide.
  return bmp && !bmp->Empty() && N > 0 && I >= 1 && I <= N && bmp->Width() / N > 0;
}

bool IsPopupWindow(HWND wnd) {
  if (static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)) & WS_POPUP) return true;
  return GetParent(wnd) == reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10014));
}

void CopyBitmap(TBitmap& source, TBitmap& dest) {
  // Size and format are taken even from an empty source, which then has no pixels to copy.
  dest.SetPixelFormat(source.PixelFormat());
  dest.SetSize(source.Width(), source.Height());
  if (source.Empty()) return;
  BitBlt(BitmapCanvas(dest).Handle(), 0, 0, source.Width(), source.Height(), BitmapCanvas(source).Handle(), 0, 0,
         SRCCOPY);
}

String GetWindowCaption(HWND wnd) {
  if (IsWinNT) {
    // The length is read first and the buffer holds one more for the terminator; a zero length or
    // failure gives an empty string, and only the characters actually copied are kept.
    const int n = GetWindowTextLengthW(wnd);
    if (n <= 0) return {};
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(wnd, buf.data(), n + 1);
    return FromW(buf.c_str(), static_cast<size_t>(std::max(got, 0)));
  }
  // Elsewhere WM_GETTEXT fills a fixed buffer whose last character is forced to zero, so the
  // string always ends inside it.
  wchar_t buf[1000] = {};
  SendMessageW(wnd, WM_GETTEXT, 1000, reinterpret_cast<LPARAM>(buf));
  buf[999] = 0;
  return FromW(buf);
}

std::string GetWindowCaptionA(HWND wnd) {
  char buf[1000] = {};
  SendMessageA(wnd, WM_GETTEXT, 1000, reinterpret_cast<LPARAM>(buf));
  buf[999] = 0;
  return buf;
}

}  // namespace qv
