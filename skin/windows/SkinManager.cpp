/*
 * Decides which windows and popup-menu windows carry skins, and keeps those skins. CBT hook
 * procedures on the user-interface thread and on further threads report windows that are created,
 * destroyed or activated to the single TSkinManage, which attaches a TWinSkinForm through AddForm
 * or a TWinSkinPopMenu through AddPopMenu. Hooks on other threads also change the lists Flist,
 * Mlist, Dlist and Threadlist, so the recursive mutex lists_ guards them, and walks that call into
 * skins work on copies and re-check Listed. Skin-wide changes are requested through SetAction and
 * carried out later by TimerAction, which then notifies the component in UpdateData. The skins of
 * destroyed windows are marked Dead and freed afterwards by PurgeForms or DeleteForm3.
 */
#include "skin/windows/SkinManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Format.h"
#include "platform/win/ExceptionBarrier.h"
#include "platform/win/Forms.h"
#include "platform/win/Messages.h"
#include "platform/win/Timer.h"
#include "platform/win/StartupTrace.h"
#include "platform/win/WinString.h"
#include "skin/data/SkinDraw.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WinSkinApi.h"
#include "skin/data/WinSkinData.h"
#include "skin/windows/WinSkinForm.h"
#include "skin/windows/WinSkinMenu.h"

