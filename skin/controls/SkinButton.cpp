/*
 * Skins the push button by hooking its messages before and after the window's own handling and by
 * painting each frame off-screen. Mouse, key and leave messages set or clear the hot and pressed
 * bits in state and request redraws. A release inside the client area after a press becomes a
 * click. Painting resolves the frame from focus, default, state and enabled. BeginPicture then
 * fills btemp with background and skin map, and the caption is centred and drawn over it before
 * one blit to the target DC. BeginPicture needs focused, enabled and caption set first, and
 * callers reset the canvas handle after blitting.
 */
#include "skin/controls/SkinButton.h"

#include "platform/core/TypInfo.h"
#include "platform/win/BitmapCanvas.h"
#include "platform/win/GdiHandles.h"
#include "platform/win/Graphics.h"
#include "platform/win/WinGeometry.h"
#include "skin/data/SkinDraw.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WinSkinApi.h"
#include "skin/data/WinSkinData.h"

namespace qv {

namespace {


// substr clamps to the string's length, so a string shorter than the prefix never matches.
bool StartsWith(StringView s, StringView prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

String ReplaceFirst(StringView text, StringView old, StringView replacement) {
  return StringReplace(text, old, replacement, 0);
}

const TClassInfo& TSkinButton::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TSkinButton>(u"TSkinButton", TSkinControl::StaticClass()).Done();
  return info;
}

// Each button owns one off-screen bitmap, resized and reused on every paint.
TSkinButton::TSkinButton(TComponent* AOwner) : TSkinControl(AOwner), btemp(std::make_unique<TBitmap>()) {}

TSkinButton::~TSkinButton() = default;

void TSkinButton::Init(TComponent* sf, TSkinData* sd, TCanvas* acanvas, bool acolor) {
  TSkinControl::Init(sf, sd, acanvas, acolor);
  if (!control) return;
  kind = bkForwardMouseDown;
  const String cls = LowerCase(control->ClassName());
  // Controls whose lowercased class name starts "trz" or "tel" handle their own mouse-down; the
  // others get it forwarded below.
  if (StartsWith(cls, u"trz") || StartsWith(cls, u"tel")) kind = bkOwnMouseDown;
  // Transparency comes from the control's tag or from the skin-wide option.
  trans = control->Tag() == kTagTransparent || (fsd && InSet(fsd->Options(), xoTransparent));
}

// ---------------------------------------------------------------------------
// Messages

TDataSkinButton* TSkinButton::ButtonPicture() const {
  TDataSkinButton* skin = fsd ? fsd->Button.get() : nullptr;
  // Null when there is no skin data or its button has no picture; callers treat that as unskinned.
  return HasPicture(skin) ? skin : nullptr;
}

bool TSkinButton::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (!ButtonPicture()) return true;
      WMPaint(Message);
      return false;
    case WM_ERASEBKGND:
      if (!ButtonPicture()) return true;
      // A result of 1 reports the background erased; the blit of the whole bitmap covers it.
      Message.Result = 1;
      return false;
    case WM_TIMER:
      KillTimer(hwnd, 1);
      redraw = false;
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const TLifeToken alive = Alive();
      // Focus moving runs the other control's handlers first.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus may destroy this skin through other handlers; the token tells whether it still
      // exists.
      if (!alive) return false;
      state |= kStatePressed;
      PaintControl(nullptr);
      if (kind == bkForwardMouseDown && control) DoMouseDown(Message);
      return false;
    }
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinButton::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETTEXT:
      PaintControl(nullptr);
      break;
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) {
        state |= kStatePressed;
        Redraw();
      }
      break;
    case WM_KEYUP:
      if (Message.WParam == VK_SPACE) {
        state &= ~kStatePressed;
        Redraw();
      }
      break;
    case WM_MOUSEMOVE:
      // Only an enabled button turns hot; re-arming leave tracking on each move keeps
      // WM_MOUSELEAVE coming.
      if (IsWindowEnabled(hwnd) && !(state & kStateHot)) {
        state |= kStateHot;
        Redraw();
      }
      TrackMouseLeave(hwnd);
      break;
    case WM_LBUTTONUP: {
      // A release without a press seen here is ignored.
      if (!(state & kStatePressed)) break;
      state &= ~kStatePressed;
      Redraw();
      // Someone else holding the mouse may bring the release from outside:
      // that is no click.
      RECT r{};
      GetClientRect(hwnd, &r);
      const POINT pt = ToPOINT(PointFromLParam(Message.LParam));
      if (PtInRect(&r, pt)) Click();  // last: the click may free this skin
      break;
    }
    case WM_MOUSELEAVE:
      // Leaving clears pressed as well, so a later release outside makes no click.
      state &= ~(kStateHot | kStatePressed);
      Redraw();
      break;
    case CM_DIALOGKEY:
    case CM_FOCUSCHANGED:
      Redraw();
      break;
    default:
      TSkinControl::AfterProc(Message);
      break;
  }
}

void TSkinButton::Click() {
  if (control) {
    control->Click();
    return;
  }
  // A raw button of window class "tbutton" reports id 0, and other raw buttons report their dialog
  // id. The message is posted, so the parent handles it after this returns.
  const WPARAM id = SameText(GetWndClassName(hwnd), u"tbutton") ? 0 : static_cast<WPARAM>(GetDlgCtrlID(hwnd));
  PostMessageW(GetParent(hwnd), WM_COMMAND, id, reinterpret_cast<LPARAM>(hwnd));
}

// ---------------------------------------------------------------------------
// Painting

