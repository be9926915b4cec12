/*
 * Registers a system-colour source and the colour and character-set names that form resources may
 * use, then wraps GDI fonts, a device-context canvas and icons. TFont keeps its properties as
 * plain values and builds its font handle only when Handle() is asked for. Any setter that really
 * changes a value calls Changed, which empties the cached handle, tells OnChange listeners, and
 * only then lets the old handle go. TCanvas listens to its own font this way, so it can take the
 * font out of the DC first, and it reselects the font before each text call. TIcon owns one icon
 * handle.
 */
#include "platform/win/Graphics.h"

#include <utility>

#include "platform/core/CallEvent.h"
#include "platform/win/WinString.h"

namespace qv {

namespace {
// System colours come from the running desktop.
const bool kSysColorsInstalled = (SetSysColorSource([](int index) { return static_cast<uint32_t>(GetSysColor(index)); }), true);

// The names a form resource may use for colours and character sets.
const bool kIdentsRegistered = [] {
  // Name and value pairs; the lambda runs once during static initialisation, and the bool it
  // returns only anchors that run.
  const struct {
    const char16_t* name;
    int64_t value;
  } idents[] = {{u"clBtnFace", clBtnFace},     {u"clWindow", clWindow},       {u"clWindowText", clWindowText},
                {u"clBtnText", clBtnText},     {u"clHighlight", clHighlight}, {u"clHotLight", clHotLight},
                {u"clBlack", clBlack},         {u"clWhite", clWhite},         {u"clNone", clNone},
                {u"clDefault", clDefault},     {u"DEFAULT_CHARSET", DEFAULT_CHARSET},
                {u"ANSI_CHARSET", ANSI_CHARSET}, {u"GB2312_CHARSET", GB2312_CHARSET}};
  // Each name is registered with its integer value, so a resource can write a colour or character
  // set by name.
  for (const auto& i : idents) RegisterIntegerIdent(i.name, i.value);
  return true;
}();
}  // namespace

// The names follow the order of the TFontStyle enumerators, so entry n names the bit 1u << n of a
// TFontStyles set.
const TEnumInfo kFontStyleInfo{{u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"}};

const TClassInfo& TFont::StaticClass() {
  // A function-local static, so the class information is built once, on the first call. Each
  // property reads through a getter and writes through a setter, so loading a form also goes
  // through Changed.
  static const TClassInfo& info = TClassBuilder<TFont>(u"TFont", TPersistent::StaticClass())
                                      .Int(u"Charset", &TFont::Charset, &TFont::SetCharset)
                                      .Int(u"Color", &TFont::Color, &TFont::SetColor)
                                      .Int(u"Height", &TFont::Height, &TFont::SetHeight)
                                      .Str(u"Name", &TFont::Name, &TFont::SetName)
                                      .SetOf(u"Style", &TFont::Style, &TFont::SetStyle, kFontStyleInfo)
                                      .Done();
  return info;
}

TFont::TFont() = default;

TFont::~TFont() = default;

void TFont::Assign(const TPersistent& source) {
  // Fields are copied directly rather than through the setters, so Changed fires once for the
  // whole copy. Any other kind of source is left to the base class.
  if (const auto* f = dynamic_cast<const TFont*>(&source)) {
    name_ = f->name_;
    height_ = f->height_;
    color_ = f->color_;
    charset_ = f->charset_;
    style_ = f->style_;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

HFONT TFont::Handle() {
  // The handle is empty after construction and after each Changed, so it is always rebuilt from
  // the current values. If CreateFontIndirectW fails, it stays empty and the next call tries
  // again.
  if (!handle_) {
    LOGFONTW lf{};
    lf.lfHeight = height_;
    lf.lfWeight = (style_ & (1u << fsBold)) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style_ & (1u << fsItalic)) != 0;
    lf.lfUnderline = (style_ & (1u << fsUnderline)) != 0;
    lf.lfStrikeOut = (style_ & (1u << fsStrikeOut)) != 0;
    lf.lfCharSet = static_cast<BYTE>(charset_);
    lf.lfQuality = DEFAULT_QUALITY;
    // The face name is cut to LF_FACESIZE - 1 characters plus the terminator.
    lstrcpynW(lf.lfFaceName, W(name_), LF_FACESIZE);
    handle_.Reset(CreateFontIndirectW(&lf));
  }
  return handle_;
}

void TFont::Changed() {
  // Those who hold the old handle hear of the change before it goes: a font
  // deleted while still selected into a DC is not deleted at all.
  const OwnedFont old = std::move(handle_);
  CallEvent(OnChange, this);
}

void TFont::SetName(const String& v) {
  // The comma runs Changed only when the value differs, so setting the same value keeps the cached
  // handle.
  if (v != name_) name_ = v, Changed();
}
void TFont::SetHeight(int v) {
  if (v != height_) height_ = v, Changed();
}
void TFont::SetColor(TColor v) {
  if (v != color_) color_ = v, Changed();
}
void TFont::SetCharset(int v) {
  if (v != charset_) charset_ = v, Changed();
}
void TFont::SetStyle(TFontStyles v) {
  if (v != style_) style_ = v, Changed();
}

void TFont::AssignLogFont(const LOGFONTW& lf) {
  // Each field goes through its setter, so every field that differs raises its own Changed. The
  // colour is left as it was.
  SetName(FromW(lf.lfFaceName));
  SetHeight(lf.lfHeight);
  SetCharset(lf.lfCharSet);
  // A weight counts as bold only from FW_BOLD up, so FW_SEMIBOLD (600) reads as normal.
  SetStyle((lf.lfWeight >= FW_BOLD ? 1u << fsBold : 0u) | (lf.lfItalic ? 1u << fsItalic : 0u) |
           (lf.lfUnderline ? 1u << fsUnderline : 0u) | (lf.lfStrikeOut ? 1u << fsStrikeOut : 0u));
}

bool TFont::AssignHandle(HFONT handle) {
  LOGFONTW lf{};
  // GetObjectW returns 0 for a handle that is not a live font, and then nothing is assigned.
  if (!handle || !GetObjectW(handle, sizeof lf, &lf)) return false;
  AssignLogFont(lf);
  return true;
}

FontRef WindowFont(HWND wnd) { return reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0)); }

std::unique_ptr<TFont> SystemCaptionFont() {
  auto font = std::make_unique<TFont>();
  NONCLIENTMETRICSW m{};
  // The structure's size on this platform, not a constant from one layout.
  m.cbSize = sizeof m;
  // If the call fails, the font keeps the class defaults.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) font->AssignLogFont(m.lfCaptionFont);
  return font;
}

namespace {
int ScreenPixelsPerInch() {
  const int ppi = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
  // Falls back to 96 when the device reports nothing usable.
  return ppi > 0 ? ppi : 96;
}
}  // namespace

// MulDiv rounds to the nearest integer. At 96 ppi a height of -11 gives -MulDiv(-11, 72, 96) = 8
// points, and SetSize(8) gives -MulDiv(8, 96, 72) = -11 again.
int TFont::Size() const { return -MulDiv(height_, 72, ScreenPixelsPerInch()); }
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, ScreenPixelsPerInch(), 72)); }