namespace qv {

// Set by SkinManagerNeeded; the destructor clears it only when it points at the manager being
// destroyed.
TSkinManage* SkinManager = nullptr;
// Handle of the user-interface thread's CBT hook. InstallHook sets it once, the destructor removes
// it, and both hook procedures pass it to CallNextHookEx.
HHOOK SkinHook = nullptr;
// While set, CBTHookProc passes every event on untouched. The destructor sets it; the module start
// and each new manager clear it.
bool SkinDestroyed = false;
DWORD SkinWinVersion = 0;

namespace {

// The manager's own walks also meet the skins of destroyed windows that
// wait for the purge: those of a component going still point at it.
constexpr bool kWithDead = true;

// The manager's module. Its start reads the platform once and adds the
// window-property atom of the class library's controls; its end, which runs
// after the skinned-window module's, frees the manager: every window is
// unskinned and every hook removed.
struct ManagerModule {
  // The window-message name built at module start from the instance handle and the thread id.
  String controlName;
  ManagerModule() {
    ApplySkinPlatform(SystemSkinPlatform());
    // Each value is printed as at least eight hex digits; instance 0x400000 and thread 0x1A4 give
    // ControlOfs00400000000001A4.
    controlName = Format(u"ControlOfs%.8X%.8X",
                         {static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(SkinInstance)),
                          static_cast<unsigned>(GetCurrentThreadId())});
    // The message number returned is not kept here.
    RegisterWindowMessageW(W(controlName));
    ControlAtom();
    SkinDestroyed = false;
  }
  ~ManagerModule() {
    delete SkinManager;
    SkinManager = nullptr;
    controlName.clear();
  }
};

// A function-local static is built on the first call, and C++ makes that start thread-safe.
// Statics are destroyed in reverse order of completed construction, so a module that calls this
// during its own start ends before this module ends.
ManagerModule& Module() {
  static ManagerModule module;
  return module;
}

// Starts the module during this translation unit's dynamic initialisation, even if nothing else
// calls Module first.
struct ModuleStart {
  ModuleStart() { Module(); }
} moduleStart;

LRESULT CALLBACK CBTHookProc(int code, WPARAM wparam, LPARAM lparam) {
  // Negative codes must reach the next hook unprocessed. Without a manager, or after it is
  // destroyed, every event is passed on.
  if (SkinDestroyed || !SkinManager || code < 0) return CallNextHookEx(SkinHook, code, wparam, lparam);
  // A hook must not let an exception (from an application event such as
  // OnFormSkin) unwind into the system.
  ReportingBarrier([&] {
    TSkinManage& m = *SkinManager;
    const auto w = reinterpret_cast<HWND>(wparam);
    switch (code) {
      case HCBT_CREATEWND: {
        // At HCBT_CREATEWND the window already has a handle but has not yet received WM_CREATE, so
        // the style comes from the creation parameters.
        const CREATESTRUCTW& cs = *reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
        const String name = GetWndClassName(w);
        // A size-grip scroll bar whose parent is already skinned becomes a control of that
        // parent's skin.
        if (name == u"ScrollBar" && (cs.style & SBS_SIZEGRIP)) {
          if (TWinSkinForm* sf = m.FindForm(cs.hwndParent)) sf->AddControlh(w);
        }
        // #32768 is the system class of menu windows. Only top-level ones get popup-menu skins.
        if (!(cs.style & WS_CHILD) && name == u"#32768") m.AddPopMenu(w);
        // MDI children are offered for skinning as soon as they are created; AddForm exempts them
        // from its zero-size test.
        if (cs.dwExStyle & WS_EX_MDICHILD) m.AddForm(w);
        break;
      }
      case HCBT_DESTROYWND:
        m.DeletePopMenu(w);
        break;
      case HCBT_ACTIVATE:
        // The first activation ends the Idle state, so later SetAction calls start the timer.
        if (m.state == TManagerState::Idle) m.state = TManagerState::Running;
        // Every activated window is offered; AddForm turns away those that fail its tests.
        m.AddForm(w);
        break;
      default:
        break;
    }
  });
  return CallNextHookEx(SkinHook, code, wparam, lparam);
}

LRESULT CALLBACK ThreadCBTHookProc(int code, WPARAM wparam, LPARAM lparam) {
  // Unlike CBTHookProc, this procedure does not check SkinDestroyed. On destruction it also frees
  // the window's form skin.
  if (code < 0 || !SkinManager) return CallNextHookEx(SkinHook, code, wparam, lparam);
  bool refuse = false;
  ReportingBarrier([&] {
    TSkinManage& m = *SkinManager;
    const auto w = reinterpret_cast<HWND>(wparam);
    switch (code) {
      case HCBT_CREATEWND: {
        const CREATESTRUCTW& cs = *reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
        const String name = GetWndClassName(w);
        // Scroll bars of skinned windows are not made on these threads.
        if (name == u"ScrollBar" && m.FindForm(cs.hwndParent)) refuse = true;
        else if (name == u"#32768") m.AddPopMenu(w);
        break;
      }
      case HCBT_DESTROYWND:
        m.DeletePopMenu(w);
        m.DeleteForm(w);
        break;
      case HCBT_ACTIVATE:
        if (m.state == TManagerState::Idle) m.state = TManagerState::Running;
        m.AddForm(w);
        break;
      default:
        break;
    }
  });
  // A nonzero return from HCBT_CREATEWND makes the system fail the window's creation; any nonzero
  // value has that effect.
  if (refuse) return 10;
  return CallNextHookEx(SkinHook, code, wparam, lparam);
}

// The form object of w: a form of the screen, else any control the class
// library made the window for.
TWinControl* GetFormOfWindow(HWND w) {
  // Screen forms are checked first, and only those whose handle exists; a form without a handle
  // never matches.
  TScreen& screen = Screen();
  for (int i = 0; i < screen.FormCount(); ++i) {
    TCustomForm* f = screen.Forms(i);
    if (f->HandleAllocated() && f->Handle() == w) return f;
  }
  return FindControlOfWindow(w);
}

// A child window that is neither an MDI child nor a window of an MDI client.
bool IsPlainChild(HWND w) {
  // Windows without WS_CHILD are not plain children.
  const auto style = GetWindowLongPtrW(w, GWL_STYLE);
  const auto exstyle = GetWindowLongPtrW(w, GWL_EXSTYLE);
  if (!(style & WS_CHILD) || (exstyle & WS_EX_MDICHILD)) return false;
  // The parent's class is compared without regard to case.
  return LowerCase(GetWndClassName(GetParent(w))) != u"mdiclient";
}

}  // namespace