TColor ButtonCaptionColor(TColor start, const TDataSkinButton& skin, int frame, bool enabled, bool normalAlways) {
  TColor c = start;
  // Later tests override earlier ones: hot and pressed colours replace the normal one, and
  // disabled always gives button shadow.
  if (skin.newnormal && (normalAlways || frame == kFrameNormal)) c = skin.Normalcolor2;
  if (frame == kFrameHot && skin.newover) c = skin.Overcolor2;
  if (frame == kFramePressed && skin.newdown) c = skin.Downcolor2;
  if (!enabled) c = clBtnShadow;
  return c;
}

int TSkinButton::FrameIndex(bool isDefault) const {
  int index = kFrameNormal;
  // Priority rises down the list: normal, then focused or default, then hot, then pressed, then
  // disabled.
  if (focused || isDefault) index = kFrameFocused;
  if (state & kStateHot) index = kFrameHot;
  if (state & kStatePressed) index = kFramePressed;
  if (!enabled) index = kFrameDisabled;
  return index;
}

TCanvas* TSkinButton::BeginPicture(const TRect& R, TDataSkinButton* skin, int frame, bool copyWindowFont) {
  const TRect B{0, 0, R.Width(), R.Height()};
  // Callers return without drawing when this is null.
  if (!skin || B.IsEmpty()) return nullptr;
  btemp->SetSize(B.Width(), B.Height());
  TCanvas& canvas = BitmapCanvas(*btemp);
  HDC bdc = canvas.Handle();
  // The canvas's font leaves the DC before it is changed below.
  canvas.SetHandle(bdc);
  // Drawing the parent's background needs a control; raw windows get the skin's face colour.
  if (trans && control) DrawParentBackground(control, bdc);
  else FillColorRect(bdc, B, fsd->Colors[scButtonFace]);
  DrawSkinMap(bdc, B, skin, frame, skin->frame);
  // The window's font is copied, not selected, where the canvas keeps it:
  // its owner may delete it.
  if (auto* font = As<TFont>(GetObjectPropByName(control, u"Font", TFont::StaticClass()))) canvas.Font().Assign(*font);
  else if (copyWindowFont) canvas.Font().AssignHandle(WindowFont(hwnd));
  return &canvas;
}

void TSkinButton::DrawControl(HDC dc, const TRect& R) {
  TDataSkinButton* skin = ButtonPicture();
  if (!skin) return;
  focused = GetFocus() == hwnd;
  enabled = !(static_cast<DWORD>(GetWndLong(hwnd, GWL_STYLE)) & WS_DISABLED);
  const bool isDefault = control && ReadsTrue(control, u"Default");
  if (control) {
    caption = GetStrPropByName(control, u"Caption");
    MultiLine = ReadsTrue(control, u"MultiLine");
  } else {
    caption = GetWindowCaption(hwnd);
    MultiLine = false;
  }
  const int index = FrameIndex(isDefault);
  TCanvas* picture = BeginPicture(R, skin, index, false);
  if (!picture) return;
  TCanvas& canvas = *picture;
  HDC bdc = canvas.Handle();
  const TRect B{0, 0, R.Width(), R.Height()};

  // Raw buttons start from the skin's button text colour instead of a font colour.
  const TColor textColor =
      ButtonCaptionColor(control ? canvas.Font().Color() : fsd->Colors[scButtonText], *skin, index, enabled, true);

  // A raw button's font is its parent's: borrowed for the caption only.
  const FontRef windowFont = control ? FontRef() : WindowFont(hwnd);
  {
    SelectGuard useFont(bdc, windowFont);
    if (control) {
      canvas.Font().SetColor(textColor);
      canvas.TextExtent(StringView());  // selects the font and its colour
    } else {
      SetTextColor(bdc, ColorToRGB(textColor));
    }
    DrawButtonCaption(canvas, B, DT_CENTER);
    BitBlt(dc, R.Left, R.Top, R.Width(), R.Height(), bdc, 0, 0, SRCCOPY);
  }
  canvas.SetHandle(bdc);
}

void TSkinButton::DrawButtonCaption(TCanvas& acanvas, const TRect& R, UINT alignment) {
  HDC dc = acanvas.Handle();
  UINT flags = alignment | DT_EXPANDTABS | DT_WORDBREAK;
  caption = ReplaceFirst(caption, u"||", u"\r\n");
  RECT t{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
  TextStyleSaver style(dc);
  SetBkMode(dc, TRANSPARENT);
  SkinDrawText(dc, caption, t, flags | DT_CALCRECT | DT_NOCLIP);
  // The measured text is moved to 0, 0 and then positioned within R.
  t = RECT{0, 0, t.right - t.left, t.bottom - t.top};
  flags = CheckBiDi(flags);
  const int tw = t.right, th = t.bottom;
  if (alignment == DT_CENTER) {
    // For example, R 75 x 23 with 40 x 13 text gives offset (17, 4): (23 - 13) / 2 - 1 = 4.
    OffsetRect(&t, (R.Width() - tw) / 2, (R.Height() - th) / 2 - 1);
  } else {
    OffsetRect(&t, 0, (R.Height() - th) / 2 - 1);
    // Otherwise the text spans R's full width, and the alignment flag places it horizontally.
    t.left = R.Left;
    t.right = R.Right;
  }
  SkinDrawText(dc, caption, t, flags);
  if (focused && !(fsd && InSet(fsd->Options(), xoNoFocusRect))) {
    InflateRect(&t, 2, 2);
    DrawFocusRect(dc, &t);
  }
}

}  // namespace qv