TCanvas::TCanvas() {
  // The canvas resets its selection on the same DC. The DC then gets its font back before the
  // font's old handle is destroyed.
  font_.OnChange = [this](TObject*) { SetHandle(dc_); };
}

TCanvas::~TCanvas() { SetHandle(nullptr); }

void TCanvas::SetHandle(HDC dc) {
  // Any selection is released while dc_ still names the DC it was made on. The canvas never owns
  // the DC.
  fontSelected_.reset();
  dc_ = dc;
}

void TCanvas::SelectFont() {
  // The font the DC came with is put back when the canvas lets go of it.
  fontSelected_.reset();
  // The font is reselected on every call because its handle may have been rebuilt since the last
  // one. The text colour follows the font's colour.
  fontSelected_.emplace(dc_, font_.Handle());
  SetTextColor(dc_, ColorToRGB(font_.Color()));
}

void TCanvas::FillRect(const RECT& r) {
  ::FillRect(dc_, &r, OwnedBrush(CreateSolidBrush(ColorToRGB(brushColor_))));
}

// A transparent background draws only the glyphs. The char16_t data is passed as wchar_t, which is
// 16 bits on Windows.
void TCanvas::TextOut(int x, int y, StringView text) {
  SelectFont();
  SetBkMode(dc_, TRANSPARENT);
  ::TextOutW(dc_, x, y, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()));
}

SIZE HdcTextExtent(HDC dc, StringView text) {
  SIZE sz{};
  // On failure the size stays 0 by 0.
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &sz);
  return sz;
}

SIZE ScreenTextExtent(HFONT font, StringView text) {
  WindowDC screen(nullptr);
  // Locals are destroyed in reverse order, so the font is deselected before the screen DC is
  // released.
  SelectGuard selected(screen, font);
  return HdcTextExtent(screen, text);
}

SIZE TCanvas::TextExtent(StringView text) {
  SelectFont();
  return HdcTextExtent(dc_, text);
}

int TCanvas::DrawText(StringView text, RECT& r, UINT format) {
  SelectFont();
  SetBkMode(dc_, TRANSPARENT);
  // Returns what DrawTextW returns; with some format flags DrawTextW also changes r.
  return ::DrawTextW(dc_, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &r, format);
}

const TClassInfo& TIcon::StaticClass() {
  static const TClassInfo& info = TClassBuilder<TIcon>(u"TIcon", TPersistent::StaticClass()).Done();
  return info;
}

TIcon::~TIcon() { SetHandle(nullptr); }

void TIcon::SetHandle(HICON icon) {
  // Setting the handle the icon already holds does not destroy it. A different handle, or null,
  // destroys the old one.
  if (handle_ && handle_ != icon) DestroyIcon(handle_);
  handle_ = icon;
}

void SetWindowIcons(HWND wnd, HICON icon) {
  // The small one first: a large icon arriving alone has a small one scaled
  // down from it, which the next message then throws away.
  SendMessageW(wnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SendMessageW(wnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

OwnedIcon SizedIconCopy(HICON icon, int w, int h) {
  // LR_COPYFROMRESOURCE takes the image in the icon's resource that comes closest to w by h.
  OwnedIcon copy(static_cast<HICON>(CopyImage(icon, IMAGE_ICON, w, h, LR_COPYFROMRESOURCE)));
  // An icon made in memory has no resource to copy from.
  if (!copy) copy.Reset(static_cast<HICON>(CopyImage(icon, IMAGE_ICON, w, h, 0)));
  return copy;
}

bool TIcon::LoadFromResourceName(const String& name, int size) {
  // A size of 0 asks for the system's default icon size. If loading fails, the icon held now is
  // kept.
  HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), W(name), IMAGE_ICON, size, size, size ? 0 : LR_DEFAULTSIZE));
  if (!icon) return false;
  SetHandle(icon);
  return true;
}

}  // namespace qv
