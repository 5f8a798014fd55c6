#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/com_ptr.h"
#include "support/message_pump.h"
#include "support/uia_client.h"
#include "ui/element/element.h"
#include "ui/win32/application.h"
#include "ui/win32/automation_bridge.h"
#include "ui/win32/automation_site.h"
#include "ui/win32/uia_api.h"
#include "ui/win32/uia_declarations.h"

// A real window through UI Automation: Wine's own client reads it through WM_GETOBJECT, and the
// provider's pattern calls (which Wine 8's client cannot make: its pattern functions are stubs)
// are made on the window's providers directly, as the system makes them.
namespace nesk::ui::win32 {
namespace {

using namespace std::chrono_literals;

struct Settings {
  bool cursor = false;
  float glass = 20;
  int saves = 0;
};

std::wstring text_of(IRawElementProviderSimple* p, PROPERTYID id) {
  VARIANT v;
  VariantInit(&v);
  std::wstring s;
  if (SUCCEEDED(p->GetPropertyValue(id, &v)) && v.vt == VT_BSTR) s = v.bstrVal;
  VariantClear(&v);
  return s;
}

core::ComPtr<IRawElementProviderFragment> step(IRawElementProviderFragment* from, NavigateDirection direction) {
  core::ComPtr<IRawElementProviderFragment> to;
  EXPECT_EQ(from->Navigate(direction, to.put()), S_OK);
  return to;
}

template <class I>
core::ComPtr<I> pattern(IRawElementProviderFragment* fragment, PATTERNID id) {
  core::ComPtr<IRawElementProviderSimple> simple;
  core::ComPtr<IUnknown> provider;
  core::ComPtr<I> typed;
  if (SUCCEEDED(fragment->QueryInterface(__uuidof(IRawElementProviderSimple), simple.put_void())) &&
      SUCCEEDED(simple->GetPatternProvider(id, provider.put())) && provider) {
    (void)provider.as(typed);
  }
  return typed;
}

std::wstring automation_id(IRawElementProviderFragment* fragment) {
  core::ComPtr<IRawElementProviderSimple> simple;
  if (fragment == nullptr || FAILED(fragment->QueryInterface(__uuidof(IRawElementProviderSimple), simple.put_void()))) {
    return L"";
  }
  return text_of(simple.get(), UIA_AutomationIdPropertyId);
}

TEST(WindowAutomation, ClientsReadTheFrameAndPatternsActThroughTheHandlers) {
  core::Result<std::unique_ptr<Application>> app = Application::create();
  ASSERT_TRUE(app) << app.error().full_text();
  Settings settings;
  HWND handle = nullptr;
  bool closed = false;
  Subscription closed_subscription;

  const int code = app.value()->run([&](Application& a) {
    WindowOptions options;
    options.title = "nesk automation test";
    options.bounds = ScreenRect{1300, 100, 300, 200};
    options.title_bar = false;
    Window* window = nullptr;
    core::Result<WindowId> opened = a.open_window(options, [&](Window& w) -> WindowCore::RenderRoot {
      window = &w;
      handle = w.native_handle();
      closed_subscription = w.lifecycle().on_closed([&] { closed = true; });
      return [&](RenderContext&) {
        const auto redraw = [&] { window->request_frame(); };
        return div().size_full().flex_col().gap(6).padding(10).child(
            div().flex_row().gap(6)
                .child(div().id("cursor").role(Role::Switch).label("Include the cursor").toggled(settings.cursor).tab_stop()
                           .size(24).bg(rgb(0x808080)).on_click([&, redraw](const ClickEvent&, EventContext&) {
                             settings.cursor = !settings.cursor;
                             redraw();
                           }))
                .child(div().id("glass-1").automation_id("glass").label("Optical glass").tab_stop().w(100).h(24)
                           .slider({settings.glass, 0, 100, 1}, [&, redraw](float v) {
                             settings.glass = std::round(v);
                             redraw();
                           })))
            .child(div().id("save").role(Role::Button).label("Save").size(24).bg(rgb(0x3366FF)).on_click(
                [&](const ClickEvent&, EventContext&) { ++settings.saves; }));
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    ASSERT_NE(window, nullptr);
    UpdateWindow(handle);

    // Wine's client through WM_GETOBJECT: the controls in order, with their names and states.
    testing::UiaClient client;
    ASSERT_TRUE(client.ok());
    {
      testing::UiaNode root = client.from_window(handle);
      ASSERT_TRUE(root);
      const std::vector<testing::UiaRead> seen = client.walk(root);
      ASSERT_EQ(seen.size(), 3u);
      EXPECT_EQ(seen[0].control_type, uia::kCheckBox);
      EXPECT_EQ(seen[0].name, L"Include the cursor");
      EXPECT_EQ(seen[0].automation_id, L"cursor");
      EXPECT_EQ(seen[0].enabled, true);
      EXPECT_EQ(seen[0].focused, false);
      EXPECT_EQ(seen[1].control_type, uia::kSlider);
      EXPECT_EQ(seen[1].automation_id, L"glass");
      EXPECT_EQ(seen[2].control_type, uia::kButton);
      EXPECT_EQ(seen[2].name, L"Save");
    }

    // The provider as the system calls it.
    core::ComPtr<IUnknown> unknown = core::ComPtr<IUnknown>::adopt(window->automation()->root_provider());
    core::ComPtr<IRawElementProviderFragmentRoot> root;
    ASSERT_EQ(unknown.as(root), S_OK);
    core::ComPtr<IRawElementProviderFragment> root_fragment;
    ASSERT_EQ(unknown.as(root_fragment), S_OK);
    core::ComPtr<IRawElementProviderFragment> toggle_fragment = step(root_fragment.get(), NavigateDirection_FirstChild);
    ASSERT_TRUE(toggle_fragment);
    SAFEARRAY* id_before = nullptr;
    ASSERT_EQ(toggle_fragment->GetRuntimeId(&id_before), S_OK);
    core::ComPtr<IToggleProvider> toggle = pattern<IToggleProvider>(toggle_fragment.get(), UIA_TogglePatternId);
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(pattern<IInvokeProvider>(toggle_fragment.get(), UIA_InvokePatternId));
    ASSERT_EQ(toggle->Toggle(), S_OK);
    EXPECT_TRUE(settings.cursor);
    UpdateWindow(handle);
    ToggleState state = ToggleState_Off;
    EXPECT_EQ(toggle->get_ToggleState(&state), S_OK);
    EXPECT_EQ(state, ToggleState_On);
    // The same element in the new frame keeps its runtime id: found afresh from the root, by a
    // provider made from that frame (none of this element is held any more).
    toggle.reset();
    toggle_fragment.reset();
    toggle_fragment = step(root_fragment.get(), NavigateDirection_FirstChild);
    ASSERT_TRUE(toggle_fragment);
    EXPECT_EQ(automation_id(toggle_fragment.get()), L"cursor");
    toggle = pattern<IToggleProvider>(toggle_fragment.get(), UIA_TogglePatternId);
    ASSERT_TRUE(toggle);
    SAFEARRAY* id_after = nullptr;
    ASSERT_EQ(toggle_fragment->GetRuntimeId(&id_after), S_OK);
    LONG before[3] = {}, after[3] = {};
    for (LONG i = 0; i < 3; ++i) {
      SafeArrayGetElement(id_before, &i, &before[i]);
      SafeArrayGetElement(id_after, &i, &after[i]);
      EXPECT_EQ(before[i], after[i]);
    }
    EXPECT_EQ(before[0], UiaAppendRuntimeId);
    SafeArrayDestroy(id_before);
    SafeArrayDestroy(id_after);

    core::ComPtr<IRawElementProviderFragment> slider = step(toggle_fragment.get(), NavigateDirection_NextSibling);
    core::ComPtr<IRangeValueProvider> range = pattern<IRangeValueProvider>(slider.get(), UIA_RangeValuePatternId);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->SetValue(40), S_OK);
    EXPECT_EQ(settings.glass, 40);
    EXPECT_EQ(range->SetValue(140), E_INVALIDARG);
    EXPECT_EQ(settings.glass, 40);
    double maximum = 0;
    EXPECT_EQ(range->get_Maximum(&maximum), S_OK);
    EXPECT_EQ(maximum, 100);

    // SetFocus as Tab; GetFocus finds it.
    EXPECT_EQ(slider->SetFocus(), S_OK);
    UpdateWindow(handle);
    core::ComPtr<IRawElementProviderFragment> focused;
    EXPECT_EQ(root->GetFocus(focused.put()), S_OK);
    EXPECT_EQ(automation_id(focused.get()), L"glass");

    // The button under a screen point, invoked.
    POINT origin{0, 0};
    ClientToScreen(handle, &origin);
    const float scale = window->scale();
    core::ComPtr<IRawElementProviderFragment> hit;
    ASSERT_EQ(root->ElementProviderFromPoint(origin.x + 22 * scale, origin.y + 52 * scale, hit.put()), S_OK);
    EXPECT_EQ(automation_id(hit.get()), L"save");
    core::ComPtr<IInvokeProvider> invoke = pattern<IInvokeProvider>(hit.get(), UIA_InvokePatternId);
    ASSERT_TRUE(invoke);
    EXPECT_EQ(invoke->Invoke(), S_OK);
    EXPECT_EQ(settings.saves, 1);
    UiaRect box{};
    EXPECT_EQ(hit->get_BoundingRectangle(&box), S_OK);
    EXPECT_EQ(box.left, origin.x + std::round(10 * scale));
    EXPECT_EQ(box.width, std::round(24 * scale));

    // Closed: whoever still holds a provider gets a clean error.
    window->close();
    EXPECT_TRUE(testing::pump_until([&] { return closed; }, 5s));
    EXPECT_EQ(toggle->Toggle(), static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE));
    EXPECT_TRUE(settings.cursor);  // as the toggle before the close left it
    core::ComPtr<IRawElementProviderFragment> gone;
    EXPECT_EQ(toggle_fragment->Navigate(NavigateDirection_NextSibling, gone.put()),
              static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE));
    EXPECT_FALSE(gone);
    a.quit(0);
  });
  EXPECT_EQ(code, 0);
}

// One switch in a window of its own, for the tests of calls that come from other threads.
struct SwitchWindow {
  Window* window = nullptr;
  HWND handle = nullptr;
  bool on = false;
  // Runs in the click handler, before the switch flips.
  std::function<void()> while_switching;