void SkinManagerModuleNeeded() { Module(); }

// Created with mode 0 on first need. SkinManager stays null until this is called.
TSkinManage& SkinManagerNeeded() {
  if (!SkinManager) SkinManager = new TSkinManage(0);
  return *SkinManager;
}

// ---------------------------------------------------------------------------
// Creation and destruction

TSkinManage::TSkinManage(int amode) : mode(amode) {
  // The module must be running before a manager exists, because the module's end frees the
  // manager.
  SkinManagerModuleNeeded();
  // A new manager serves the hooks again.
  SkinDestroyed = false;
  // The timer stays off until SetAction enables it. TimerAction turns it off again on each firing,
  // so every request runs once.
  Timer = std::make_unique<TTimer>(nullptr);
  Timer->SetEnabled(false);
  Timer->SetInterval(100);
  Timer->OnTimer = [this](TObject*) { TimerAction(); };
}

TSkinManage::~TSkinManage() {
  // Destroying is set first. PurgeForms, DeleteForm, DeleteForm3, ApplySkin and RemoveSkinData
  // then return early while the skins below are freed.
  state = TManagerState::Destroying;
  active = false;
  // With the timer gone, no deferred action can run during teardown.
  Timer.reset();
  UnInstallAllThreads();
  if (!Flist.empty()) UnskinAll();
  FreePopMenus();
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    // The components are not owned, so they are only forgotten here.
    Dlist.clear();
  }
  if (SkinHook) {
    UnhookWindowsHookEx(SkinHook);
    SkinHook = nullptr;
  }
  SkinDestroyed = true;
  if (SkinManager == this) SkinManager = nullptr;
}

void TSkinManage::UnskinAll() {
  active = false;
  std::vector<TWinSkinForm*> forms;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    // Swapping the list out under the lock leaves Flist empty. A skin's own removal from the list
    // then finds nothing, and no later walk meets a skin that is being freed.
    forms.swap(Flist);
  }
  // Counts down from size-1 to 0, newest skin first; an empty list does nothing.
  for (size_t i = forms.size(); i-- > 0;) {
    TWinSkinForm* sf = forms[i];
    sf->UnSubclass3();
    TWinSkinForm::Free(sf);
  }
}

void TSkinManage::FreePopMenus() {
  std::vector<TWinSkinPopMenu*> menus;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    // Mlist is emptied before any popup skin is deleted, so the deletions never walk a list that
    // is changing.
    menus.swap(Mlist);
  }
  for (TWinSkinPopMenu* p : menus) delete p;  // each lets go of its window
}

// ---------------------------------------------------------------------------
// Hooks

void TSkinManage::InstallHook() {
  // The version is stored on every call, even when the hook already exists.
  SkinWinVersion = CurrentSkinPlatform().Version;
  if (SkinHook) return;
  // The hook is local to the calling thread, so no module handle is needed. It is installed only
  // once.
  SkinHook = SetWindowsHookExW(WH_CBT, CBTHookProc, nullptr, GetCurrentThreadId());
}

void TSkinManage::InstallThread(DWORD aThreadID) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  // A thread already in the list keeps its single hook.
  for (const TSkinThread& t : Threadlist)
    if (t.ThreadID == aThreadID) return;
  TSkinThread t;
  t.ThreadID = aThreadID;
  // If SetWindowsHookExW fails, the entry is still listed with a null hook, which both uninstall
  // paths skip.
  t.hook = SetWindowsHookExW(WH_CBT, ThreadCBTHookProc, nullptr, aThreadID);
  Threadlist.push_back(t);
}

void TSkinManage::UnInstallThread(DWORD aThreadID) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  auto it = std::find_if(Threadlist.begin(), Threadlist.end(),
                         [&](const TSkinThread& t) { return t.ThreadID == aThreadID; });
  // An unknown thread id does nothing.
  if (it == Threadlist.end()) return;
  if (it->hook) UnhookWindowsHookEx(it->hook);
  Threadlist.erase(it);
}

