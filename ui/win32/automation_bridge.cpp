/*
 * Connects one window's WindowCore to UI Automation through a shared AutomationSite that makes the
 * fragment providers. get_object answers the system's object request with the root fragment's
 * provider, using the optional functions of UiaApi. After each rendered frame, frame_rendered
 * compares the access state with the previous one and raises focus, property and structure events,
 * but only while a client listens. closed() runs once, from the destructor too, and asks the
 * system to release what it holds for the window.
 */
#include "ui/win32/automation_bridge.h"

#include "core/unicode.h"
#include "ui/win32/automation_site.h"
#include "ui/win32/fragment_provider.h"
#include "ui/win32/uia_api.h"

namespace nesk::ui::win32 {
namespace {

PROPERTYID property_id(AccessProperty property) {
  switch (property) {
    case AccessProperty::Name: return UIA_NamePropertyId;
    case AccessProperty::ToggleState: return UIA_ToggleToggleStatePropertyId;
    case AccessProperty::RangeValue: return UIA_RangeValueValuePropertyId;
    case AccessProperty::IsSelected: return UIA_SelectionItemIsSelectedPropertyId;
  }
  // Reached only for a value outside the enumerators.
  return UIA_NamePropertyId;
}

// A value as the property's own type; the caller clears it.
VARIANT variant(AccessProperty property, const AccessValue& value) {
  VARIANT v;
  VariantInit(&v);
  // A string becomes a wide BSTR; the caller's VariantClear frees it. A value of none of the three
  // kinds stays VT_EMPTY, as VariantInit left it.
  if (const auto* text = std::get_if<std::string>(&value)) {
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(core::to_wide(*text).c_str());
  } else if (const auto* on = std::get_if<bool>(&value)) {
    // A toggle state is reported as the ToggleState number; any other bool is reported as VT_BOOL.
    if (property == AccessProperty::ToggleState) {
      v.vt = VT_I4;
      v.lVal = *on ? ToggleState_On : ToggleState_Off;
    } else {
      v.vt = VT_BOOL;
      v.boolVal = *on ? VARIANT_TRUE : VARIANT_FALSE;
    }
  } else if (const auto* number = std::get_if<double>(&value)) {
    v.vt = VT_R8;
    v.dblVal = *number;
  }
  return v;
}

}  // namespace

AutomationBridge::AutomationBridge(HWND window, WindowCore& core, std::function<float()> scale,
                                   std::function<void()> changed, const UiaApi& api)
    : api_(api), site_(std::make_shared<AutomationSite>(window, core, std::move(scale), std::move(changed))) {}

AutomationBridge::~AutomationBridge() { closed(); }

IUnknown* AutomationBridge::root_provider() {
  const AccessTree* tree = site_->tree();
  if (tree == nullptr) return nullptr;
  // Fragment 0 is the root; detach hands the caller one reference, which get_object releases.
  return static_cast<IRawElementProviderSimple*>(site_->provider(tree->fragment(0).key, true).detach());
}

std::optional<LRESULT> AutomationBridge::get_object(WPARAM wparam, LPARAM lparam) {
  // Unfiltered, as the function asks: the system also serves older clients from the provider.
  if (api_.return_raw_element_provider == nullptr) return std::nullopt;
  auto* root = static_cast<IRawElementProviderSimple*>(root_provider());
  if (root == nullptr) return std::nullopt;
  const LRESULT result = api_.return_raw_element_provider(site_->window(), wparam, lparam, root);
  // Drops the reference that root_provider handed over, once the call has returned.
  root->Release();
  return result;
}

LRESULT AutomationBridge::perform(WPARAM number) { return site_->perform(number); }

void AutomationBridge::set_time_limit(std::chrono::milliseconds limit) { site_->set_time_limit(limit); }

void AutomationBridge::frame_rendered() {
  const UiaApi& api = api_;
  // With no listener the baseline is dropped, so when a client starts listening the first frame
  // sets a new baseline and raises nothing.
  if (!api.listening()) {
    last_.reset();
    return;
  }
  const AccessTree* tree = site_->tree();
  if (tree == nullptr) return;
  AccessState now = access_state(*tree);
  if (last_) {
    for (const AccessEvent& e : access_events(*last_, now)) {
      // The second argument marks whether this key is the root of the new state.
      const core::ComPtr<FragmentProvider> provider = site_->provider(e.key, e.key == now.root);
      auto* simple = static_cast<IRawElementProviderSimple*>(provider.get());
      switch (e.kind) {
        case AccessEvent::Kind::FocusChanged:
          if (api.raise_automation_event) api.raise_automation_event(simple, uia::kFocusChanged);
          break;
        case AccessEvent::Kind::PropertyChanged:
          if (api.raise_property_changed_event) {
            VARIANT before = variant(e.property, e.old_value), after = variant(e.property, e.new_value);
            api.raise_property_changed_event(simple, property_id(e.property), before, after);
            VariantClear(&before);
            VariantClear(&after);
          }
          break;
        case AccessEvent::Kind::StructureChanged:
          if (api.raise_structure_changed_event) {
            // A runtime id appended to the provider's: the 64-bit key split into its high and low
            // 32 bits. For example, key 0x0000000500000007 gives {UiaAppendRuntimeId, 5, 7}.
            int id[3] = {UiaAppendRuntimeId, static_cast<int>(e.key >> 32), static_cast<int>(e.key & 0xFFFFFFFF)};
            api.raise_structure_changed_event(simple, StructureChangeType_ChildrenInvalidated, id, 3);
          }
          break;
      }
    }
  }
  // This frame's state is the baseline for the next comparison.
  last_ = std::move(now);
}

void AutomationBridge::closed() {
  // Guards against running twice, once from an explicit close and again from the destructor.
  if (closed_) return;
  closed_ = true;
  last_.reset();
  site_->close(api_);
  // The system lets go of what it holds for the window.
  if (site_->window() != nullptr && api_.return_raw_element_provider != nullptr) {
    api_.return_raw_element_provider(site_->window(), 0, 0, nullptr);
  }
}

}  // namespace nesk::ui::win32
