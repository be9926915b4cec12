// Paths, a loopback HTTP peer, programs under test and window helpers
// shared by the Windows test programs.
#include "tests/support/WinTestSupport.h"

#include <ws2tcpip.h>

#include <filesystem>

namespace qvtest {

// Converts UTF-8 to UTF-16 in two passes. The first call passes no buffer and gets back the number
// of wide characters needed. The second call fills a string of exactly that size, so no
// terminating null is added. Empty input returns before either call.
std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// Uses the same two-pass sizing in the other direction: first ask for the UTF-8 byte count, then
// convert into a string of that many bytes.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Only forward slashes are turned around, so "/a/b.exe" becomes "Z:\a\b.exe". Backslashes already
// in the input are kept as they are.
std::wstring WinePath(const std::string& unixPath) {
  std::wstring p = L"Z:" + Widen(unixPath);
  for (auto& c : p) {
    if (c == L'/') c = L'\\';
  }
  return p;
}

std::wstring MakeTempDir(const wchar_t* tag, const std::wstring& parent) {
  // One counter serves every call in the process, so two folders made with the same tag still get
  // different names. The process id in the name keeps test processes running side by side apart.
  static std::atomic<int> counter{0};
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // GetTempPathW returns a path that ends in a backslash, so base is used as it is, while parent
  // gets a separator added. For example, tag "x" in process 1200 on the fourth call gives
  // "<temp>qv-x-1200-3".
  std::wstring dir = (parent.empty() ? std::wstring(base) : parent + L"\\") + L"qv-" + tag + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                     std::to_wstring(counter++);
  // A folder of the same name left by an earlier run with a reused process id is removed first, so
  // the folder returned starts empty.
  RemoveTree(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void RemoveTree(const std::wstring& dir) {
  std::error_code ec;
  // Errors are caught in ec and dropped, so a missing folder or a file in use never throws.
  // Anything that could not be deleted stays on disk.
  std::filesystem::remove_all(dir, ec);
}

// --- LoopbackServer ---------------------------------------------------------

std::string LoopbackServer::DefaultReply() {
  // Content-Length 2 matches the body "ok". "Connection: close" fits Serve, which closes each
  // socket after one reply.
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
}

void StartWinsock() {
  // A function-local static runs WSAStartup exactly once, on the first call, even when threads
  // race. Later calls do nothing, and a failed start is not reported.
  static const bool ok = [] {
    WSADATA d;
    return WSAStartup(MAKEWORD(2, 2), &d) == 0;
  }();
  (void)ok;
}

namespace {
SOCKET ListenOnLoopback(uint16_t& port) {
  StartWinsock();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(s, 16);
  int len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return s;
}
}  // namespace

LoopbackServer::LoopbackServer(Mode mode, std::string reply) : mode_(mode), reply_(std::move(reply)) {
  listener_ = ListenOnLoopback(port_);
  // The thread starts only after listener_ and port_ are set, so Serve always sees the listening
  // socket.
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  // stop_ makes Serve's loops end within about one 100 ms select timeout. The join comes before
  // any socket is closed, so the thread never uses a closed listener or changes held_ while it is
  // being walked.
  stop_ = true;
  thread_.join();
  for (SOCKET s : held_) closesocket(s);
  closesocket(listener_);
}

// The listener is opened and closed at once. Its port is then free, so connecting to it is refused
// unless something else takes the port in between.
uint16_t LoopbackServer::ClosedPort() {
  uint16_t port;
  SOCKET s = ListenOnLoopback(port);
  closesocket(s);
  return port;
}

std::vector<std::string> LoopbackServer::Requests() {
  // Serve appends from its own thread, so a copy is taken under the lock.
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LoopbackServer::Serve() {
  while (!stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener_, &readable);
    timeval tv{0, 100000};
    // With one socket in the set, any result other than 1 means a timeout or an error. The loop
    // then checks stop_ again.
    if (select(0, &readable, nullptr, nullptr, &tv) != 1) continue;
    SOCKET c = accept(listener_, nullptr, nullptr);
    if (c == INVALID_SOCKET) continue;
    std::string head;
    char buf[4096];
    // Reading ends at the blank line that closes the head, after 5 s, on stop, or when the peer
    // closes or fails. Whatever arrived is recorded, which may be empty or include part of a body.
    const DWORD deadline = GetTickCount() + 5000;
    while (head.find("\r\n\r\n") == std::string::npos && GetTickCount() < deadline && !stop_) {
      fd_set r;
      FD_ZERO(&r);
      FD_SET(c, &r);
      timeval t{0, 100000};
      if (select(0, &r, nullptr, nullptr, &t) != 1) continue;
      const int n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<size_t>(n));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The request is recorded before the reply is sent, so a client that has its answer already
      // finds its request in Requests().
      requests_.push_back(head);
    }
    if (mode_ == Mode::NeverAnswer) {
      // The connection stays open with no reply, so the client keeps waiting until the destructor
      // closes it.
      held_.push_back(c);
      continue;
    }
    send(c, reply_.data(), static_cast<int>(reply_.size()), 0);
    shutdown(c, SD_SEND);
    closesocket(c);
  }
}

// --- ProgramUnderTest -------------------------------------------------------

std::wstring QuillvaultExe() { return WinePath(QV_EXE_DIR) + L"\\Quillvault.exe"; }
// This macro names the executable itself, while QV_EXE_DIR names a folder that gets the file name
// appended.
std::wstring GalleryExe() { return WinePath(QV_GALLERY_EXE); }

// Each copy of the program runs from its own fresh folder, so files it writes beside itself go
// away with that folder. With no backslash in exe, npos + 1 wraps to 0 and the whole string
// becomes the name.
ProgramUnderTest::ProgramUnderTest(const wchar_t* tag, const std::wstring& exe, const std::wstring& parent)
    : dir_(MakeTempDir(tag, parent)), exeName_(exe.substr(exe.find_last_of(L'\\') + 1)) {
  if (!CopyFileW(exe.c_str(), (dir_ + L"\\" + exeName_).c_str(), FALSE)) {
    throw std::runtime_error("cannot copy " + Narrow(exe));
  }
}

ProgramUnderTest::ProgramUnderTest(const ProgramUnderTest& beside, const std::wstring& exeName)
    : dir_(beside.dir_), ownsDir_(false), exeName_(exeName) {
  // Copies beside's already-copied executable under the new name. FALSE lets the copy overwrite a
  // file of that name.
  if (!CopyFileW((dir_ + L"\\" + beside.exeName_).c_str(), (dir_ + L"\\" + exeName_).c_str(), FALSE)) {
    throw std::runtime_error("cannot copy " + Narrow(beside.exeName_));
  }
}

ProgramUnderTest::~ProgramUnderTest() {
  // hProcess is null when Start never succeeded, and then nothing is closed. A program still
  // running is ended with exit code 99 and waited on for up to 5 s before its folder is removed.
  if (pi_.hProcess) {
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(pi_.hProcess, 99);
      WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
  if (ownsDir_) RemoveTree(dir_);
}

bool ProgramUnderTest::SkipStartupVisit() {
  // CREATE_NEW fails if the file already exists, so a second call returns false. It also returns
  // false when the folder cannot be written.
  HANDLE f = CreateFileW((dir_ + L"\\idhttp.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  CloseHandle(f);
  return true;
}

void ProgramUnderTest::Start(const std::vector<std::wstring>& args) {
  std::map<std::wstring, std::wstring> env;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
    std::wstring kv(p);
    // The search for '=' starts at index 1 because the entries that hold per-drive current
    // directories begin with '='. Entries with no later '=' are dropped.
    const size_t eq = kv.find(L'=', 1);
    if (eq != std::wstring::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  FreeEnvironmentStringsW(block);
  // Values set through SetEnv replace inherited variables of the same name or are added as new
  // ones.
  for (const auto& [k, v] : env_) env[k] = v;
  std::wstring envBlock;
  // Each entry ends with a null, and one more null ends the block, as CREATE_UNICODE_ENVIRONMENT
  // requires.
  for (const auto& [k, v] : env) envBlock += k + L"=" + v + L'\0';
  envBlock += L'\0';
  std::wstring cmd = L"\"" + dir_ + L"\\" + exeName_ + L"\"";
  for (const std::wstring& a : args) cmd += L" \"" + a + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // The working folder is the copy's folder, and no handles are inherited.
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, envBlock.data(),
                      dir_.c_str(), &si, &pi_)) {
    throw std::runtime_error("cannot start the program");
  }
}

namespace {
// Carries the process id and the results through the LPARAM of EnumWindows.
struct WindowsOfProcess {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectVisibleWindow(HWND w, LPARAM l) {
  auto* c = reinterpret_cast<WindowsOfProcess*>(l);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid == c->pid && IsWindowVisible(w)) c->found.push_back(w);
  // Always returning TRUE makes the enumeration visit every top-level window.
  return TRUE;
}
}  // namespace

std::vector<HWND> ProgramUnderTest::VisibleTopWindows() {
  // EnumWindows visits only top-level windows, so child windows never appear here.
  WindowsOfProcess ctx{pi_.dwProcessId, {}};
  EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

// Polls about every 50 ms through WaitUntil. When several visible windows share the class, the
// last one in enumeration order wins. Null is returned on timeout.
HWND ProgramUnderTest::WaitForWindow(const wchar_t* className, int timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : VisibleTopWindows()) {
          if (ClassOf(w) == className) found = w;
        }
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

bool ProgramUnderTest::WaitForExit(int timeoutMs) {
  // WAIT_TIMEOUT or a failed wait both give false.
  return WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

DWORD ProgramUnderTest::ExitCode() {
  DWORD code = 0;
  // While the process still runs, the code read is STILL_ACTIVE. If the call fails, 0 is returned.
  GetExitCodeProcess(pi_.hProcess, &code);
  return code;
}

// --- window helpers ---------------------------------------------------------

namespace {

std::wstring ReadWindowTextOnce(HWND wnd) {
  DWORD_PTR len = 0;
  // SMTO_ABORTIFHUNG with a 5 s limit keeps a hung window from blocking the test. If this message
  // gets no answer, len stays 0 and the text comes back empty.
  SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &len);
  std::wstring text(len + 1, L'\0');
  DWORD_PTR got = 0;
  // len + 1 leaves room for the null that WM_GETTEXT writes. got counts only the characters
  // copied, and the resize drops the rest.
  SendMessageTimeoutW(wnd, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &got);
  text.resize(got);
  return text;
}

}  // namespace

// The length and the text are two messages: a window retitling itself in
// between gives the next title cut to the last one's length. Two reads
// that agree are one title.
std::wstring WindowText(HWND wnd) {
  // At most eleven reads are made. The first read that equals the previous one is returned, or the
  // last read if the title never settles.
  std::wstring text = ReadWindowTextOnce(wnd);
  for (int i = 0; i < 10; ++i) {
    std::wstring again = ReadWindowTextOnce(wnd);
    if (again == text) break;
    text = std::move(again);
  }
  return text;
}

std::wstring ClassOf(HWND wnd) {
  wchar_t buf[256];
  const int n = GetClassNameW(wnd, buf, 256);
  // GetClassNameW returns 0 for a dead handle, which gives an empty string. Longer class names are
  // cut to 255 characters.
  return std::wstring(buf, static_cast<size_t>(n > 0 ? n : 0));
}

HWND FindChild(HWND parent, const wchar_t* className, int index) {
  HWND w = nullptr;
  for (int i = 0; i <= index; ++i) {
    // Each call resumes after w among parent's direct children, so index 0 finds the first match
    // and index 2 the third.
    w = FindWindowExW(parent, w, className, nullptr);
    if (!w) return nullptr;
  }
  return w;
}

namespace {
struct ChildWithText {
  const wchar_t* className;
  const std::wstring* text;
  HWND found;
};

BOOL CALLBACK MatchChild(HWND w, LPARAM l) {
  auto* c = reinterpret_cast<ChildWithText*>(l);
  // The class is compared without regard to case and the text exactly. Returning FALSE stops
  // EnumChildWindows at the first match among all descendants.
  if (_wcsicmp(ClassOf(w).c_str(), c->className) != 0 || WindowText(w) != *c->text) return TRUE;
  c->found = w;
  return FALSE;
}
}  // namespace

HWND FindChildWithText(HWND parent, const wchar_t* className, const std::wstring& text) {
  ChildWithText ctx{className, &text, nullptr};
  EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&ctx));
  return ctx.found;
}

SIZE ClientSize(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  // A client rectangle always starts at 0,0, so right and bottom are the width and height.
  return SIZE{r.right - r.left, r.bottom - r.top};
}

LRESULT QuerySkinned(HWND wnd) {
  constexpr UINT kQuerySkinned = 0x3523;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(wnd, kQuerySkinned, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return static_cast<LRESULT>(answer);
}

std::vector<uint32_t> ScreenPixels(const RECT& r) {
  // For example, {10,20,40,30} gives w = 30 and h = 10, which is 300 pixels, with row 0 at screen
  // y = 20.
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into any DC, so the old object goes back
  // into mem first.
  SelectObject(mem, old);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // rows from the top
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  GetDIBits(mem, bmp, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
  // The deadline may wrap around. The signed difference below stays correct when GetTickCount
  // rolls over.
  const DWORD end = GetTickCount() + static_cast<DWORD>(timeoutMs);
  for (;;) {
    // The predicate runs before the time check, so it is tried at least once, even with a timeout
    // of 0.
    if (pred()) return true;
    if (static_cast<LONG>(GetTickCount() - end) >= 0) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // Messages are dispatched without translation so windows of this thread keep answering while
    // the test waits.
    Sleep(50);
  }
}

}  // namespace qvtest