void TSkinManage::UnInstallAllThreads() {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  for (const TSkinThread& t : Threadlist)
    if (t.hook) UnhookWindowsHookEx(t.hook);
  Threadlist.clear();
}

// ---------------------------------------------------------------------------
// Skin components

void TSkinManage::AddSkinData(TSkinData* adata) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  // Duplicates are not checked, so a component added twice is listed twice.
  Dlist.push_back(adata);
  // Only the first sfMainform component becomes MainData. Once it is removed, MainData stays null
  // until another one is added.
  if (!MainData && adata->SkinFormtype() == sfMainform) MainData = adata;
}

void TSkinManage::RemoveSkinData(TSkinData* adata) {
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    Dlist.erase(std::remove(Dlist.begin(), Dlist.end(), adata), Dlist.end());
  }
  if (MainData == adata) MainData = nullptr;
  if (UpdateData == adata) UpdateData = nullptr;
  if (actionData_ == adata) actionData_ = nullptr;
  // During destruction the destructor frees the windows, so only the references above are cleared.
  if (state == TManagerState::Destroying) return;
  // Nothing may go on drawing with a component that is gone.
  for (TWinSkinForm* sf : FormsOf(nullptr, kWithDead)) {
    if (!Listed(sf) || sf->fsd != adata) continue;
    if (sf->FForm && sf->FForm->Destroying()) sf->Skinstate = TSkinFormState::Unskinning;
    if (sf->Subclassed()) sf->UnSubclass();
    FreeForm(sf);
  }
  // Matching popup skins are collected first, so their deletion does not change Mlist while it is
  // being walked.
  std::vector<TWinSkinPopMenu*> menus;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    for (TWinSkinPopMenu* p : Mlist)
      if (p->fsd == adata) menus.push_back(p);
  }
  for (TWinSkinPopMenu* p : menus) delete p;
}

// The last match of the first rule that matches: the sfOnlyThisForm data of
// the form that owns w; for a message box or dialog an sfDialog data; an
// sfMainform data; else the first registered one.
TSkinData* TSkinManage::FindSkinData(HWND w) {
  // Example: Dlist is [A main, B dialog, C main] and no sfOnlyThisForm owner matches. A #32770
  // window then gets B, another window gets C (the last sfMainform), and with no typed component
  // at all the front entry is used.
  std::lock_guard<std::recursive_mutex> lock(lists_);
  TSkinData* found = nullptr;
  for (TSkinData* d : Dlist) {
    if (d->SkinFormtype() != sfOnlyThisForm) continue;
    auto* owner = As<TWinControl>(d->Owner());
    if (owner && owner->HandleAllocated() && owner->Handle() == w) found = d;
  }
  if (found) return found;
  const String name = LowerCase(GetWndClassName(w));
  // tmessageform is the lowercased class checked here; #32770 is the system dialog class.
  if (name == u"tmessageform" || name == u"#32770") {
    for (TSkinData* d : Dlist)
      if (d->SkinFormtype() == sfDialog) found = d;
    if (found) return found;
  }
  for (TSkinData* d : Dlist)
    if (d->SkinFormtype() == sfMainform) found = d;
  if (found) return found;
  return Dlist.empty() ? nullptr : Dlist.front();
}

// ---------------------------------------------------------------------------
// Skinned windows

