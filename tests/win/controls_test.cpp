// The class library's controls over real windows: the window property that
// leads back to the control, WindowProc chaining, reflected notifications,
// memo lines, sizing of forms, a form's icons.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/core/FormResource.h"
#include "platform/win/Application.h"
#include "platform/win/Menus.h"
#include "platform/win/ObjectInstance.h"
#include "platform/win/StdCtrls.h"
#include "tests/win/SkinWindowFixture.h"

using namespace qv;

namespace {

// Button1, Memo1, Button1Click and Refuse are registered in StaticClass, so ReadComponentText can
// fill the fields and bind "OnClick = Button1Click" by name. clicks counts the clicks that reach
// the handler.
class TTestForm : public TForm {
  QV_CLASS(TTestForm)
 public:
  using TForm::TForm;
  TButton* Button1 = nullptr;
  TMemo* Memo1 = nullptr;
  int clicks = 0;
  void Button1Click(TObject*) { ++clicks; }
  void Refuse(TObject*, int&, int&, bool& resize) { resize = false; }
};

const TClassInfo& TTestForm::StaticClass() {
  // The builder runs only once. The static reference keeps the registered class info for every
  // later call.
  static const TClassInfo& info = TClassBuilder<TTestForm>(u"TTestForm", TForm::StaticClass())
                                      .Field(u"Button1", &TTestForm::Button1)
                                      .Field(u"Memo1", &TTestForm::Memo1)
                                      .Method(u"Button1Click", &TTestForm::Button1Click)
                                      .Method(u"Refuse", &TTestForm::Refuse)
                                      .Done();
  return info;
}

// Memo1 is given Width 10 with Align alTop. A test then expects a width of 300, which shows that
// alignment wins over the stored width.
const char* kForm = R"(object TestForm: TTestForm
  ClientWidth = 300
  ClientHeight = 200
  Color = clBtnFace
  object Memo1: TMemo
    Left = 0
    Top = 0
    Width = 10
    Height = 120
    Align = alTop
  end
  object Button1: TButton
    Left = 8
    Top = 150
    Caption = 'Go'
    OnClick = Button1Click
  end
end)";

std::unique_ptr<TTestForm> MakeForm(const char* text = kForm) {
  // The form has no owner, so the caller frees it, with its controls, through the unique_ptr.
  auto form = std::make_unique<TTestForm>(nullptr);
  ReadComponentText(*form, text);
  return form;
}

}  // namespace

using Controls = qvtest::AppFixture;

TEST_F(Controls, EveryWindowLeadsBackToItsControlFromItsFirstMessage) {
  auto form = MakeForm();
  bool sawFirst = false;
  TWinControl* boundAtFirst = nullptr;
  TWndMethod old = form->Button1->WindowProc;
  // The replacement is installed before the button has a window. It therefore first runs for a
  // message sent while that window is being created, and FindControl must already lead back to the
  // button at that point.
  form->Button1->WindowProc = [&](TMessage& m) {
    if (!sawFirst) {
      sawFirst = true;
      boundAtFirst = FindControl(form->Button1->HandleAllocated() ? form->Button1->Handle() : nullptr);
    }
    old(m);
  };
  // Handle() creates the window here, which is the first time the replaced WindowProc runs.
  HWND button = form->Button1->Handle();
  EXPECT_TRUE(sawFirst);
  EXPECT_EQ(boundAtFirst, form->Button1);
  EXPECT_EQ(GetPropW(button, MAKEINTATOM(ControlAtom())), form->Button1);
  wchar_t cls[64];
  GetClassNameW(button, cls, 64);
  EXPECT_STREQ(cls, L"TButton");
  GetClassNameW(form->Handle(), cls, 64);
  EXPECT_STREQ(cls, L"TTestForm");
  form->Button1->WindowProc = old;
  // A window that is gone leads nowhere, whatever window gets its handle next.
  form->Button1->DestroyHandle();
  EXPECT_EQ(FindControl(button), nullptr);
  EXPECT_EQ(GetPropW(button, MAKEINTATOM(ControlAtom())), nullptr);
}

