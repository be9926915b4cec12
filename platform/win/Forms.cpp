/*
 * Implements forms: top-level windows whose frame styles, client size, icon, placement and closing
 * come from published properties read through the class info. A form registers with the global
 * screen list on construction and leaves it on destruction; the application's message loop uses
 * that list to route keys and to check that a released form still exists. RecreateWnd,
 * CreateParams and CreateWnd turn property changes into window styles, and SetVisible places the
 * form on screen once, on its first show. Close runs OnClose and either cancels, ends the program,
 * hides, minimises or releases the form, which the application window deletes later through
 * CM_RELEASE.
 */
#include "platform/win/Forms.h"

#include <algorithm>

#include "platform/core/CallEvent.h"
#include "platform/core/FormResource.h"
#include "platform/core/TypInfo.h"
#include "platform/win/Application.h"
#include "platform/win/ExceptionBarrier.h"
#include "platform/win/Menus.h"
#include "platform/win/Resources.h"
#include "platform/win/WinString.h"

namespace qv {

namespace {
// The value names by which the BorderIcons, BorderStyle and Position properties are read and
// written through the class info below.
const TEnumInfo kBorderIconInfo{{u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"}};
const TEnumInfo kBorderStyleInfo{{u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"}};
const TEnumInfo kPositionInfo{{u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly",
                               u"poScreenCenter", u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter"}};

struct TFrameStyles {
  DWORD style = 0, exStyle = 0;
};

// The window styles of a form's frame. Only single and sizeable frames carry
// the minimise and maximise boxes; a tool window's small caption has room for
// the close box alone. The platform draws the help button in the boxes'
// place, so a window has it only when it has neither box.
TFrameStyles FrameStyles(TFormBorderStyle border, TBorderIcons icons) {
  // TBorderIcons is a bit set holding bit 1 << i for each icon i.
  const auto has = [icons](TBorderIcon i) { return (icons & (1u << i)) != 0; };
  TFrameStyles f;
  switch (border) {
    // A bare popup gets no caption, so the system menu, the boxes and the help button are never
    // added to it.
    case bsNone: f.style = WS_POPUP; return f;
    case bsSingle: f.style = WS_CAPTION; break;
    case bsSizeable: f.style = WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      f.style = WS_CAPTION;
      f.exStyle = WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      f.style = WS_CAPTION;
      f.exStyle = WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      f.style = WS_CAPTION | WS_THICKFRAME;
      f.exStyle = WS_EX_TOOLWINDOW;
      break;
  }
  if (has(biSystemMenu)) f.style |= WS_SYSMENU;
  if (border == bsSingle || border == bsSizeable) {
    if (has(biMinimize)) f.style |= WS_MINIMIZEBOX;
    if (has(biMaximize)) f.style |= WS_MAXIMIZEBOX;
  }
  const bool tool = border == bsToolWindow || border == bsSizeToolWin;
  // Example: bsDialog with biSystemMenu and biHelp gives WS_CAPTION | WS_SYSMENU plus
  // WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP; bsSingle with biMinimize and biHelp gets the minimise
  // box and no help button.
  if (has(biHelp) && !tool && !(f.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) f.exStyle |= WS_EX_CONTEXTHELP;
  return f;
}

}  // namespace

const TClassInfo& TCustomForm::StaticClass() {
  // Built once, on the first call; bsSizeable and poDesigned are the defaults of the two enum
  // properties.
  static const TClassInfo& info =
      TClassBuilder<TCustomForm>(u"TCustomForm", TWinControl::StaticClass())
          .SetOf(u"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons, kBorderIconInfo)
          .Enum(u"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, kBorderStyleInfo, bsSizeable)
          .Int(u"ClientWidth", &TCustomForm::FormClientWidth, &TCustomForm::SetClientWidth)
          .Int(u"ClientHeight", &TCustomForm::FormClientHeight, &TCustomForm::SetClientHeight)
          .Obj<TIcon>(u"Icon", &TCustomForm::Icon, &TCustomForm::SetIcon)
          .Bool(u"OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
          .Enum(u"Position", &TCustomForm::Position, &TCustomForm::SetPosition, kPositionInfo, poDesigned)
          .Int(u"PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
          .Int(u"TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight)
          .Event(u"OnCreate", &TCustomForm::OnCreate)
          .Event(u"OnClose", &TCustomForm::OnClose)
          .Event(u"OnCanResize", &TCustomForm::OnCanResize)
          .Done();
  return info;
}

const TClassInfo& TForm::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TForm>(u"TForm", TCustomForm::StaticClass()).Done();
  return info;
}

// Forms start hidden and are added to the screen list, through which the application routes keys
// to them and checks a release.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner), icon_(new TIcon) {
  color_ = clBtnFace;
  visible_ = false;
  parentFont_ = false;
  Screen().AddForm(this);
}

TCustomForm::~TCustomForm() {
  SetMenu(nullptr);
  // The controls go first, while the form they stand on is still whole.
  DestroyComponents();
  DestroyHandle();
  // Once off the list, a CM_RELEASE still queued for this form finds nothing to delete.
  Screen().RemoveForm(this);
  delete icon_;
}

// Reads the properties stored in the resource named after the upper-cased class name into this
// form.
void TCustomForm::InitInheritedComponent() { ReadComponentText(*this, LoadRcData(UpperCase(ClassName()))); }

void TCustomForm::DoCreate() {
  if (created_) return;
  // Set before the handler runs, so a call made from within OnCreate returns at once.
  created_ = true;
  if (!OnCreate) return;
  // A create handler that fails is told of and the form is made all the
  // same, whatever it threw.
  ReportingBarrier([&] { CallEvent(OnCreate, this); });
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  borderIcons_ = v;
  // The window is rebuilt so that CreateParams applies the new frame styles.
  RecreateWnd();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  borderStyle_ = v;
  RecreateWnd();
}

int TCustomForm::FormClientWidth() const { return ClientWidth(); }
int TCustomForm::FormClientHeight() const { return ClientHeight(); }

void TCustomForm::SetClientWidth(int v) {
  if (HandleAllocated()) {
    RECT r = ClientRect();
    // The outer width changes by the gap between the wanted and the current client width: 400 wide
    // with a client of 384 and v of 500 gives 516.
    SetBounds(left_, top_, width_ + v - (r.right - r.left), height_);
  }
  // Kept as well, so that ClientRect and CreateParams can use it while no window exists.
  clientWidth_ = v;
}

void TCustomForm::SetClientHeight(int v) {
  if (HandleAllocated()) {
    RECT r = ClientRect();
    SetBounds(left_, top_, width_, height_ + v - (r.bottom - r.top));
  }
  clientHeight_ = v;
}

RECT TCustomForm::ClientRect() const {
  if (HandleAllocated()) return TWinControl::ClientRect();
  // A negative stored client size means none was set, and the outer size stands in for it.
  return RECT{0, 0, clientWidth_ >= 0 ? clientWidth_ : width_, clientHeight_ >= 0 ? clientHeight_ : height_};
}

void TCustomForm::SetIcon(TIcon* icon) {
  // The form keeps a copy of the handle, not the caller's own; a null argument changes nothing,
  // while an icon without a handle clears the form's.
  if (icon) icon_->SetHandle(icon->Handle() ? CopyIcon(icon->Handle()) : nullptr);
}

void TCustomForm::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  const TFrameStyles frame = FrameStyles(borderStyle_, borderIcons_);
  // The style from the base is replaced here; only its extended style is kept and added to.
  p.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS | frame.style;
  p.exStyle |= frame.exStyle;
  if (!enabled_) p.style |= WS_DISABLED;
  p.exStyle |= WS_EX_CONTROLPARENT;
  if (clientWidth_ >= 0 || clientHeight_ >= 0) {
    RECT r{0, 0, clientWidth_ >= 0 ? clientWidth_ : width_, clientHeight_ >= 0 ? clientHeight_ : height_};
    // Turns the wanted client size into the outer size for these styles and this menu, and stores
    // that outer size in width_ and height_ too.
    AdjustWindowRectEx(&r, p.style, menu_ != nullptr, p.exStyle);
    p.width = width_ = r.right - r.left;
    p.height = height_ = r.bottom - r.top;
  }
  const bool isMain = Application && (!Application->MainForm() || Application->MainForm() == this);
  // The main form, or any form while there is none yet, becomes a top-level window with its own
  // taskbar button; all others are owned by the application window.
  if (Application && Application->MainFormOnTaskBar() && isMain) {
    p.wndParent = nullptr;
    p.exStyle |= WS_EX_APPWINDOW;
  } else {
    p.wndParent = Application ? Application->Handle() : nullptr;
  }
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  // The menu and the icons need the window to exist; without an icon of its own, the form uses the
  // application's.
  if (menu_) SetMenu(menu_);
  HICON big = icon_->Handle();
  if (!big && Application) big = Application->Icon().Handle();
  if (big) SetWindowIcons(handle_, big);
}

void TCustomForm::PlaceOnScreen() {
  // Set on every path, so placement runs only on the first show, whatever the position.
  placed_ = true;
  if (position_ != poScreenCenter && position_ != poDesktopCenter && position_ != poMainFormCenter) return;
  RECT area;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
    area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const int x = area.left + std::max(0L, ((area.right - area.left) - width_) / 2);
  // Centred on the work area and kept inside it: an 800-wide form in a 1920-wide area gets x 560,
  // and one wider than the area stays at its left edge.
  const int y = area.top + std::max(0L, ((area.bottom - area.top) - height_) / 2);
  SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::SetVisible(bool v) {
  if (v && !placed_) {
    // The window is created first, so that there is one to place.
    Handle();
    PlaceOnScreen();
  }
  visible_ = v;
  if (HandleAllocated()) {
    if (v) {
      ShowWindow(handle_, SW_SHOWNORMAL);
      SetForegroundWindow(handle_);
    } else {
      ShowWindow(handle_, SW_HIDE);
    }
  }
  // Sent whether or not a window exists yet.
  Perform(CM_VISIBLECHANGED, v);
}

void TCustomForm::Show() { SetVisible(true); }

void TCustomForm::Close() {
  TCloseAction action = caHide;
  CallEvent(OnClose, this, action);
  // The handler may change the action; caNone cancels the close.
  if (action == caNone) return;
  // Closing the main form ends the program whatever action was chosen.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    ShowWindow(Handle(), SW_MINIMIZE);
  } else {
    Release();
  }
}

void TCustomForm::Release() {
  // The form is deleted only once the current message has returned, and only if it is still on the
  // screen list; without an application, nothing happens.
  if (Application) PostMessageW(Application->Handle(), CM_RELEASE, 0, reinterpret_cast<LPARAM>(this));
}

bool TCustomForm::CanResize(int& newWidth, int& newHeight) {
  // While frameTrades_ is positive, every size is allowed without asking OnCanResize.
  if (frameTrades_ > 0) return true;
  bool resize = true;
  // The handler may change the proposed size through the references or refuse it.
  CallEvent(OnCanResize, this, newWidth, newHeight, resize);
  return resize;
}

void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_CLOSE:
      // WM_CLOSE goes through Close instead of the default procedure, which would destroy the
      // window.
      Close();
      return;
    case WM_COMMAND:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_DESTROY:
    case CM_MENUCHANGED:
      if (menu_ && HandleFormMenuMessage(menu_, handle_, m)) return;
      break;
    case WM_SYSCOMMAND:
      // Without a maximise box the window has no maximised state to enter.
      if ((m.WParam & 0xFFF0) == SC_MAXIMIZE && !(FrameStyles(borderStyle_, borderIcons_).style & WS_MAXIMIZEBOX))
        return;
      break;
    default:
      break;
  }
  TWinControl::Dispatch(m);
}

TScreen& Screen() {
  // Created on first use.
  static TScreen screen;
  return screen;
}

// Removes every occurrence of the pointer; a form that is not on the list leaves it unchanged.
void TScreen::RemoveForm(TCustomForm* f) { forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end()); }

TFont& TScreen::MenuFont() {
  if (!menuFont_) {
    menuFont_ = new TFont;
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    // When the system query fails, the font keeps its defaults; either way it is made only once.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
      menuFont_->SetName(FromW(ncm.lfMenuFont.lfFaceName));
      menuFont_->SetHeight(ncm.lfMenuFont.lfHeight);
      menuFont_->SetCharset(ncm.lfMenuFont.lfCharSet);
    }
  }
  return *menuFont_;
}

}  // namespace qv