bool TSkinManage::AddForm(HWND w) {
  // Windows are refused while skinning is off. The tests below run from cheapest to those that
  // call application events (CanSkinWindow).
  if (!active) return false;
  PurgeForms();
  if (!w || !IsWindow(w)) return false;
  // A reply of 1 means the window already reports itself as skinned.
  if (SendMessageW(w, SM_QUERYSKINNED, 0, 0) == 1) return false;
  if (FindForm(w)) return false;
  TWinControl* form = GetFormOfWindow(w);
  // Plain child windows are accepted only while skinchildform is set, which TimerAction does
  // during its SkinAll passes.
  if (!skinchildform && IsPlainChild(w)) return false;
  const String name = GetWndClassName(w);
  // A window without a form object must belong to this module's instance or be a system dialog.
  if (!form && reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(w, GWLP_HINSTANCE)) != SkinInstance && name != u"#32770")
    return false;
  if (!(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD)) {
    RECT r{};
    GetWindowRect(w, &r);
    // The product is taken in 64 bits so large rectangles cannot overflow; a window 0 pixels wide
    // gives 0 and is refused.
    if (static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top) == 0) return false;
  }
  if (form && form->Tag() == kTagNoSkin) return false;
  // Pos is a substring test, so any class name containing these names is refused.
  if (Pos(u"TcxPopupEditPopupWindow", name) || Pos(u"TTERenderWindow", name) || name == u"TApplication") return false;
  if (!CanSkinWindow(w, name)) return false;
  TSkinData* data = FindSkinData(w);
  if (!data || data->Empty) return false;

  // Owned here until listed: an event of the set-up may raise.
  std::unique_ptr<TWinSkinForm> sf(new TWinSkinForm(form));
  sf->Hwnd = w;
  sf->mode = mode;
  sf->formclass = name;
  // A form object gets the form set-up; a raw window gets the dialog set-up.
  if (form) sf->InitTform(data, form);
  else sf->InitDlg(data);
  // The window went away under the set-up's events.
  if (!sf->Subclassed()) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    // Ownership passes to Flist only after the set-up succeeded. An early return before this point
    // deletes the skin.
    Flist.push_back(sf.release());
  }
  StartupMark("window set up for skinning");
  // Posted rather than sent, so the window handles it later from its message queue.
  PostMessageW(w, SM_INITSKIN, 0, 1000);
  return true;
}

bool TSkinManage::CanSkinWindow(HWND w, const String& className) {
  // Starts true so that, when no handler changes it, the window is skinned.
  bool skin = true;
  // Without a main component every window passes, and the application is not asked.
  if (!MainData) return true;
  const String lower = LowerCase(className);
  if (!InSet(MainData->Options(), xoPreview) && Pos(u"preview", lower)) return false;
  // Dialogs with DS_SETFOREGROUND are never skinned.
  if (className == u"#32770" && (GetWindowLongPtrW(w, GWL_STYLE) & DS_SETFOREGROUND)) return false;
  if (lower == u"tpopupdbtreeview") return false;
  // The application's handler has the last word and may clear skin.
  MainData->DoFormSkin(w, className, skin);
  return skin;
}

TWinSkinForm* TSkinManage::FindForm(HWND w) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  for (TWinSkinForm* sf : Flist)
    if (sf->Hwnd == w && sf->Skinstate != TSkinFormState::Dead) return sf;
  return nullptr;
}

std::vector<TWinSkinForm*> TSkinManage::FormsOf(HWND w, bool withDead) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  std::vector<TWinSkinForm*> found;
  for (TWinSkinForm* sf : Flist)
    if ((!w || sf->Hwnd == w) && (withDead || sf->Skinstate != TSkinFormState::Dead)) found.push_back(sf);
  return found;
}

bool TSkinManage::Listed(TWinSkinForm* sf) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  return std::find(Flist.begin(), Flist.end(), sf) != Flist.end();
}

// DeleteForm2 runs first, so a skin already off the list can also be passed.
void TSkinManage::FreeForm(TWinSkinForm* sf) {
  DeleteForm2(sf);
  TWinSkinForm::Free(sf);
}

