/*
 * Paints check boxes and radio buttons from the skin's check and radio strips. TSkinCheckControl
 * holds the shared path. InitCheck picks skin painting when a bound control has a strip with
 * pixels. BeforeProc routes WM_PAINT and WM_PRINT into WMPaint, and also WM_ERASEBKGND when the
 * control is transparent. DrawControl lays out box and text, then draws the frame that the
 * concrete class's FrameIndex picks, kept inside the strip by AvailableFrame. TSkinCheckBox and
 * TSkinRadioButton supply only their strip, frame count and frame choice, and every change of
 * state redraws after the native procedure has run.
 */
#include "skin/controls/SkinCheckBox.h"

#include "platform/core/TypInfo.h"
#include "platform/win/GdiHandles.h"
#include "platform/win/Graphics.h"
#include "platform/win/WinGeometry.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/SkinPlatform.h"
#include "skin/data/WinSkinApi.h"
#include "skin/data/WinSkinData.h"

namespace qv {

namespace {

// Sent by some outside controls to have their look refreshed.
constexpr UINT kRefreshMessage = 0xB0D0;

// A null object counts as lacking the property, so FrameIndex may test a raw window's null control
// without a guard of its own.
bool HasProp(TObject* obj, StringView name) { return obj && GetPropInfo(obj, name); }

bool Disabled(HWND wnd) { return (static_cast<DWORD>(GetWindowLongW(wnd, GWL_STYLE)) & WS_DISABLED) != 0; }

// The remapping of the long strips: 2 -> 5, 3 -> 4, 4 -> 8.
int LongStripFrame(int I) {
  switch (I) {
    case 2: return 5;
    case 3: return 4;
    case 4: return 8;
    default: return I;
  }
}

}  // namespace

// Maps a wanted frame onto a strip of N frames. A frame past the end and above 2 drops by two, so
// a disabled frame falls back to its enabled look. Anything still out of range becomes 1, and no
// frames gives 0. Examples: I 4 with N 2 gives 2; I 3 with N 2 gives 1; I 5 with N 4 gives 3.
int AvailableFrame(int I, int N) {
  if (N < 1) return 0;
  if (I > N && I > 2) I -= 2;
  return I >= 1 && I <= N ? I : 1;
}

// ---------------------------------------------------------------------------
// Shared

const TClassInfo& TSkinCheckControl::StaticClass() {
  static const TClassInfo& info =
      TClassBuilder<TSkinCheckControl>(u"TSkinCheckControl", TSkinControl::StaticClass()).Done();
  return info;
}

void TSkinCheckControl::InitCheck(TBitmap* strip) {
  // Reset on every call, so SkinChange can move the control either way between self-painted and
  // skin-painted; a raw window with no control stays self-painted.
  kind = ckSelfPainted;
  if (!control) return;
  if (strip && !strip->Empty()) kind = ckSkinPainted;
  trans = control->Tag() == kTagTransparent || (fsd && InSet(fsd->Options(), xoTransparent));
}

bool TSkinCheckControl::BeforeProc(TMessage& Message) {
  // The base runs first for its own messages (window end, skinned query, re-creation); none of
  // them is handled below, so its answer stands for them.
  const bool result = TSkinControl::BeforeProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
      // A self-painted control keeps its own WM_PAINT; the base AfterProc then calls PaintControl,
      // whose DrawControl puts the skin box over it without a caption.
      if (kind != ckSkinPainted) break;
      WMPaint(Message);
      return false;
    case WM_ERASEBKGND:
      // Only a transparent control has its background drawn from the parent; otherwise the native
      // erase runs.
      if (!trans) break;
      WMEraseBkgnd(Message);
      return false;
    default:
      break;
  }
  return result;
}