  void open(Application& a) {
    WindowOptions options;
    options.title = "nesk automation switch";
    options.bounds = ScreenRect{1300, 400, 200, 100};
    options.title_bar = false;
    core::Result<WindowId> opened = a.open_window(options, [this](Window& w) -> WindowCore::RenderRoot {
      window = &w;
      handle = w.native_handle();
      return [this](RenderContext&) {
        return div().size_full().padding(10).child(
            div().id("cursor").role(Role::Switch).label("Include the cursor").toggled(on).size(24).bg(rgb(0x808080))
                .on_click([this](const ClickEvent&, EventContext&) {
                  if (while_switching) while_switching();
                  on = !on;
                  window->request_frame();
                }));
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    UpdateWindow(handle);
  }

  core::ComPtr<IToggleProvider> toggle() {
    core::ComPtr<IUnknown> unknown = core::ComPtr<IUnknown>::adopt(window->automation()->root_provider());
    core::ComPtr<IRawElementProviderFragment> root;
    if (unknown.as(root) != S_OK) return nullptr;
    core::ComPtr<IRawElementProviderFragment> child = step(root.get(), NavigateDirection_FirstChild);
    return child ? pattern<IToggleProvider>(child.get(), UIA_TogglePatternId) : nullptr;
  }
};

// Runs `body` with a switch window open on a running application; closes it after.
void with_switch_window(const std::function<void(SwitchWindow&)>& body) {
  core::Result<std::unique_ptr<Application>> app = Application::create();
  ASSERT_TRUE(app) << app.error().full_text();
  SwitchWindow w;
  const int code = app.value()->run([&](Application& a) {
    w.open(a);
    if (w.window != nullptr) body(w);
    if (IsWindow(w.handle)) w.window->close();
    EXPECT_TRUE(testing::pump_until([&] { return !IsWindow(w.handle); }, 5s));
    a.quit(0);
  });
  EXPECT_EQ(code, 0);
}

// A client's call made on a thread of its own while this, the window's thread, keeps pumping.
HRESULT call_from_another_thread(const std::function<HRESULT()>& call) {
  std::atomic<HRESULT> answer{E_FAIL};
  std::atomic<bool> done{false};
  std::thread client([&] {
    answer = call();
    done = true;
  });
  EXPECT_TRUE(testing::pump_until([&] { return done.load(); }, 30s));
  client.join();
  return answer.load();
}

TEST(WindowAutomation, ACallThatOutlivesItsTimeLimitNeverRunsForItsGoneCaller) {
  with_switch_window([](SwitchWindow& w) {
    core::ComPtr<IToggleProvider> toggle = w.toggle();
    ASSERT_TRUE(toggle);
    w.window->automation()->set_time_limit(200ms);

    // A client's thread asks while the window's thread is busy (blocked here, pumping nothing)
    // and gives up at the limit, with the documented time-out.
    std::atomic<HRESULT> answer{S_OK};
    std::thread([&] { answer = toggle->Toggle(); }).join();
    EXPECT_EQ(answer.load(), static_cast<HRESULT>(UIA_E_TIMEOUT));

    // Free again: a later call from another thread is answered, and sent messages arrive in
    // order, so the given-up request has had its turn by then. It ran nothing.
    w.window->automation()->set_time_limit(30s);
    ToggleState state = ToggleState_On;
    EXPECT_EQ(call_from_another_thread([&] { return toggle->get_ToggleState(&state); }), S_OK);
    EXPECT_EQ(state, ToggleState_Off);
    EXPECT_FALSE(w.on);

    // The window gone, a caller hears that the element is not available, not a time-out.
    w.window->close();
    EXPECT_TRUE(testing::pump_until([&] { return !IsWindow(w.handle); }, 5s));
    std::thread([&] { answer = toggle->Toggle(); }).join();
    EXPECT_EQ(answer.load(), static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE));
    EXPECT_FALSE(w.on);
  });
}

// Fills a stretch of this thread's stack, where the frames of the call it just made were, lets the
// window's thread go on through `returned`, and tells whether the stretch is still as filled once
// `finished` is set: work that wrote into its gone caller's frame would show here.
[[gnu::noinline]] bool stack_stays_as_left(HANDLE returned, HANDLE finished) {
  constexpr std::uint8_t kFill = 0xA5;
  volatile std::uint8_t stretch[64 * 1024];
  for (volatile std::uint8_t& byte : stretch) byte = kFill;
  SetEvent(returned);
  WaitForSingleObject(finished, 30000);
  for (const volatile std::uint8_t& byte : stretch) {
    if (byte != kFill) return false;
  }
  return true;
}

TEST(WindowAutomation, WorkAlreadyRunningWhenItsCallerGivesUpFinishesWithoutTouchingTheCaller) {
  with_switch_window([](SwitchWindow& w) {
    core::ComPtr<IToggleProvider> toggle = w.toggle();
    ASSERT_TRUE(toggle);
    w.window->automation()->set_time_limit(200ms);
    // How many hold the provider: the test, and a request's work while it lives.
    const auto holders = [&] {
      toggle->AddRef();
      return toggle->Release();
    };
    const ULONG before = holders();

    const HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(returned && finished);
    // The handler holds this thread, inside the work, until the caller has come back.
    bool handler_ran = false;
    DWORD handler_waited = WAIT_FAILED;
    ULONG holders_in_handler = 0;
    w.while_switching = [&] {
      handler_ran = true;
      handler_waited = WaitForSingleObject(returned, 30000);
      holders_in_handler = holders();
    };
    std::atomic<HRESULT> answer{S_OK};
    std::atomic<bool> caller_untouched{false};
    std::thread client([&] {
      answer = toggle->Toggle();
      caller_untouched = stack_stays_as_left(returned, finished);
    });
    // Pumped messages are handled whole: once the switch shows flipped, the work has finished.
    EXPECT_TRUE(testing::pump_until([&] { return w.on; }, 30s));
    SetEvent(finished);
    client.join();
    CloseHandle(returned);
    CloseHandle(finished);

    EXPECT_TRUE(handler_ran);
    EXPECT_EQ(handler_waited, WAIT_OBJECT_0) << "the call did not come back while its work ran";
    EXPECT_EQ(answer.load(), static_cast<HRESULT>(UIA_E_TIMEOUT));
    EXPECT_TRUE(caller_untouched);
    // The work held the provider while it ran and let go of it with its answer.
    EXPECT_GT(holders_in_handler, before);
    EXPECT_EQ(holders(), before);
  });
}

TEST(WindowAutomation, TheRunMessageFromAnyoneElseRunsNothing) {
  with_switch_window([](SwitchWindow& w) {
    // Work that would flip the switch, at an address a sender might pass.
    const std::function<void()> flip = [&] { w.on = !w.on; };
    const auto address = reinterpret_cast<std::uintptr_t>(&flip);
    const std::uintptr_t junk[] = {0, 1, 2, 7, 0xFFFFFFFFu, ~std::uintptr_t{0}, 0x140000800u, address};
    for (const std::uintptr_t wparam : junk) {
      for (const std::uintptr_t lparam : junk) {
        EXPECT_EQ(SendMessageW(w.handle, AutomationSite::run_message(), wparam, static_cast<LPARAM>(lparam)), 0)
            << wparam << " " << lparam;
      }
    }
    EXPECT_FALSE(w.on);
    // And the window still answers a real client.
    core::ComPtr<IToggleProvider> toggle = w.toggle();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(call_from_another_thread([&] { return toggle->Toggle(); }), S_OK);
    EXPECT_TRUE(w.on);
  });
}

TEST(WindowAutomation, AddingToASingleChoiceGroupChoosesOnlyWhenNothingElseIsChosen) {
  struct Case {
    int chosen;  // -1 for none
    int added;
    HRESULT answer;
    int chosen_after;
  };
  const Case cases[] = {
      {-1, 1, S_OK, 1},
      {1, 1, S_OK, 1},
      {0, 1, static_cast<HRESULT>(UIA_E_INVALIDOPERATION), 0},
      {2, 0, static_cast<HRESULT>(UIA_E_INVALIDOPERATION), 2},
  };
  core::Result<std::unique_ptr<Application>> app = Application::create();
  ASSERT_TRUE(app) << app.error().full_text();
  int chosen = -1;
  Window* window = nullptr;
  const int code = app.value()->run([&](Application& a) {
    WindowOptions options;
    options.title = "nesk automation choices";
    options.bounds = ScreenRect{1300, 400, 200, 100};
    options.title_bar = false;
    core::Result<WindowId> opened = a.open_window(options, [&](Window& w) -> WindowCore::RenderRoot {
      window = &w;
      return [&](RenderContext&) {
        Element group = div().flex_row().gap(4).padding(10);
        for (int i = 0; i < 3; ++i) {
          group = std::move(group).child(div().id(ElementId("choice", static_cast<std::uint64_t>(i))).role(Role::Radio).label("Choice").selected(chosen == i)
                                             .size(20).bg(rgb(0x808080))
                                             .on_click([&, i](const ClickEvent&, EventContext&) {
                                               chosen = i;
                                               window->request_frame();
                                             }));
        }
        return group;
      };
    });
    ASSERT_TRUE(opened) << opened.error().full_text();
    const HWND handle = window->native_handle();
    for (const Case& c : cases) {
      chosen = c.chosen;
      window->request_frame();
      UpdateWindow(handle);
      core::ComPtr<IUnknown> unknown = core::ComPtr<IUnknown>::adopt(window->automation()->root_provider());
      core::ComPtr<IRawElementProviderFragment> item;
      ASSERT_EQ(unknown.as(item), S_OK);
      item = step(item.get(), NavigateDirection_FirstChild);
      for (int i = 0; i < c.added && item; ++i) item = step(item.get(), NavigateDirection_NextSibling);
      core::ComPtr<ISelectionItemProvider> selection = pattern<ISelectionItemProvider>(item.get(), UIA_SelectionItemPatternId);
      ASSERT_TRUE(selection) << c.chosen << " " << c.added;
      EXPECT_EQ(selection->AddToSelection(), c.answer) << c.chosen << " " << c.added;
      EXPECT_EQ(chosen, c.chosen_after) << c.chosen << " " << c.added;
    }
    window->close();
    a.quit(0);
  });
  EXPECT_EQ(code, 0);
}

// What the bridge hands the system, recorded in place of uiautomationcore.
struct ReturnedProvider {
  HWND window;
  WPARAM wparam;
  LPARAM lparam;
  bool provider;
};
std::vector<ReturnedProvider> returned;

LRESULT WINAPI record_return(HWND window, WPARAM wparam, LPARAM lparam, IRawElementProviderSimple* provider) {
  returned.push_back({window, wparam, lparam, provider != nullptr});
  return 77;
}

std::vector<IRawElementProviderSimple*> disconnected;

HRESULT WINAPI record_disconnect(IRawElementProviderSimple* provider) {
  disconnected.push_back(provider);
  return S_OK;
}

TEST(WindowAutomation, EveryObjectRequestGoesToTheSystemAndTheCloseLetsGoOfTheWindow) {
  with_switch_window([](SwitchWindow& w) {
    UiaApi recorder;
    recorder.return_raw_element_provider = &record_return;
    recorder.disconnect_provider = &record_disconnect;
    returned.clear();
    disconnected.clear();
    AutomationBridge bridge(w.handle, *w.window->core(), [] { return 1.0f; }, [] {}, recorder);
    // Older clients ask for the client object; the system decides what to answer.
    const LONG objects[] = {UiaRootObjectId, OBJID_CLIENT, OBJID_WINDOW, 12345};
    for (const LONG object : objects) {
      EXPECT_EQ(bridge.get_object(0, static_cast<LPARAM>(object)), std::optional<LRESULT>(77)) << object;
    }
    ASSERT_EQ(returned.size(), std::size(objects));
    for (std::size_t i = 0; i < returned.size(); ++i) {
      EXPECT_EQ(returned[i].window, w.handle);
      EXPECT_EQ(static_cast<LONG>(returned[i].lparam), objects[i]);
      EXPECT_TRUE(returned[i].provider);
    }
    returned.clear();
    // A client still holds the root: the close cuts it off from it.
    core::ComPtr<IUnknown> held = core::ComPtr<IUnknown>::adopt(bridge.root_provider());
    ASSERT_TRUE(held);
    core::ComPtr<IRawElementProviderSimple> held_simple;
    ASSERT_EQ(held.as(held_simple), S_OK);
    bridge.closed();
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], held_simple.get());
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0].window, w.handle);
    EXPECT_EQ(returned[0].wparam, 0u);
    EXPECT_EQ(returned[0].lparam, 0);
    EXPECT_FALSE(returned[0].provider);
  });
}

}  // namespace
}  // namespace nesk::ui::win32