void TSkinManage::PurgeForms() {
  // Nothing is freed while the manager is being destroyed.
  if (state == TManagerState::Destroying) return;
  std::vector<TWinSkinForm*> dead;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    // Walking backwards means each erase only shifts entries that have already been visited.
    for (size_t i = Flist.size(); i-- > 0;) {
      // Only skins of this manager's mode are freed; DeleteForm3 frees dead skins of every mode.
      if (Flist[i]->Skinstate == TSkinFormState::Dead && Flist[i]->mode == mode) {
        dead.push_back(Flist[i]);
        Flist.erase(Flist.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  // The skins are freed outside the lock, after they have already left Flist.
  for (TWinSkinForm* sf : dead) TWinSkinForm::Free(sf);
}

void TSkinManage::DeleteForm3() {
  if (state == TManagerState::Destroying) return;
  std::vector<TWinSkinForm*> dead;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    for (TWinSkinForm* sf : Flist)
      if (sf->Skinstate == TSkinFormState::Dead) dead.push_back(sf);
  }
  // Unlike PurgeForms, the skins stay listed until FreeForm removes each one.
  for (TWinSkinForm* sf : dead) FreeForm(sf);
}

bool TSkinManage::DeleteForm(HWND w) {
  if (state == TManagerState::Destroying) return false;
  TWinSkinForm* found = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    // The first skin of w, dead or not.
    for (TWinSkinForm* sf : Flist) {
      if (sf->Hwnd == w) {
        found = sf;
        break;
      }
    }
  }
  // A raw window's skin is left to the purge once its window is dead.
  if (!found || !found->FForm) return false;
  found->Skinstate = TSkinFormState::Unskinning;
  found->UnSubclass();
  FreeForm(found);
  return true;
}

void TSkinManage::DeleteForm2(TWinSkinForm* sf) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  // Every occurrence of sf is removed; a skin that is not listed changes nothing.
  Flist.erase(std::remove(Flist.begin(), Flist.end(), sf), Flist.end());
}

void TSkinManage::DeleteSysbtn() {
  for (TWinSkinForm* sf : FormsOf(nullptr, kWithDead))
    if (sf->fsd == UpdateData) sf->DeleteSysbtn();
}

void TSkinManage::ApplySkin(TSkinData* d) {
  if (state == TManagerState::Destroying) return;
  PurgeForms();
  const auto list = FormsOf(nullptr, kWithDead);
  // Event handlers run in between (OnAfterSkinForm): a skin freed by one is
  // no longer listed.
  for (TWinSkinForm* sf : list) {
    if (!Listed(sf) || sf->fsd != d) continue;
    sf->DeleteSysbtn();
    sf->InitSkinData();
  }
  // The second pass runs only after every skin has its new data, and the same Listed re-check is
  // applied.
  for (TWinSkinForm* sf : list)
    if (Listed(sf) && sf->fsd == d) sf->SkinChange();
}

void TSkinManage::SetMDIMax(bool b) {
  // A repeated value does nothing.
  if (b == MDIMax) return;
  MDIMax = b;
  // With xoMDIChildBorder, only the flag changes.
  if (MainData && InSet(MainData->Options(), xoMDIChildBorder)) return;
  for (TWinSkinForm* sf : FormsOf(nullptr, kWithDead)) {
    if (!Listed(sf) || sf->frame.FormStyle != sfsMDIChild) continue;
    if (b) {
      if (sf->frame.crop) sf->Uncropwindow();
    } else if (sf->frame.Windowstate != swsMin) {
      sf->frame.Windowstate = swsNormal;
      sf->Cropwindow();
      if (!sf->frame.crop) sf->Refresh();
    }
  }
}

// ---------------------------------------------------------------------------
// Popup-menu skins

void TSkinManage::AddPopMenu(HWND w) {
  if (!active) return;
  if (SendMessageW(w, SM_QUERYSKINNED, 0, 0) == 1 || HasPopMenu(w)) return;
  TSkinData* data = FindSkinData(w);
  if (!data || data->Empty) return;
  const TSkinControlTypes controls = data->SkinControls();
  // The menu kind chooses which control flag the component must have; one flag of the two is
  // enough for a menu bar.
  switch (menutype) {
    case TMenuType::Popup:
      if (!InSet(controls, xcPopupMenu)) return;
      break;
    case TMenuType::MenuBar:
      if (!InSet(controls, xcMainMenu) && !InSet(controls, xcMenuItem)) return;
      break;
    case TMenuType::System:
      if (!InSet(controls, xcSystemMenu)) return;
      break;
  }
  auto* p = new TWinSkinPopMenu;
  p->InitSkin(w, data, nullptr);
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    Mlist.push_back(p);
  }
  // While menus are active, new popup skins draw themselves like those marked by SetPopMenu.
  if (menuactive) p->ownerdraw = true;
}