void TSkinCheckControl::AfterProc(TMessage& Message) {
  // These come after the native procedure has updated the check state or focus, so the redraw
  // reads the new state; CM_EXIT and the others listed redraw without going through the base.
  switch (Message.Msg) {
    case BM_SETCHECK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case CM_EXIT:
    case kRefreshMessage:
      Redraw();
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TSkinCheckControl::SkinChange() {
  // InitCheck first, so the base's Redraw already paints with the new skin's strip decision.
  InitCheck(Strip());
  TSkinControl::SkinChange();
}

void TSkinCheckControl::DrawControl(HDC dc, const TRect& R) {
  TBitmap* strip = Strip();
  const int N = FrameCount();
  if (!strip || strip->Empty() || N < 1) {
    // Back to the control's own look, which this paint did not get.
    if (kind != ckSelfPainted && hwnd) InvalidateRect(hwnd, nullptr, TRUE);
    kind = ckSelfPainted;
    return;
  }
  // Frames are equal slices of the strip's width, and the box is centred vertically. Example: a
  // 52-pixel strip of 4 frames, 13 high, in a 17-high rectangle gives w 13 and top R.Top + 2.
  const int w = strip->Width() / N, h = strip->Height();
  const int top = R.Top + (R.Height() - h) / 2;
  const bool leftText = (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_LEFTTEXT) != 0;
  const bool rtl = control && SameText(GetEnumPropByName(control, u"BiDiMode"), u"bdRightToLeft");
  TRect box, text;
  UINT baseFlags = 0;
  // BS_LEFTTEXT puts the box at the right edge, inset by RightInset, with a 2-pixel gap before the
  // text; right-to-left reading then right-aligns the text as well.
  if (leftText) {
    const int inset = RightInset();
    box = TRect{R.Right - w - inset, top, R.Right - inset, top + h};
    text = TRect{R.Left, R.Top, R.Right - w - 2 - inset, R.Bottom};
    if (rtl) baseFlags = DT_RIGHT | DT_RTLREADING;
  } else {
    box = TRect{R.Left, top, R.Left + w, top + h};
    text = TRect{R.Left + w + 2, R.Top, R.Right, R.Bottom};
    if (rtl) baseFlags = DT_RTLREADING;
  }
  // Only an opaque skin-painted control gets the face colour here; a transparent one keeps what
  // WMEraseBkgnd drew from the parent.
  if (kind == ckSkinPainted && !trans) FillFaceRect(dc, R);
  const int I = AvailableFrame(FrameIndex(), N);
  if (w > 0) DrawSkinMap2(dc, box, strip, I, N);
  // A self-painted control keeps the caption its own procedure drew.
  if (kind != ckSelfPainted) DrawCheckCaption(dc, text, baseFlags);
}

void TSkinCheckControl::DrawCheckCaption(HDC dc, const TRect& textRect, UINT baseFlags) {
  // A control without a text property "Caption" shows its window text.
  const TPropInfo* text = control ? GetPropInfo(control, u"Caption") : nullptr;
  caption = text && text->kind == TPropKind::String ? GetStrProp(control, *text) : GetWindowCaption(hwnd);
  // The window's font is its parent's, a class-library control's its TFont's.
  FontRef font = WindowFont(hwnd);
  TColor color = clBtnText;
  if (control) {
    if (auto* f = As<TFont>(GetObjectPropByName(control, u"Font", TFont::StaticClass()))) {
      font = f->Handle();
      color = f->Color();
    }
    // The shadow colour for a disabled window applies only with a bound control; a raw window
    // keeps clBtnText.
    if (Disabled(hwnd)) color = clBtnShadow;
  }
  SelectGuard useFont(dc, font);
  TextStyleSaver style(dc);
  SetTextColor(dc, ColorToRGB(color));
  SetBkColor(dc, ColorToRGB(fsd ? fsd->Colors[scButtonFace] : clBtnFace));
  SetBkMode(dc, TRANSPARENT);

  RECT r = ToRECT(textRect);
  // The wrapped text is measured in a copy, then r is shifted down by half the spare height.
  // Example: a 20-high rectangle with 13-high text moves down 3.
  RECT measured = r;
  SkinDrawText(dc, caption, measured, baseFlags | DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP | DT_CALCRECT);
  OffsetRect(&r, 0, ((r.bottom - r.top) - (measured.bottom - measured.top)) / 2);
  // The focus rectangle is drawn only for a focused window with a caption, and only while NotWin6
  // holds.
  if (GetFocus() == hwnd && !caption.empty() && NotWin6)
    DrawCaptionFocus(dc, baseFlags | DT_WORDBREAK | DT_EXPANDTABS, FromRECT(r));
  SkinDrawText(dc, caption, r, baseFlags | DT_WORDBREAK | DT_EXPANDTABS);
}

// ---------------------------------------------------------------------------
// Check box

const TClassInfo& TSkinCheckBox::StaticClass() {
  static const TClassInfo& info =
      TClassBuilder<TSkinCheckBox>(u"TSkinCheckBox", TSkinCheckControl::StaticClass()).Done();
  return info;
}

void TSkinCheckBox::Init(TComponent* sf, TSkinData* sd, TCanvas* acanvas, bool acolor) {
  TSkinControl::Init(sf, sd, acanvas, acolor);
  state = 0;
  InitCheck(Strip());
}

TBitmap* TSkinCheckBox::Strip() const { return fsd && fsd->Button ? fsd->Button->CheckMap.get() : nullptr; }

int TSkinCheckBox::FrameCount() const { return fsd && fsd->Button ? fsd->Button->checkframe : 0; }

void TSkinCheckBox::AfterProc(TMessage& Message) {
  // BM_SETCHECK's wParam (BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2) is stored plus one,
  // so 0 still means never set; FrameIndex uses it for controls with DataField.
  if (Message.Msg == BM_SETCHECK) state = static_cast<int32_t>(Message.WParam) + 1;
  TSkinCheckControl::AfterProc(Message);
}

int TSkinCheckBox::FrameIndex() {
  // Starts from the native check state, then the control's properties override it. First State,
  // else Checked. A control with DataField takes the last BM_SETCHECK value (indeterminate as 4),
  // and one with DataBinding always shows frame 1. Disabled adds 2, and indeterminate then forces
  // 4 whether disabled or not.
  const LRESULT S = SendMessageW(hwnd, BM_GETSTATE, 0, 0);
  int I = (S & BST_CHECKED) ? 2 : 1;
  if (control) {
    if (HasProp(control, u"State")) {
      const String s = LowerCase(GetEnumPropByName(control, u"State"));
      // "uncheck" is tested before "check" because "check" occurs inside "uncheck".
      if (Pos(u"uncheck", s) > 0) I = 1;
      else if (Pos(u"check", s) > 0) I = 2;
      else if (Pos(u"gray", s) > 0) I = 4;
    } else if (HasProp(control, u"Checked")) {
      I = LowerCase(GetEnumPropByName(control, u"Checked")) == u"true" ? 2 : 1;
    }
    if (HasProp(control, u"DataField") && state != 0) I = state == 3 ? 4 : state;
    if (HasProp(control, u"DataBinding")) I = 1;
  }
  const bool disabled = Disabled(hwnd);
  if (disabled) I += 2;
  const bool indeterminate = (S & BST_INDETERMINATE) != 0;
  if (indeterminate) I = 4;
  // A 12-frame strip has its own layout: frames are remapped, and indeterminate goes to 9, or 12
  // when disabled. Example: checked and disabled is 2 + 2 = 4, remapped to 8.
  if (FrameCount() == 12) {
    I = LongStripFrame(I);
    if (indeterminate) I = disabled ? 12 : 9;
  }
  return I;
}

// ---------------------------------------------------------------------------
// Radio button

const TClassInfo& TSkinRadioButton::StaticClass() {
  static const TClassInfo& info =
      TClassBuilder<TSkinRadioButton>(u"TSkinRadioButton", TSkinCheckControl::StaticClass()).Done();
  return info;
}

void TSkinRadioButton::Init(TComponent* sf, TSkinData* sd, TCanvas* acanvas, bool acolor) {
  TSkinControl::Init(sf, sd, acanvas, acolor);
  InitCheck(Strip());
}

TBitmap* TSkinRadioButton::Strip() const { return fsd && fsd->Button ? fsd->Button->RadioMap.get() : nullptr; }

int TSkinRadioButton::FrameCount() const { return fsd && fsd->Button ? fsd->Button->radioframe : 0; }

int TSkinRadioButton::FrameIndex() {
  // The native check bit, overridden by a Checked property when there is one; a raw window's null
  // control simply fails HasProp. Example: checked and disabled gives 4, which becomes 8 on an
  // 8-frame strip.
  int I = (SendMessageW(hwnd, BM_GETCHECK, 0, 0) & 1) ? 2 : 1;
  if (HasProp(control, u"Checked")) I = LowerCase(GetEnumPropByName(control, u"Checked")) == u"true" ? 2 : 1;
  if (Disabled(hwnd)) I += 2;
  if (FrameCount() == 8) I = LongStripFrame(I);
  return I;
}

}  // namespace qv