TEST_F(Controls, ReplacedWindowProcSeesMessagesFirstAndRestoringEndsIt) {
  auto form = MakeForm();
  TButton* b = form->Button1;
  std::vector<UINT> seen;
  TWndMethod old = b->WindowProc;
  b->WindowProc = [&](TMessage& m) {
    seen.push_back(m.Msg);
    if (m.Msg == WM_USER + 7) {
      m.Result = 42;  // handled here, never reaches the control
      return;
    }
    old(m);
  };
  EXPECT_EQ(SendMessageW(b->Handle(), WM_USER + 7, 0, 0), 42);
  // Perform goes through the same WindowProc without the window system and gets the same result.
  EXPECT_EQ(b->Perform(WM_USER + 7), 42);
  SendMessageW(b->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Again"));
  EXPECT_EQ(b->Caption(), u"Again");  // passed on to the button itself
  b->WindowProc = old;
  // The count is taken after the old procedure is restored. Any later growth would mean the lambda
  // still runs.
  const size_t count = seen.size();
  SendMessageW(b->Handle(), WM_USER + 7, 0, 0);
  EXPECT_EQ(seen.size(), count);
}

TEST_F(Controls, ButtonClicksAreReflectedToTheButtonsHandler) {
  auto form = MakeForm();
  // BM_CLICK makes the button send WM_COMMAND to the form, which must hand it back to the button
  // so that Button1Click runs once.
  SendMessageW(form->Button1->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form->clicks, 1);
}

// Whatever a handler throws, the entry that reached it (a window procedure
// or hook of the system's, the making of a form) stops it: the error box
// tells of it and the loop goes on; in an item's drawing no box shows.
TEST_F(Controls, ErrorsInHandlersReachTheErrorBoxAndTheLoopGoesOn) {
  // This title is the caption every error box must carry, as checked below.
  Application->SetTitle(u"Marrowick作品");
  struct Case {
    const char* name;
    std::function<void()> fail;
    const wchar_t* text;
  };
  // Each expected text adds a closing full stop to the message. An exception that is neither the
  // class library's nor a standard one gives "Unknown error."
  const Case cases[] = {
      {"our exception", [] { throw Exception(u"Socket Error # 10061\r\nConnection refused"); },
       L"Socket Error # 10061\r\nConnection refused."},
      {"a standard exception", [] { throw std::runtime_error("out of range"); }, L"out of range."},
      {"anything else", [] { throw 42; }, L"Unknown error."},
  };
  // The boxes this program showed while `send` ran, each closed once read:
  // their captions and texts.
  auto boxesDuring = [](const std::function<void()>& send) {
    std::vector<std::pair<std::wstring, std::wstring>> boxes;
    std::atomic<bool> sent{false};
    // The watcher needs its own thread because send blocks this one while the modal box is open.
    std::thread watcher([&] {
      while (!sent) {
        // Other test programs may show boxes of their own meanwhile.
        HWND box = nullptr;
        // Message boxes use the dialog class "#32770". Only boxes of this process are taken, and
        // the last one found is read.
        for (HWND w = FindWindowW(L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          if (pid == GetCurrentProcessId()) box = w;
        }
        if (box) {
          wchar_t caption[256], text[256];
          GetWindowTextW(box, caption, 256);
          GetWindowTextW(GetDlgItem(box, 0xFFFF), text, 256);
          boxes.emplace_back(caption, text);
          // Posting IDOK closes the box. The wait until the window is gone keeps the same box from
          // being read twice.
          PostMessageW(box, WM_COMMAND, IDOK, 0);
          while (IsWindow(box)) Sleep(10);
        }
        Sleep(20);
      }
    });
    send();
    sent = true;
    // The join comes before boxes is returned, so the vector is never read while the watcher may
    // still write to it.
    watcher.join();
    return boxes;
  };

  // Every handler below fails as the case says.
  std::function<void()> fail;
  auto form = MakeForm();
  // Every handler calls fail through a reference, so setting fail once per case changes them all.
  form->Button1->OnClick = [&](TObject*) { fail(); };
  HWND util = AllocateHWnd([&](TMessage& m) {
    if (m.Msg == WM_USER) fail();
  });
  TPopupMenu popup(nullptr);
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(u"Item");
  popup.Items()->Add(item);
  item->OnClick = [&](TObject*) { fail(); };
  // The main form's close handlers run in the application window's procedure.
  TTestForm* mainForm = nullptr;
  // The assert makes sure the close entry below reaches this form's OnClose through the
  // application window.
  Application->CreateForm(mainForm);
  ASSERT_EQ(Application->MainForm(), mainForm);
  mainForm->OnClose = [&](TObject*, TCloseAction&) { fail(); };
  // An owner-drawn popup is measured and drawn inside the menu's loop.
  TPopupMenu drawn(nullptr);
  auto* drawnItem = new TMenuItem(nullptr);
  drawnItem->SetCaption(u"Drawn");
  drawn.Items()->Add(drawnItem);
  drawn.SetOwnerDraw(true);
  int measures = 0, draws = 0;
  drawnItem->OnMeasureItem = [&](TObject*, TCanvas&, int&, int&) { ++measures, fail(); };
  drawnItem->OnDrawItem = [&](TObject*, TCanvas&, const TRect&, bool) { ++draws, fail(); };

  struct Entry {
    const char* name;
    std::function<void()> send;
    bool reported;
  };
  const Entry entries[] = {
      {"a control's handler through the form's window procedure",
       [&] { SendMessageW(form->Button1->Handle(), BM_CLICK, 0, 0); }, true},
      {"a method behind a window-procedure stub", [&] { SendMessageW(util, WM_USER, 0, 0); }, true},
      {"a popup menu item's click", [&] { SendMessageW(PopupListWindow(), WM_COMMAND, item->Command(), 0); }, true},
      {"the main form's close handler", [&] { SendMessageW(Application->Handle(), WM_CLOSE, 0, 0); }, true},
      {"a form's create handler",
       [&] {
         // OnCreate is set after the form is read, and DoCreate is then called by hand so the
         // failing handler runs.
         auto created = MakeForm();
         created->OnCreate = [&](TObject*) { fail(); };
         created->DoCreate();
       },
       true},
      {"a popup menu item's measuring and drawing",
       [&] {
         // The counters are reset on each run, so the EXPECT_GT checks count only this case's
         // calls.
         measures = draws = 0;
         int ticks = 0;
         // The timer fires every 50 ms inside the menu's own loop. It ends the menu once something
         // is drawn, or after about 100 ticks (some 5 s), so Popup returns.
         qvtest::LoopTimer timer(50, [&] {
           if (draws > 0 || ++ticks > 100) EndMenu();
         });
         drawn.Popup(100, 100);
         EXPECT_GT(measures, 0);
         EXPECT_GT(draws, 0);
       },
       false},
  };
  // Three cases times six entries give eighteen runs, each traced by both names.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fail = c.fail;
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.name);
      const auto boxes = boxesDuring(e.send);
      if (!e.reported) {
        // The streamed text is built only when the expectation fails, which happens only when
        // boxes is not empty.
        EXPECT_TRUE(boxes.empty()) << qvtest::Narrow(boxes.front().second);
        continue;
      }
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].first, L"Marrowick作品");
      EXPECT_EQ(boxes[0].second, c.text);
    }
  }
  // fail is made harmless before teardown, since the handlers may still run afterwards.
  fail = [] {};
  DeallocateHWnd(util);
  // Closing the main form would end the loop of the tests that follow.
  mainForm->OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
}