void TSkinManage::DeletePopMenu(HWND w) {
  TWinSkinPopMenu* found = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(lists_);
    for (TWinSkinPopMenu* p : Mlist) {
      if (p->hwnd == w) {
        found = p;
        break;
      }
    }
  }
  // Called for every destroyed window, whether it is a menu or not.
  if (found) {
    found->UnSubClass();
    RemovePopMenu(found);
    delete found;
  }
  std::lock_guard<std::recursive_mutex> lock(lists_);
  // Once no popup skin is left, the menu state resets, so the next menu counts as a popup unless
  // it is set again.
  if (Mlist.empty()) {
    menuactive = false;
    menutype = TMenuType::Popup;
  }
}

bool TSkinManage::HasPopMenu(HWND w) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  return std::any_of(Mlist.begin(), Mlist.end(), [w](const TWinSkinPopMenu* p) { return p->hwnd == w; });
}

void TSkinManage::RemovePopMenu(TWinSkinPopMenu* p) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  Mlist.erase(std::remove(Mlist.begin(), Mlist.end(), p), Mlist.end());
  // A pending new popup skin that leaves the list can no longer receive a menu.
  if (newPopMenu_ == p) newPopMenu_ = nullptr;
}

void TSkinManage::SetPopMenu() {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  for (TWinSkinPopMenu* p : Mlist) p->ownerdraw = true;
}

void TSkinManage::SetNewPopMenu(TWinSkinPopMenu* p) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  // A skin that is not listed is ignored.
  if (std::find(Mlist.begin(), Mlist.end(), p) != Mlist.end()) newPopMenu_ = p;
}

void TSkinManage::SetHMenu(HMENU m) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  // Every item drawn asks again; a menu already placed stays where it is.
  if (std::any_of(Mlist.begin(), Mlist.end(), [m](const TWinSkinPopMenu* p) { return p->hmenu == m; })) return;
  // Example: Mlist is [P1 with menu X, P2 without, P3 without] and m is Y. If newPopMenu_ is P2,
  // P2 gets Y; otherwise P3, the newest without a menu, gets it. The pending skin is cleared even
  // when it already had a menu.
  if (TWinSkinPopMenu* p = std::exchange(newPopMenu_, nullptr); p && !p->hmenu) {
    p->hmenu = m;
    return;
  }
  for (size_t i = Mlist.size(); i-- > 0;) {
    if (!Mlist[i]->hmenu) {
      Mlist[i]->hmenu = m;
      return;
    }
  }
}

