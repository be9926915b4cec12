/*
 * Paints the bitmap button and the menu button into the push button's off-screen bitmap. Each
 * DrawControl first reads focus, the enabled style and the caption into the shared fields, then
 * picks a skin frame and lets BeginPicture lay down the background and skin map. The bitmap button
 * hands its glyph, image-list image or picture to PaintGlyphAndCaption as a callback, which
 * measures the caption, asks PlaceGlyph for positions and draws both. The menu button does its own
 * layout, with a down-pointing triangle at the right. Both finish by blitting the bitmap to the
 * target DC and resetting the canvas handle.
 */
#include "skin/controls/SkinBitButton.h"

#include "platform/core/TypInfo.h"
#include "platform/win/BitmapCanvas.h"
#include "platform/win/GdiHandles.h"
#include "platform/win/ImageList.h"
#include "platform/win/Picture.h"
#include "platform/win/WinGeometry.h"
#include "skin/data/SkinDraw.h"
#include "skin/data/WinSkinApi.h"
#include "skin/data/WinSkinData.h"

namespace qv {

namespace {


// Margin and Spacing of a bit button. "taCenter" centres glyph and caption
// as a group: the margin becomes automatic, a given spacing stays.
void ReadMarginSpacing(TObject* control, int& margin, int& spacing) {
  margin = GetOrdPropByName(control, u"Margin");
  spacing = GetOrdPropByName(control, u"Spacing");
  // SameText ignores case, so "taCenter" matches; a margin of -1 is what PlaceGlyph treats as
  // automatic.
  if (SameText(GetEnumPropByName(control, u"Alignment"), u"tacenter")) margin = -1;
}

}  // namespace

// Measuring an empty string makes the canvas realise its font, with the new colour, in its DC; the
// extent itself is thrown away.
void SelectCaptionColor(TCanvas& canvas, TColor color) {
  canvas.Font().SetColor(color);
  canvas.TextExtent(StringView());
}

// ---------------------------------------------------------------------------
// Layout and glyphs

TGlyphPlacement PlaceGlyph(int W, int H, int gw, int gh, int tw, int th, int margin, int spacing,
                           TGlyphLayoutKind layout, bool speed) {
  // The cross axis is centred first, rounding up. For example, H 23 and a 16-high glyph give gy =
  // (23 - 16 + 1) / 2 = 4. The switch below only sets the layout axis, so these centred values
  // stay.
  TGlyphPlacement p;
  const bool across = layout == glLeft || layout == glRight;
  int gx = 0, gy = 0, tx = 0, ty = 0;
  if (across) {
    gy = (H - gh + 1) / 2;
    ty = (H - th + 1) / 2;
  } else {
    gx = (W - gw + 1) / 2;
    tx = (W - tw + 1) / 2;
  }
  // With no glyph or no caption there is no gap between them, even when a spacing is given.
  if (gw == 0 || tw == 0) spacing = 0;
  const int S = across ? W : H, g = across ? gw : gh, t = across ? tw : th;
  if (margin == -1 && spacing == -1) {
    // Both automatic: the free space is split into thirds. For example, S 75, glyph 16 and text 30
    // give margin = spacing = 29 / 3 = 9. With glLeft the glyph is at 9 and the text at 34..64,
    // which leaves 11 pixels on the far side.
    margin = (S - (g + t)) / 3;
    spacing = margin;
  } else if (margin == -1) {
    // The given spacing is kept and the remaining space is halved. For example, S 75, 16 + 4 + 30
    // gives margin 12, or 13 with speed.
    margin = (S - (g + spacing + t)) / 2 + (speed ? 1 : 0);
  } else if (spacing == -1) {
    // The spacing takes half of what is left after the margin, glyph and text.
    spacing = ((S - (margin + g)) - t) / 2;
  }
  switch (layout) {
    case glLeft:
      gx = margin;
      tx = gx + gw + spacing;
      p.flags = DT_WORDBREAK;
      break;
    case glRight:
      // glRight and glBottom measure the margin from the far edge, and the caption goes before the
      // glyph.
      gx = W - margin - gw;
      tx = gx - spacing - tw;
      p.flags = DT_WORDBREAK | DT_RIGHT;
      break;
    case glTop:
      gy = margin;
      ty = gy + gh + spacing;
      p.flags = DT_WORDBREAK | DT_CENTER;
      break;
    case glBottom:
      gy = H - margin - gh;
      ty = gy - spacing - th;
      p.flags = DT_WORDBREAK | DT_CENTER;
      break;
  }
  p.glyph = TPoint{gx, gy};
  // The text rectangle is exactly the measured caption size at its placed top-left.
  p.text = TRect{tx, ty, tx + tw, ty + th};
  return p;
}

TGlyphLayoutKind GlyphLayoutOf(TObject* control) {
  // Lower-casing the value makes the match case-insensitive.
  const String layout = LowerCase(GetEnumPropByName(control, u"Layout"));
  if (layout == u"blglyphright") return glRight;
  if (layout == u"blglyphtop") return glTop;
  if (layout == u"blglyphbottom") return glBottom;
  return glLeft;
}

// Normal, hot and focused frames all show strip frame 1; strip frame 4 is never chosen here.
int GlyphIndexOfFrame(int frame) {
  if (frame == kFramePressed) return 3;
  if (frame == kFrameDisabled) return 2;
  return 1;
}

int ReadNumGlyphs(TObject* control) {
  const int32_t n = GetOrdPropByName(control, u"NumGlyphs");
  // Only negatives become 1; a 0 stays 0, and callers check for n > 0 before drawing.
  return n < 0 ? 1 : n;
}

std::unique_ptr<TBitmap> CreateDisabledGlyph(TBitmap& glyph) {
  auto result = std::make_unique<TBitmap>();
  const int w = glyph.Width(), h = glyph.Height();
  result->SetSize(w, h);
  // An empty glyph yields a bitmap of its size with nothing drawn into it.
  if (glyph.Empty()) return result;
  HDC rdc = BitmapCanvas(*result).Handle();
  HDC gdc = BitmapCanvas(glyph).Handle();
  // The mask: the monochrome conversion keyed on black, so 1 for the black
  // figure and 0 for everything else, the glyph's own key colour included
  // (a "not white" mask would turn a magenta or olive key grey, and the
  // transparent draw would then key out the whole glyph).
  MemoryDC mdc(gdc);
  OwnedBitmap mono(CreateBitmap(w, h, 1, 1, nullptr));
  // If the memory DC or the mask bitmap cannot be made, the result stays undrawn.
  if (!mdc || !mono) return result;
  SelectGuard useMono(mdc, mono);
  {
    // The saver restores the glyph DC's colours when the block ends, so the glyph's own canvas
    // keeps its settings.
    TextStyleSaver glyphStyle(gdc);
    SetBkColor(gdc, RGB(0, 0, 0));
    BitBlt(mdc, 0, 0, w, h, gdc, 0, 0, SRCCOPY);
  }

  RECT all{0, 0, w, h};
  FillRect(rdc, &all, GetSysColorBrush(COLOR_BTNFACE));
  TextStyleSaver style(rdc);
  // When the mono mask is blitted into a colour DC, its 0 bits come through as the text colour
  // (black) and its 1 bits as the background colour (white). With this raster operation, white
  // gives the brush and black leaves the destination.
  SetTextColor(rdc, RGB(0, 0, 0));
  SetBkColor(rdc, RGB(255, 255, 255));
  // Where the mask is 1 the brush paints, elsewhere the face stays
  // (destination XOR (source AND (brush XOR destination)): 0xE20746).
  SelectGuard highlight(rdc, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  // The highlight goes down one pixel and right one pixel first, and the shadow drawn after it at
  // 0, 0 covers it wherever the two overlap.
  BitBlt(rdc, 1, 1, w, h, mdc, 0, 0, 0x00E20746);
  SelectGuard shadow(rdc, GetSysColorBrush(COLOR_BTNSHADOW));
  BitBlt(rdc, 0, 0, w, h, mdc, 0, 0, 0x00E20746);
  return result;
}

void DrawGlyph(HDC dc, const TRect& rect, int NumGlyphs, int index, TBitmap& glyph) {
  if (NumGlyphs < 1 || glyph.Empty()) return;
  // Integer division drops any remainder. For example, a 64-wide strip of 4 gives fw 16, and index
  // 3 copies source x 32..48.
  const int fw = glyph.Width() / NumGlyphs, h = glyph.Height();
  if (fw < 1) return;
  const int requested = index;
  // An index outside 1..NumGlyphs falls back to frame 1.
  if (index > NumGlyphs || index < 1) index = 1;
  std::unique_ptr<TBitmap> image;
  // The test uses the index before clamping: with a one-frame strip a requested 2 would otherwise
  // have become 1.
  if (requested == 2 && NumGlyphs == 1) {
    image = CreateDisabledGlyph(glyph);
  } else {
    image = std::make_unique<TBitmap>();
    image->SetSize(fw, h);
    StretchCopy(*image, TRect{0, 0, fw, h}, glyph, TRect{(index - 1) * fw, 0, index * fw, h});
  }
  const int w = image->Width();
  // The key colour is the bottom-left pixel of the frame to be drawn, or of the embossed copy.
  const auto key = static_cast<UINT>(ColorToRGB(image->Pixel(0, h - 1)));
  // The copy is unscaled: w x h from the frame's top-left to rect's top-left.
  GdiTransparentBlt(dc, rect.Left, rect.Top, w, h, BitmapCanvas(*image).Handle(), 0, 0, w, h, key);
}

// ---------------------------------------------------------------------------
// TSkinBitButton

const TClassInfo& TSkinBitButton::StaticClass() {
  // The class record is built once, on first use, with the push button as its parent.
  static const TClassInfo& info = TClassBuilder<TSkinBitButton>(u"TSkinBitButton", TSkinButton::StaticClass()).Done();
  return info;
}

TSkinBitButton::TSkinBitButton(TComponent* AOwner) : TSkinButton(AOwner) {}

void TSkinBitButton::EndButton(HDC dc, const TRect& R, TCanvas& canvas) {
  HDC bdc = canvas.Handle();
  BitBlt(dc, R.Left, R.Top, R.Width(), R.Height(), bdc, 0, 0, SRCCOPY);
  // Setting the same handle again takes the canvas's font back out of btemp's DC, as BeginPicture
  // does before painting.
  canvas.SetHandle(bdc);
}

void TSkinBitButton::PaintGlyphAndCaption(TCanvas& canvas, const TRect& B, int gw, int gh, int margin, int spacing,
                                          TGlyphLayoutKind layout, bool speed, bool focusRect,
                                          const std::function<void(int x, int y)>& drawGlyph) {
  HDC dc = canvas.Handle();
  // This rewrites the caption field: the first "||" becomes a line break.
  caption = ReplaceFirst(caption, u"||", u"\r\n");
  // The measuring box is the button less 2 pixels on each side, less the glyph and 2 more along
  // the layout axis. This makes the word wrap leave room for the glyph. For example, width 75 with
  // a 16-wide glyph left gives a 53-wide box.
  RECT box{B.Left + 2, B.Top + 2, B.Right - 2, B.Bottom - 2};
  if (layout == glLeft || layout == glRight) box.right -= gw + 2;
  else box.bottom -= gh + 2;
  int tw = 0, th = 0;
  if (!caption.empty()) {
    // DT_CALCRECT only measures, shrinking or growing box to the wrapped text.
    SkinDrawText(dc, caption, box, DT_CALCRECT | DT_WORDBREAK);
    tw = box.right - box.left;
    th = box.bottom - box.top;
  }
  const TGlyphPlacement p = PlaceGlyph(B.Width(), B.Height(), gw, gh, tw, th, margin, spacing, layout, speed);
  // The glyph is drawn only when it has a size and there is a callback to draw it.
  if (gw > 0 && gh > 0 && drawGlyph) drawGlyph(p.glyph.X, p.glyph.Y);
  if (caption.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  RECT t = ToRECT(p.text);
  SkinDrawText(dc, caption, t, CheckBiDi(p.flags));
  // The focus rectangle surrounds the caption only, so a button without a caption shows none.
  if (focusRect && focused && !InSet(fsd->Options(), xoNoFocusRect)) {
    InflateRect(&t, 2, 2);
    DrawFocusRect(dc, &t);
  }
}

void TSkinBitButton::DrawControl(HDC dc, const TRect& R) {
  // Without a skin picture nothing is painted.
  if (!ButtonPicture()) return;
  if (!PicField.empty()) {
    DrawPicFieldButton(dc, R);
    return;
  }
  // These fields are read fresh on every paint; FrameIndex and the glyph callbacks depend on them.
  focused = GetFocus() == hwnd;
  enabled = !(static_cast<DWORD>(GetWndLong(hwnd, GWL_STYLE)) & WS_DISABLED);
  caption = control ? GetStrPropByName(control, u"Caption") : GetWindowCaption(hwnd);
  const int frame = FrameIndex(control && ReadsTrue(control, u"Default"));
  TCanvas* c = BeginPicture(R, ButtonPicture(), frame, true);
  if (!c) return;
  HDC bdc = c->Handle();

  int gw = 0, gh = 0;
  std::function<void(int, int)> drawGlyph;
  // The image list is used only when there is no Glyph, or the Glyph is empty.
  auto* glyph = As<TBitmap>(GetObjectPropByName(control, u"Glyph", TBitmap::StaticClass()));
  if (glyph && !glyph->Empty()) {
    const int n = ReadNumGlyphs(control);
    if (n > 0 && glyph->Width() / n > 0) {
      gw = glyph->Width() / n;
      gh = glyph->Height();
      // The callback captures bdc, gw, gh and glyph by reference. These locals outlive it because
      // it runs only inside PaintGlyphAndCaption below.
      drawGlyph = [&, n, frame](int x, int y) {
        DrawGlyph(bdc, TRect{x, y, x + gw, y + gh}, n, GlyphIndexOfFrame(frame), *glyph);
      };
    }
  } else if (auto* images = As<TCustomImageList>(
                 GetObjectPropByName(control, u"Images", TCustomImageList::StaticClass()))) {
    const int index = GetOrdPropByName(control, u"ImageIndex");
    const int disabledIndex = GetOrdPropByName(control, u"DisabledIndex");
    // A disabled button shows DisabledIndex, unless that is -1.
    const int shown = enabled || disabledIndex == -1 ? index : disabledIndex;
    // An ImageIndex of -1 hides the image, even when a DisabledIndex is set.
    if (index != -1 && shown >= 0 && shown < images->Count()) {
      gw = images->Width();
      gh = images->Height();
      drawGlyph = [&, shown](int x, int y) { images->List().Draw(bdc, x, y, shown, enabled); };
    }
  }

  // With normalAlways, the skin's normal caption colour is the starting point for every frame.
  SelectCaptionColor(*c, ButtonCaptionColor(c->Font().Color(), *fsd->Button, frame, enabled, true));
  int margin = -1, spacing = -1;
  ReadMarginSpacing(control, margin, spacing);
  PaintGlyphAndCaption(*c, TRect{0, 0, R.Width(), R.Height()}, gw, gh, margin, spacing, GlyphLayoutOf(control),
                       false, true, drawGlyph);
  EndButton(dc, R, *c);
}

void TSkinBitButton::DrawPicFieldButton(HDC dc, const TRect& R) {
  focused = GetFocus() == hwnd;
  enabled = !(static_cast<DWORD>(GetWndLong(hwnd, GWL_STYLE)) & WS_DISABLED);
  caption = control ? GetStrPropByName(control, u"Caption") : GetWindowCaption(hwnd);
  const int frame = FrameIndex(false);
  TCanvas* c = BeginPicture(R, ButtonPicture(), frame, true);
  if (!c) return;
  HDC bdc = c->Handle();
  // PicField names the property that holds the graphic.
  auto* picture = As<TGraphic>(GetObjectPropByName(control, PicField, TGraphic::StaticClass()));
  // With no picture, gw is 0, so PaintGlyphAndCaption never calls the callback that dereferences
  // picture.
  const int gw = picture && !picture->Empty() ? picture->Width() : 0;
  const int gh = gw ? picture->Height() : 0;
  // Unlike the glyph mode, the normal caption colour applies only in the normal frame.
  SelectCaptionColor(*c, ButtonCaptionColor(c->Font().Color(), *fsd->Button, frame, enabled, false));
  int margin = -1, spacing = -1;
  ReadMarginSpacing(control, margin, spacing);
  PaintGlyphAndCaption(*c, TRect{0, 0, R.Width(), R.Height()}, gw, gh, margin, spacing, GlyphLayoutOf(control),
                       false, true, [&](int x, int y) { picture->Draw(bdc, x, y); });
  EndButton(dc, R, *c);
}

// ---------------------------------------------------------------------------
// TSkinMenuButton

const TClassInfo& TSkinMenuButton::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TSkinMenuButton>(u"TSkinMenuButton", TSkinButton::StaticClass()).Done();
  return info;
}

TSkinMenuButton::TSkinMenuButton(TComponent* AOwner) : TSkinButton(AOwner) {}

void TSkinMenuButton::DrawControl(HDC dc, const TRect& R) {
  TDataSkinButton* skin = ButtonPicture();
  const int W = R.Width(), H = R.Height();
  // An empty rectangle or a missing skin picture draws nothing.
  if (!skin || W <= 0 || H <= 0) return;
  focused = GetFocus() == hwnd;
  enabled = !(static_cast<DWORD>(GetWndLong(hwnd, GWL_STYLE)) & WS_DISABLED);
  caption = control ? GetStrPropByName(control, u"Caption") : GetWindowCaption(hwnd);
  // Focus shows the hot frame; the default look is not read.
  int frame = kFrameNormal;
  if (focused || (state & kStateHot)) frame = kFrameHot;
  if (state & kStatePressed) frame = kFramePressed;
  // Later tests win, so disabled overrides pressed, and pressed overrides hot or focus.
  if (!enabled) frame = kFrameDisabled;

  TCanvas* picture = BeginPicture(R, skin, frame, false);
  if (!picture) return;
  TCanvas& c = *picture;
  HDC bdc = c.Handle();
  auto* glyph = As<TBitmap>(GetObjectPropByName(control, u"Glyph", TBitmap::StaticClass()));
  const int gw = glyph && !glyph->Empty() ? glyph->Width() : 0, gh = gw ? glyph->Height() : 0;

  SelectCaptionColor(c, ButtonCaptionColor(c.Font().Color(), *skin, frame, enabled, false));
  // The colour of the triangle.
  const TColor ink = enabled ? clWindowText : clBtnShadow;

  caption = ReplaceFirst(caption, u"||", u"\r\n");
  constexpr int kArrowW = 8;
  // The measuring box leaves room for the glyph, the 8-pixel arrow and 2 pixels on each edge.
  RECT box{2, 2, W - gw - kArrowW - 2, H - 2};
  int tw = 0, th = 0;
  if (!caption.empty()) {
    SkinDrawText(bdc, caption, box, DT_CALCRECT | DT_WORDBREAK);
    tw = box.right - box.left;
    th = box.bottom - box.top;
  }
  // The raw properties are used here; an Alignment of taCenter is not read.
  int margin = GetOrdPropByName(control, u"Margin"), spacing = GetOrdPropByName(control, u"Spacing");
  if (margin == -1 && spacing == -1) {
    // The free space is split into four: the margin, the glyph-to-text gap, and the text-to-arrow
    // gap of two spacings. For example, W 100, glyph 16 and text 40 give margin 9, text at 34 and
    // the arrow centred at 92 (89..95).
    margin = (W - (gw + tw + kArrowW)) / 4;
    spacing = margin;
  } else if (margin == -1) {
    margin = (W - (gw + tw + 2 * spacing + kArrowW)) / 2;
  } else if (spacing == -1) {
    spacing = ((W - (2 * margin + gw - kArrowW)) - tw) / 2;
  }
  const int tx = margin + gw + spacing, ty = (H - th + 1) / 2;
  // The triangle is 6 wide and 3 high, with its tip below its base centred on ay.
  const int ax = tx + tw + 2 * spacing, ay = (H - 3) / 2;
  // The glyph is one frame centred vertically; with index 1 the embossed disabled copy is never
  // used.
  if (gw > 0) DrawGlyph(bdc, TRect{margin, (H - gh) / 2, margin + gw, (H - gh) / 2 + gh}, 1, 1, *glyph);

  {
    const OwnedBrush brush(CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(ink))));
    const OwnedPen pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(ColorToRGB(ink))));
    // The guards are declared after the brush and pen, so they deselect them before the objects
    // are deleted.
    SelectGuard useBrush(bdc, brush), usePen(bdc, pen);
    const POINT arrow[3] = {{ax, ay + 2}, {ax - 3, ay - 1}, {ax + 3, ay - 1}};
    Polygon(bdc, arrow, 3);
  }

  RECT t{tx, ty, tx + tw, ty + th};
  {
    TextStyleSaver style(bdc);
    SetBkMode(bdc, TRANSPARENT);
    SkinDrawText(bdc, caption, t, DT_WORDBREAK);
  }
  if (focused && !InSet(fsd->Options(), xoNoFocusRect)) {
    InflateRect(&t, 2, 2);
    DrawFocusRect(bdc, &t);
  }
  // The whole composed bitmap goes to dc in one blit, and the handle reset takes the canvas font
  // back out of btemp's DC.
  BitBlt(dc, R.Left, R.Top, W, H, bdc, 0, 0, SRCCOPY);
  c.SetHandle(bdc);
}

}  // namespace qv
