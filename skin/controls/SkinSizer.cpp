/*
 * Paints two skinned controls in the skin's button-face colour. TSkinSizer fills its whole area
 * through DrawControl. TSkinBoxH catches background erasing and static-text colour requests before
 * the original window procedure, so the box and its text cells share one face colour, and it
 * repaints the window once it is unsubclassed.
 */
#include "skin/controls/SkinSizer.h"

#include "platform/core/TypInfo.h"
#include "skin/data/WinSkinData.h"

namespace qv {

const TClassInfo& TSkinSizer::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TSkinSizer>(u"TSkinSizer", TSkinControl::StaticClass()).Done();
  return info;
}

void TSkinSizer::DrawControl(HDC dc, const TRect& rc) { FillFaceRect(dc, rc); }

const TClassInfo& TSkinBoxH::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TSkinBoxH>(u"TSkinBoxH", TSkinControl::StaticClass()).Done();
  return info;
}

bool TSkinBoxH::BeforeProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: {
      RECT r{};
      GetWindowRect(hwnd, &r);
      // The window rectangle gives only the size; the fill starts at 0,0, so a window at
      // (100,50)-(300,90) gets rectangle 0,0,200,40.
      FillFaceRect(reinterpret_cast<HDC>(Message.WParam), Rect(0, 0, r.right - r.left, r.bottom - r.top));
      Message.Result = 0;
      return false;
    }
    case WM_CTLCOLORSTATIC: {
      // Returning true passes the message on unchanged when there is no skin data or brush.
      if (!fsd || !fsd->BGBrush) return true;
      const auto alive = Alive();
      // The old procedure sets up the DC first and its colours are then overridden; if the control
      // died during that call, nothing more is touched.
      CallOldProc(Message);
      if (!alive) return false;
      // The text cells take the face colour too, not only the rest.
      SetBkColor(reinterpret_cast<HDC>(Message.WParam), ColorToRGB(fsd->Colors[scButtonFace]));
      Message.Result = reinterpret_cast<LRESULT>(fsd->BGBrush.Get());
      return false;
    }
    default:
      return TSkinControl::BeforeProc(Message);
  }
}

void TSkinBoxH::Unsubclass() {
  const bool was = skinned;
  TSkinControl::Unsubclass();
  // Skinned is read before the base call, so only a box skinned when the call began is repainted.
  if (was && !WindowGone() && IsWindow(hwnd))
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace qv