TBitmap* TSkinManage::GetMenuBg(HMENU m) {
  std::lock_guard<std::recursive_mutex> lock(lists_);
  for (TWinSkinPopMenu* p : Mlist)
    if (p->hmenu == m) return p->MenuBg.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// Deferred actions

void TSkinManage::SetAction(TSkinAction acode, int Interval) {
  action = acode;
  // A negative interval counts as 0.
  Timer->SetInterval(static_cast<unsigned>(std::max(Interval, 0)));
  // While Idle, codes other than SkinAll and UnskinAll are stored but not scheduled.
  if (state == TManagerState::Idle) {
    // The first HCBT_ACTIVATE skins the main window.
    if (acode == TSkinAction::SkinAll) active = true;
    if (acode == TSkinAction::UnskinAll) active = false;
    return;
  }
  // The delay counts from this request.
  Timer->SetEnabled(false);
  Timer->SetEnabled(true);
}

void TSkinManage::AddVisibleForm(TCustomForm* form) {
  // Forms without a handle, invisible forms and forms with a child style are skipped.
  if (!form->HandleAllocated() || !form->Visible()) return;
  const HWND h = form->Handle();
  if (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) return;
  AddForm(h);
}

void TSkinManage::TimerAction() {
  // With no component to act for, the action is dropped and the timer stays off.
  Timer->SetEnabled(false);
  TSkinData* d = UpdateData;
  if (!d) return;
  // Cleared should an event handler free d meanwhile.
  actionData_ = d;
  auto forms = [this] { return FormsOf(nullptr, kWithDead); };
  auto screenForms = [] {
    std::vector<TCustomForm*> list;
    for (int i = 0; i < Screen().FormCount(); ++i) list.push_back(Screen().Forms(i));
    return list;
  };
  auto unskinAndFree = [this](TWinSkinForm* sf) {
    sf->UnSubclass();
    // The window is repainted after its skin comes off, before the skin object is freed.
    TWinSkinForm::RePaint(sf->Hwnd);
    FreeForm(sf);
  };

  // A single-form component acts on one window: its owner form, or one skin drawn with it.
  if (d->SkinFormtype() == sfOnlyThisForm) {
    switch (action) {
      case TSkinAction::SkinAll: {
        active = true;
        skinchildform = true;
        const auto list = screenForms();
        // The owner is searched from the last screen index down; the first match ends the search.
        for (size_t i = list.size(); i-- > 0;) {
          if (list[i] == d->Owner()) {
            AddVisibleForm(list[i]);
            break;
          }
        }
        skinchildform = false;
        break;
      }
      case TSkinAction::UnskinAll: {
        active = false;
        PurgeForms();
        const auto list = forms();
        // The newest listed skin drawn with d is the one unskinned.
        for (size_t i = list.size(); i-- > 0;) {
          if (Listed(list[i]) && list[i]->fsd == d) {
            unskinAndFree(list[i]);
            break;
          }
        }
        break;
      }
      case TSkinAction::SkinChanged:
        PurgeForms();
        // Here the oldest skin drawn with d is taken.
        for (TWinSkinForm* sf : forms()) {
          if (Listed(sf) && sf->fsd == d) {
            sf->DeleteSysbtn();
            sf->InitSkinData();
            sf->SkinChange();
            break;
          }
        }
        break;
      case TSkinAction::PurgeDead:
        DeleteForm3();
        break;
      default:
        break;
    }
  } else {
    switch (action) {
      case TSkinAction::SkinAll: {
        active = true;
        WMSetDraw = false;
        skinchildform = true;
        PurgeForms();
        const auto list = screenForms();
        // Every visible top-level form is offered, from the last screen index to the first.
        for (size_t i = list.size(); i-- > 0;) AddVisibleForm(list[i]);
        skinchildform = false;
        break;
      }
      case TSkinAction::UnskinAll:
        active = false;
        PurgeForms();
        // Each round takes the current front under the lock. FreeForm removes it, and handlers may
        // change the rest, so the loop ends only when Flist is empty.
        for (;;) {
          TWinSkinForm* first = nullptr;
          {
            std::lock_guard<std::recursive_mutex> lock(lists_);
            if (Flist.empty()) break;
            first = Flist.front();
          }
          unskinAndFree(first);
        }
        break;
      case TSkinAction::SkinChanged:
        ApplySkin(d);
        break;
      case TSkinAction::PurgeDead:
        DeleteForm3();
        break;
      case TSkinAction::Reskin:
        // The window's skin is marked dead and purged (in this manager's mode), then the window is
        // offered again. AddForm still requires skinning to be on.
        if (TWinSkinForm* sf = FindForm(lpara)) {
          sf->UnSubclass();
          sf->Skinstate = TSkinFormState::Dead;
          PurgeForms();
          AddForm(lpara);
        }
        // No notification, and UpdateData stays.
        return;
      default:
        break;
    }
  }
  // If a handler removed d, RemoveSkinData cleared actionData_, and a component that is gone is
  // not notified.
  if (actionData_ != d) return;
  actionData_ = nullptr;
  // Cleared before the event, so that an action the handler asks for keeps
  // its component.
  UpdateData = nullptr;
  d->DoSkinChanged();
}

}  // namespace qv
