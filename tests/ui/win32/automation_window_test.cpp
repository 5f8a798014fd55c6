#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/com_ptr.h"
#include "support/message_pump.h"
#include "support/uia_client.h"
#include "ui/element/element.h"
#include "ui/win32/application.h"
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
    // The same element in the new frame keeps its runtime id.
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

}  // namespace
}  // namespace nesk::ui::win32