TEST_F(Controls, MemoLinesWorkBeforeAndAfterTheWindowExists) {
  auto form = MakeForm();
  TStrings& lines = *form->Memo1->Lines();
  // The line is added before the memo has a window. The count of 1 after Handle() shows it was
  // carried into the new window.
  lines.Add(u"before");
  EXPECT_FALSE(form->Memo1->HandleAllocated());
  form->Memo1->Handle();
  EXPECT_EQ(lines.Count(), 1);
  lines.Add(u"备份完成！");
  lines.Add(u"");
  lines.Add(u"last");
  // Every line, the empty one included, ends in CRLF, so four lines end in "\r\n".
  EXPECT_EQ(form->Memo1->GetText(), u"before\r\n备份完成！\r\n\r\nlast\r\n");
  EXPECT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines[1], u"备份完成！");
  lines.Delete(0);
  EXPECT_EQ(lines[0], u"备份完成！");
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
}

TEST_F(Controls, FormsTakeTheirClientSizeAndCanRefuseResizing) {
  auto form = MakeForm();
  RECT r;
  GetClientRect(form->Handle(), &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(form->Memo1->Width(), 300);  // aligned to the top edge, full width
  // SetBounds sets the outer size. The aligned memo must follow the new client width.
  form->SetBounds(form->Left(), form->Top(), 500, 400);
  EXPECT_EQ(form->Memo1->Width(), form->ClientWidth());
  form->OnCanResize = [](TObject*, int&, int&, bool& resize) { resize = false; };
  const int w = form->Width();
  // The resize goes through the window system instead of SetBounds, so the refusal has to happen
  // in the form's message handling.
  SetWindowPos(form->Handle(), nullptr, 0, 0, w + 50, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(form->Width(), w);
}

TEST_F(Controls, AFormsWindowTakesItsIconAsBothSmallAndLargeIcon) {
  TForm form(nullptr);
  TIcon icon;
  icon.SetHandle(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
  form.SetIcon(&icon);
  form.HandleNeeded();
  ASSERT_NE(form.Icon()->Handle(), nullptr);
  // The same handle must come back for both ICON_SMALL and ICON_BIG.
  for (WPARAM kind : {ICON_SMALL, ICON_BIG})
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(form.Handle(), WM_GETICON, kind, 0)), form.Icon()->Handle()) << kind;
}

TEST_F(Controls, TabOrderFollowsTheStoredOrder) {
  auto form = MakeForm();
  // Moving Button1 to position 0 shifts Memo1 to 1, so the list holds two controls with the button
  // first.
  form->Button1->SetTabOrder(0);
  std::vector<TWinControl*> order;
  form->GetTabOrderList(order);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], form->Button1);
  EXPECT_EQ(form->Memo1->TabOrder(), 1);
}

TEST_F(Controls, FreeingAFormFreesItsControlsAndWindows) {
  auto form = MakeForm();
  // The handles are taken before reset, so both windows can be checked after the form and its
  // controls are freed.
  HWND button = form->Button1->Handle();
  HWND main = form->Handle();
  form.reset();
  EXPECT_FALSE(IsWindow(button));
  EXPECT_FALSE(IsWindow(main));
}
