/*
 * Skins a speed button, which has no window of its own. InitGraphicControl hooks the owner's
 * window procedure, keeps the skin data and canvas, and joins the form's control list. BeforeProc
 * and AfterProc turn mouse messages into pressed and hot bits in state and repaint. PaintControl
 * draws onto the parent's window DC at the control's offset, while WM_PAINT draws into the DC it
 * is given. Both paths end in Draw, which builds face, skin frame, glyph or picture and caption in
 * a scratch bitmap, then copies it out.
 */
#include "skin/controls/SkinSpeedButton.h"

#include "platform/core/TypInfo.h"
#include "platform/win/BitmapCanvas.h"
#include "platform/win/ExceptionBarrier.h"
#include "platform/win/GdiHandles.h"
#include "platform/win/Picture.h"
#include "skin/controls/SkinControlList.h"
#include "skin/data/SkinDraw.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WinSkinData.h"

namespace qv {

const TClassInfo& TSkinSpeedButton::StaticClass() {
  static const TClassInfo& info =
      TClassBuilder<TSkinSpeedButton>(u"TSkinSpeedButton", TSkinBitButton::StaticClass()).Done();
  return info;
}

TSkinSpeedButton::TSkinSpeedButton(TComponent* AOwner) : TSkinBitButton(AOwner) {}

// The hooked control stops routing messages here before the object goes.
TSkinSpeedButton::~TSkinSpeedButton() { RestoreWindowProc(); }

void TSkinSpeedButton::InitGraphicControl(TComponent* sf, TSkinData* sd, TCanvas* acanvas) {
  auto* g = As<TGraphicControl>(Owner());
  // A second call, or an owner that is not a graphic control, does nothing.
  if (!g || Inited) return;
  fsd = sd;
  fCanvas = acanvas;
  GControl = g;
  skinform = sf;
  g->FreeNotification(this);
  HookWindowProc(g);
  if (auto* f = ControlSkinHostOf(skinform)) f->ControlSkins().Add(this);
  skinstate = TControlSkinState::Active;
  Inited = true;
  // With trans set, Draw paints the parent's background instead of the face colour.
  trans = g->Tag() == kTagTransparent || (fsd && InSet(fsd->Options(), xoTransparent));
  g->Invalidate();
}

bool TSkinSpeedButton::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // Without a button picture, the control paints itself.
      if (!ButtonPicture()) return true;
      WMPaintSpeed(Message);
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const TLifeToken alive = Alive();
      // The original click handling runs first; if the object was destroyed in it, its state is
      // left alone.
      CallOldProc(Message);
      if (!alive) return false;
      state |= kStatePressed;
      PaintControl(nullptr);
      return false;
    }
    case WM_LBUTTONUP:
      // The button-up message goes on to the control; the pressed bit is cleared afterwards in
      // AfterProc, so the repaint sees the state after the click.
      return true;
    default:
      return TSkinButton::BeforeProc(Message);
  }
}

void TSkinSpeedButton::AfterProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONUP:
      state &= ~kStatePressed;
      PaintControl(nullptr);
      break;
    case CM_MOUSEENTER:
      state |= kStateHot;
      PaintControl(nullptr);
      break;
    case CM_MOUSELEAVE:
      // Leaving clears pressed as well as hot, so a press dragged off the button shows normal.
      state &= ~(kStateHot | kStatePressed);
      if (GControl && GControl->Visible()) PaintControl(nullptr);
      break;
    case WM_ENABLE:
    case CM_FOCUSCHANGED:
    case CM_ENABLEDCHANGED:
      // These messages are kept from the base AfterProc and do nothing here.
      break;
    case WM_NCDESTROY:
    case CM_RELEASE:
      RestoreWindowProc();
      break;
    default:
      TSkinButton::AfterProc(Message);
      break;
  }
}

void TSkinSpeedButton::PaintControl(HDC) {
  TGraphicControl* g = GControl;
  TWinControl* parent = g ? g->Parent() : nullptr;
  // Drawing goes onto the parent's DC, so the parent needs a handle and the control must show.
  if (!g || !g->Visible() || !parent || !parent->HandleAllocated()) return;
  WindowDC dc(parent->Handle());
  if (!dc) return;
  SavedDC saved(dc);
  // Origin moved and clip set so Draw works from 0,0: a 75x25 button at (10,20) is drawn at 0,0
  // and lands at parent (10,20), clipped to 75x25; SavedDC puts the DC back afterwards.
  SetViewportOrgEx(dc, g->Left(), g->Top(), nullptr);
  IntersectClipRect(dc, 0, 0, g->Width(), g->Height());
  SilentBarrier([&] { DrawSpeedbtn(dc, TRect{0, 0, g->Width(), g->Height()}); });
}

