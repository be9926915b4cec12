/*
 * Skins group boxes and plain boxes. TSkinGroupBox paints WM_PAINT itself unless Init found no
 * class-library control and chose gkSelfPainted. DrawGroupBox fills the face, draws a rounded
 * shadow frame starting half a text line down, then the caption over it, 8 pixels in from the
 * left, or from the right under WS_EX_RIGHT. TSkinBox only recolours its control to the skin's
 * button face and gives the recorded colour back through RestoreColor.
 */
#include "skin/controls/SkinGroupBox.h"

#include "platform/win/GdiHandles.h"
#include "platform/win/Graphics.h"
#include "skin/controls/SkinControlList.h"
#include "skin/data/WinSkinApi.h"
#include "skin/data/WinSkinData.h"

namespace qv {

// ---------------------------------------------------------------------------
// Group box

const TClassInfo& TSkinGroupBox::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TSkinGroupBox>(u"TSkinGroupBox", TSkinControl::StaticClass()).Done();
  return info;
}

void TSkinGroupBox::Init(TComponent* sf, TSkinData* sd, TCanvas* acanvas, bool acolor) {
  TSkinControl::Init(sf, sd, acanvas, acolor);
  kind = control ? gkSkinPainted : gkSelfPainted;
}

bool TSkinGroupBox::BeforeProc(TMessage& Message) {
  const bool result = TSkinControl::BeforeProc(Message);
  // The base still sees the message first; its result is kept for every other message.
  if (Message.Msg == WM_PAINT && kind != gkSelfPainted) {
    WMPaint(Message);
    return false;
  }
  return result;
}

int TSkinGroupBox::TextHeight(HDC dc, StringView s) { return HdcTextExtent(dc, s).cy; }

void TSkinGroupBox::DrawGroupBox(HDC dc, const TRect& R) {
  caption = GetWindowCaption(hwnd);
  // A window with no text of its own falls back to the control's Caption property.
  if (caption.empty() && control) caption = GetStrPropByName(control, u"Caption");
  // Only a class-library control gets its background filled.
  if (control) FillFaceRect(dc, R);
  {
    // The window's font is its parent's, a class-library control's its TFont's.
    FontRef font = WindowFont(hwnd);
    // The DC's text style comes back when this block ends.
    TextStyleSaver style(dc);
    // A control's own Font property decides both font and text colour.
    if (auto* f = As<TFont>(GetObjectPropByName(control, u"Font", TFont::StaticClass()))) {
      font = f->Handle();
      SetTextColor(dc, ColorToRGB(f->Color()));
    }
    SelectGuard useFont(dc, font);
    // Half a "0" height minus one: text 16 pixels high gives 7, so the frame's top line runs
    // through the caption's middle.
    const int y = TextHeight(dc, u"0") / 2 - 1;
    {
      const OwnedPen pen(CreatePen(PS_SOLID, 1, ColorToRGB(fsd ? fsd->Colors[scButtonShadow] : clBtnShadow)));
      // The hollow brush keeps RoundRect from filling over the face.
      SelectGuard usePen(dc, pen), hollow(dc, GetStockObject(NULL_BRUSH));
      RoundRect(dc, 1, y, R.Right - 1, R.Bottom - 1, 5, 5);
    }

    // The DC's own background mode stays: opaque, the caption's cell covers
    // the frame line.
    SetBkColor(dc, ColorToRGB(fsd ? fsd->Colors[scButtonFace] : clBtnFace));
    if (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_RIGHT) {
      RECT r{R.Left, R.Top, R.Right - 8, R.Bottom};
      SkinDrawText(dc, caption, r, CheckBiDi(DT_RIGHT | DT_NOCLIP));
    } else {
      RECT r{R.Left + 8, R.Top, R.Right, R.Bottom};
      SkinDrawText(dc, caption, r, DT_NOCLIP);
    }
  }
  if (control && kind == 1) control->PaintControls(dc);
}

// ---------------------------------------------------------------------------
// Box

const TClassInfo& TSkinBox::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TSkinBox>(u"TSkinBox", TSkinControl::StaticClass()).Done();
  return info;
}

TSkinBox::~TSkinBox() {
  // A skin let go restored its colour in Unsubclass already; in the Unskinning state neither path
  // restores it.
  if (skinstate != TControlSkinState::LetGo && skinstate != TControlSkinState::Unskinning) RestoreColor();
}

// Sets the fields itself instead of going through the base Init.
void TSkinBox::Init(TComponent* sf, TSkinData* sd, TCanvas* acanvas, bool acolor) {
  newColor = acolor;
  fsd = sd;
  fCanvas = acanvas;
  skinform = sf;
  control = As<TWinControl>(Owner());
  // An owner that is not a control leaves the skin unlisted and with no window.
  if (!control) return;
  control->FreeNotification(this);
  hwnd = control->Handle();
  if (auto* f = ControlSkinHostOf(skinform)) f->ControlSkins().Add(this);
  if (newColor) {
    // Recorded before recolouring, for RestoreColor.
    oldcolor = control->Color();
    control->SetColor(fsd ? fsd->Colors[scButtonFace] : clBtnFace);
  }
}

void TSkinBox::Unsubclass() {
  if (skinstate != TControlSkinState::Unskinning) RestoreColor();
  skinstate = TControlSkinState::LetGo;
}

void TSkinBox::RestoreColor() {
  // newColor is cleared afterwards, so a second call does nothing; a control being destroyed is
  // not touched.
  if (newColor && control && !control->Destroying()) control->SetColor(oldcolor);
  newColor = false;
}

}  // namespace qv