void TSkinSpeedButton::WMPaintSpeed(TMessage& Message) {
  // Result is 1 even when there is nothing to draw with.
  Message.Result = 1;
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  if (!dc || !GControl) return;
  SilentBarrier([&] { DrawSpeedbtn(dc, TRect{0, 0, GControl->Width(), GControl->Height()}); });
}

// Picture mode is used only when PicField names a property.
void TSkinSpeedButton::DrawSpeedbtn(HDC dc, const TRect& rect) { Draw(dc, rect, !PicField.empty()); }

void TSkinSpeedButton::DrawPicFieldSpeedbtn(HDC dc, const TRect& rect) { Draw(dc, rect, true); }

void TSkinSpeedButton::Draw(HDC dc, const TRect& rect, bool picture) {
  TDataSkinButton* skin = ButtonPicture();
  TGraphicControl* g = GControl;
  if (!skin || !g || SameText(GetEnumPropByName(g, u"Visible"), u"false")) return;
  if (FReentr) return;
  // The flag blocks a nested Draw while this one runs and is reset when it goes out of scope.
  const TScopedFlag reentry(FReentr, Alive());

  enabled = ReadsTrue(g, u"Enabled");
  const bool down = ReadsTrue(g, u"Down");
  // Pressed beats hot, disabled beats both, and Down beats all: a disabled button with Down set
  // still draws the pressed frame and glyph 4.
  int frame = kFrameNormal;
  if (state & kStatePressed) frame = kFramePressed;
  else if (state & kStateHot) frame = kFrameHot;
  if (!enabled) frame = kFrameDisabled;
  if (down) frame = kFramePressed;
  const int glyphIndex = down ? 4 : GlyphIndexOfFrame(frame);
  caption = GetStrPropByName(g, u"Caption");
  focused = false;
  const bool flat = ReadsTrue(g, u"Flat");
  const int n = ReadNumGlyphs(g);

  const TRect B{0, 0, rect.Width(), rect.Height()};
  // An empty area, or a scratch bitmap that cannot be resized, leaves the screen untouched.
  if (B.Width() < 1 || B.Height() < 1) return;
  try {
    btemp->SetSize(B.Width(), B.Height());
  } catch (...) {
    return;
  }
  TCanvas& c = BitmapCanvas(*btemp);
  HDC bdc = c.Handle();
  c.SetHandle(bdc);
  if (auto* font = As<TFont>(GetObjectPropByName(g, u"Font", TFont::StaticClass()))) c.Font().Assign(*font);
  if (trans) DrawParentBackground(g, bdc);
  else FillColorRect(bdc, B, fsd->Colors[scButtonFace]);
  // A flat button shows the skin frame only when hot or pressed.
  if (frame == kFramePressed || frame == kFrameHot || !flat) DrawSkinMap(bdc, B, skin, frame, skin->frame);

  int gw = 0, gh = 0;
  std::function<void(int, int)> drawGlyph;
  if (picture) {
    auto* graphic = As<TGraphic>(GetObjectPropByName(g, PicField, TGraphic::StaticClass()));
    if (graphic && !graphic->Empty() && n > 0) {
      // The picture is a strip of n glyphs side by side: 64 pixels wide with n=4 gives each glyph
      // 16.
      gw = graphic->Width() / n;
      gh = graphic->Height();
      drawGlyph = [graphic, bdc](int x, int y) { graphic->Draw(bdc, x, y); };
    }
  } else if (auto* glyph = As<TBitmap>(GetObjectPropByName(g, u"Glyph", TBitmap::StaticClass()));
             glyph && !glyph->Empty() && n > 0) {
    gw = glyph->Width() / n;
    gh = glyph->Height();
    drawGlyph = [&, glyph, n, glyphIndex](int x, int y) {
      DrawGlyph(bdc, TRect{x, y, x + gw, y + gh}, n, glyphIndex, *glyph);
    };
  }

  // Margin, Spacing and the layout apply only when a glyph or picture was found.
  if (gw > 0 && gh > 0) {
    SelectCaptionColor(c, ButtonCaptionColor(c.Font().Color(), *skin, frame, enabled, false));
    PaintGlyphAndCaption(c, B, gw, gh, GetOrdPropByName(g, u"Margin"), GetOrdPropByName(g, u"Spacing"),
                         GlyphLayoutOf(g), true, false, drawGlyph);
  } else {
    // No picture to place: the caption centred as on a plain speed button;
    // the picture kind keeps its normal colour to the normal frame.
    SelectCaptionColor(c, ButtonCaptionColor(c.Font().Color(), *skin, frame, enabled, !picture));
    DrawButtonCaption(c, B, DT_CENTER);
  }
  // The target DC receives the finished image in a single copy.
  BitBlt(dc, rect.Left, rect.Top, B.Width(), B.Height(), bdc, 0, 0, SRCCOPY);
  c.SetHandle(bdc);
}

}  // namespace qv
