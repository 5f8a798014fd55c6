/*
 * Implements UI Automation's provider interfaces for one fragment of a window, named by its
 * AccessKey rather than by position. Every query goes through with_fragment: the site carries a
 * reader to the window's thread, finds the key in the current frame's tree, and returns the result
 * through a shared answer. A missing key gives UIA_E_ELEMENTNOTAVAILABLE, and a busy window gives
 * UIA_E_TIMEOUT. Navigation takes providers from the site's table, whose entries can be revived
 * only while their count is nonzero, and the last Release removes the provider from that table.
 * Actions go to the window core, followed by the site's changed callback.
 */
#include "ui/win32/fragment_provider.h"

#include <cmath>

#include "core/unicode.h"
#include "ui/win32/automation_site.h"
#include "ui/win32/uia_api.h"

namespace nesk::ui::win32 {
namespace {

// Any value the switch does not name answers as a group.
CONTROLTYPEID control_type(ControlKind kind) {
  switch (kind) {
    case ControlKind::Window: return uia::kWindow;
    case ControlKind::Button: return uia::kButton;
    case ControlKind::CheckBox: return uia::kCheckBox;
    case ControlKind::Slider: return uia::kSlider;
    case ControlKind::Group: return uia::kGroup;
    case ControlKind::Text: return uia::kText;
    case ControlKind::Edit: return uia::kEdit;
    case ControlKind::Image: return uia::kImage;
    case ControlKind::ToolTip: return uia::kToolTip;
    case ControlKind::ToolBar: return uia::kToolBar;
    case ControlKind::List: return uia::kList;
    case ControlKind::ListItem: return uia::kListItem;
    case ControlKind::RadioButton: return uia::kRadioButton;
  }
  return uia::kGroup;
}

void set_bool(VARIANT* out, bool value) {
  out->vt = VT_BOOL;
  out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void set_int(VARIANT* out, int value) {
  out->vt = VT_I4;
  out->lVal = value;
}

void set_double(VARIANT* out, double value) {
  out->vt = VT_R8;
  out->dblVal = value;
}

void set_text(VARIANT* out, const std::string& text) {
  // Empty text leaves the variant VT_EMPTY, so the client sees no value rather than an empty
  // string.
  if (text.empty()) return;
  out->vt = VT_BSTR;
  out->bstrVal = SysAllocString(core::to_wide(text).c_str());
}

// Patterns without a mapping give nullopt, which GetPatternProvider answers with S_OK and a null
// provider.
std::optional<Pattern> pattern_of(PATTERNID id) {
  switch (id) {
    case UIA_InvokePatternId: return Pattern::Invoke;
    case UIA_TogglePatternId: return Pattern::Toggle;
    case UIA_RangeValuePatternId: return Pattern::RangeValue;
    case UIA_SelectionItemPatternId: return Pattern::SelectionItem;
    case UIA_ValuePatternId: return Pattern::Value;
    default: return std::nullopt;
  }
}

// A fragment with no toggled value reads as off.
ToggleState toggle_state(const Accessibility& a) { return a.toggled.value_or(false) ? ToggleState_On : ToggleState_Off; }

// A property's value on its way from the window's thread to the caller: cleared unless handed over.
struct OwnedVariant {
  // A move leaves the source re-initialized, so exactly one owner clears the value.
  VARIANT v;
  OwnedVariant() { VariantInit(&v); }
  OwnedVariant(OwnedVariant&& other) noexcept : v(other.v) { VariantInit(&other.v); }
  OwnedVariant& operator=(OwnedVariant&& other) noexcept {
    if (this != &other) {
      VariantClear(&v);
      v = other.v;
      VariantInit(&other.v);
    }
    return *this;
  }
  ~OwnedVariant() { VariantClear(&v); }
};

// Nothing but the call's answer.
struct NoValue {};

}  // namespace

FragmentProvider::FragmentProvider(std::shared_ptr<AutomationSite> site, AccessKey key, bool root)
    : site_(std::move(site)), key_(key), root_(root) {}

// Adds a reference only while some remain, because a provider at zero is being deleted and must
// not come back. If another thread changes the count between the load and the exchange,
// compare_exchange_weak reloads it and the loop tries again.
bool FragmentProvider::try_add_ref() {
  ULONG count = references_.load();
  while (count != 0) {
    if (references_.compare_exchange_weak(count, count + 1)) return true;
  }
  return false;
}

ULONG STDMETHODCALLTYPE FragmentProvider::AddRef() { return ++references_; }

ULONG STDMETHODCALLTYPE FragmentProvider::Release() {
  const ULONG left = --references_;
  if (left == 0) {
    // Leaving the site's table before deletion keeps provider() from handing out this pointer
    // afterwards.
    site_->forget(key_, this);
    delete this;
  }
  return left;
}

HRESULT STDMETHODCALLTYPE FragmentProvider::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // IRawElementProviderFragmentRoot is offered only by the root's provider.
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple)) {
    *out = static_cast<IRawElementProviderSimple*>(this);
  } else if (iid == __uuidof(IRawElementProviderFragment)) {
    *out = static_cast<IRawElementProviderFragment*>(this);
  } else if (iid == __uuidof(IRawElementProviderFragmentRoot) && root_) {
    *out = static_cast<IRawElementProviderFragmentRoot*>(this);
  } else {
    // Pattern interfaces only where the fragment has the pattern now.
    std::optional<Pattern> pattern;
    void* as = nullptr;
    if (iid == __uuidof(IInvokeProvider)) {
      pattern = Pattern::Invoke, as = static_cast<IInvokeProvider*>(this);
    } else if (iid == __uuidof(IToggleProvider)) {
      pattern = Pattern::Toggle, as = static_cast<IToggleProvider*>(this);
    } else if (iid == __uuidof(IRangeValueProvider)) {
      pattern = Pattern::RangeValue, as = static_cast<IRangeValueProvider*>(this);
    } else if (iid == __uuidof(ISelectionItemProvider)) {
      pattern = Pattern::SelectionItem, as = static_cast<ISelectionItemProvider*>(this);
    } else if (iid == __uuidof(IValueProvider)) {
      pattern = Pattern::Value, as = static_cast<IValueProvider*>(this);
    }
    bool has = false;
    // The result is ignored: on a time-out or a gone window `has` stays false and the interface is
    // refused.
    if (pattern) {
      (void)with_fragment(has, [wanted = *pattern](const AccessTree& t, int f, bool& has_it) {
        has_it = t.has(f, wanted);
        return S_OK;
      });
    }
    if (!has) return E_NOINTERFACE;
    *out = as;
  }
  // One reference is added for the interface handed out, whichever one it is.
  AddRef();
  return S_OK;
}

template <class T, class F>
HRESULT FragmentProvider::with_fragment(T& value, F read) {
  // What the window's thread leaves here outlives this call if need be, and so does the provider.
  struct Answer {
    // The result stays not-available when the tree is gone or no longer holds the key, since the
    // reader then never runs.
    HRESULT result = static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE);
    T value{};
  };
  // Shared with the work, so a reader that runs after the caller timed out still writes into live
  // memory.
  const auto answer = std::make_shared<Answer>();
  const RunOutcome outcome =
      site_->run([answer, self = core::ComPtr<FragmentProvider>::share(this), read = std::move(read)] {
        const AccessTree* tree = self->site_->tree();
        const int f = tree == nullptr ? -1 : tree->find(self->key_);
        if (f >= 0) answer->result = read(*tree, f, answer->value);
      });
  switch (outcome) {
    case RunOutcome::Done:
      // The value is copied out only when the work ran; otherwise the caller's value is left as it
      // was.
      value = std::move(answer->value);
      return answer->result;
    case RunOutcome::TimedOut: return static_cast<HRESULT>(UIA_E_TIMEOUT);
    case RunOutcome::Gone: break;
  }
  return static_cast<HRESULT>(UIA_E_ELEMENTNOTAVAILABLE);
}

template <class F>
HRESULT FragmentProvider::with_fragment(F read) {
  NoValue none;
  // For readers that produce only an HRESULT, the value slot is an empty placeholder.
  return with_fragment(none, [read = std::move(read)](const AccessTree& t, int f, NoValue&) { return read(t, f); });
}

core::ComPtr<FragmentProvider> FragmentProvider::provider_of(const AccessTree& tree, int f) const {
  if (f < 0) return nullptr;
  // Index 0 is the tree's root, so it gets the root kind of provider.
  return site_->provider(tree.fragment(f).key, f == 0);
}

template <class I, class F>
HRESULT FragmentProvider::navigate(I** out, F to) {
  core::ComPtr<FragmentProvider> found;
  const HRESULT result = with_fragment(found, [this, to = std::move(to)](const AccessTree& t, int f, core::ComPtr<FragmentProvider>& p) {
    // A target of -1 yields a null provider with S_OK, which is how navigation says there is
    // nothing there.
    p = provider_of(t, to(t, f));
    return S_OK;
  });
  // detach hands the found provider's reference to the caller; on failure *out stays as the caller
  // set it.
  if (SUCCEEDED(result)) *out = static_cast<I*>(found.detach());
  return result;
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FragmentProvider::GetPatternProvider(PATTERNID pattern, IUnknown** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const std::optional<Pattern> wanted = pattern_of(pattern);
  if (!wanted) return S_OK;
  bool has = false;
  const HRESULT result = with_fragment(has, [kind = *wanted](const AccessTree& t, int f, bool& has_it) {
    has_it = t.has(f, kind);
    return S_OK;
  });
  // The same object answers for every pattern, through a QueryInterface that checks the pattern
  // again.
  if (SUCCEEDED(result) && has) {
    AddRef();
    *out = static_cast<IRawElementProviderSimple*>(this);
  }
  return result;
}

HRESULT STDMETHODCALLTYPE FragmentProvider::GetPropertyValue(PROPERTYID property, VARIANT* answer) {
  if (answer == nullptr) return E_POINTER;
  VariantInit(answer);
  OwnedVariant value;
  // Only the property asked for is set; anything unlisted or not applicable stays VT_EMPTY.
  const HRESULT result = with_fragment(value, [property](const AccessTree& t, int f, OwnedVariant& owned) {
    VARIANT* out = &owned.v;
    const Accessibility& a = t.accessibility(f);
    const bool root = f == 0;
    switch (property) {
      // The window's own provider answers these for the root.
      case UIA_ControlTypePropertyId: if (!root) set_int(out, control_type(t.kind(f))); break;
      case UIA_NamePropertyId: if (!root) set_text(out, t.name(f)); break;
      case UIA_AutomationIdPropertyId: set_text(out, t.automation_id(f)); break;
      case UIA_IsKeyboardFocusablePropertyId: set_bool(out, t.focusable(f)); break;
      case UIA_HasKeyboardFocusPropertyId: if (!root) set_bool(out, t.focused(f)); break;
      case UIA_IsEnabledPropertyId: set_bool(out, t.enabled(f)); break;
      case UIA_IsOffscreenPropertyId: set_bool(out, t.offscreen(f)); break;
      case UIA_IsControlElementPropertyId:
      // Every fragment is both a control and a content element.
      case UIA_IsContentElementPropertyId: set_bool(out, true); break;
      case UIA_IsInvokePatternAvailablePropertyId: set_bool(out, t.has(f, Pattern::Invoke)); break;
      case UIA_IsTogglePatternAvailablePropertyId: set_bool(out, t.has(f, Pattern::Toggle)); break;
      case UIA_IsRangeValuePatternAvailablePropertyId: set_bool(out, t.has(f, Pattern::RangeValue)); break;
      case UIA_IsSelectionItemPatternAvailablePropertyId: set_bool(out, t.has(f, Pattern::SelectionItem)); break;
      case UIA_IsValuePatternAvailablePropertyId: set_bool(out, t.has(f, Pattern::Value)); break;
      // Pattern properties too, for clients that read them as properties.
      case UIA_ToggleToggleStatePropertyId: if (t.has(f, Pattern::Toggle)) set_int(out, toggle_state(a)); break;
      // Range properties are present whenever the fragment has a range, with no separate check of
      // the pattern.
      case UIA_RangeValueValuePropertyId: if (a.range) set_double(out, a.range->value); break;
      case UIA_RangeValueMinimumPropertyId: if (a.range) set_double(out, a.range->min); break;
      case UIA_RangeValueMaximumPropertyId: if (a.range) set_double(out, a.range->max); break;
      case UIA_RangeValueSmallChangePropertyId: if (a.range) set_double(out, a.range->step); break;
      case UIA_SelectionItemIsSelectedPropertyId:
        if (t.has(f, Pattern::SelectionItem)) set_bool(out, a.selected.value_or(false));
        break;
      case UIA_ValueValuePropertyId:
        if (const auto v = t.value(f)) {
          out->vt = VT_BSTR;
          out->bstrVal = SysAllocString(core::to_wide(*v).c_str());
        }
        break;
      // Value-pattern fragments always report read-only, matching the string SetValue, which
      // refuses every call.
      case UIA_ValueIsReadOnlyPropertyId: if (t.has(f, Pattern::Value)) set_bool(out, true); break;
      default: break;
    }
    return S_OK;
  });
  *answer = value.v;
  // Re-initialized after the copy into *answer, so the destructor frees nothing the caller now
  // owns.
  VariantInit(&value.v);
  return result;
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_HostRawElementProvider(IRawElementProviderSimple** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const UiaApi& api = uia_api();
  // Only the root has a host provider; other fragments, or a missing function, answer S_OK with
  // null.
  if (!root_ || api.host_provider_from_hwnd == nullptr) return S_OK;
  return api.host_provider_from_hwnd(site_->window(), out);
}

HRESULT STDMETHODCALLTYPE FragmentProvider::Navigate(NavigateDirection direction, IRawElementProviderFragment** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return navigate(out, [direction](const AccessTree& t, int f) {
    switch (direction) {
      case NavigateDirection_Parent: return t.parent(f);
      case NavigateDirection_NextSibling: return t.next_sibling(f);
      case NavigateDirection_PreviousSibling: return t.previous_sibling(f);
      case NavigateDirection_FirstChild: return t.first_child(f);
      case NavigateDirection_LastChild: return t.last_child(f);
    }
    // Any other direction has no target, and -1 gives a null provider.
    return -1;
  });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::GetRuntimeId(SAFEARRAY** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (root_) return S_OK;  // the window's own id stands for the root
  SAFEARRAY* ids = SafeArrayCreateVector(VT_I4, 0, 3);
  if (ids == nullptr) return E_OUTOFMEMORY;
  // UiaAppendRuntimeId followed by the key's high and low 32 bits: key 0x0000000500000009 gives
  // {UiaAppendRuntimeId, 5, 9}.
  LONG values[3] = {UiaAppendRuntimeId, static_cast<LONG>(key_ >> 32), static_cast<LONG>(key_ & 0xFFFFFFFF)};
  for (LONG i = 0; i < 3; ++i) SafeArrayPutElement(ids, &i, &values[i]);
  *out = ids;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_BoundingRectangle(UiaRect* out) {
  if (out == nullptr) return E_POINTER;
  *out = UiaRect{};
  if (root_) return S_OK;  // the window's own rectangle
  return with_fragment(*out, [this](const AccessTree& t, int f, UiaRect& box) {
    const float scale = site_->scale();
    const Rect& b = t.bounds(f);
    POINT origin{0, 0};
    ClientToScreen(site_->window(), &origin);
    // Bounds are in DIPs relative to the client area: x 10 at scale 1.5 with the client origin at
    // screen x 100 gives 100 + 15 = 115.
    box = UiaRect{origin.x + std::round(b.x * scale), origin.y + std::round(b.y * scale), std::round(b.width * scale),
                  std::round(b.height * scale)};
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::GetEmbeddedFragmentRoots(SAFEARRAY** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // No fragment hosts another root, so null is the answer.
  return S_OK;
}

HRESULT STDMETHODCALLTYPE FragmentProvider::SetFocus() {
  return with_fragment([this](const AccessTree& t, int f) {
    if (!t.focusable(f)) return static_cast<HRESULT>(UIA_E_NOTSUPPORTED);
    // The reader runs only after tree() found the fragment, which needs a live core, so core() is
    // not null here.
    site_->core()->focus_node(t.fragment(f).node);
    site_->changed();
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The root is always index 0, whatever fragment asks.
  return navigate(out, [](const AccessTree&, int) { return 0; });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return navigate(out, [this, x, y](const AccessTree& t, int) {
    POINT origin{0, 0};
    ClientToScreen(site_->window(), &origin);
    const float scale = site_->scale();
    // Converts screen pixels back to DIPs: x 250 with the origin at 100 and scale 2 gives 75.
    return t.at({static_cast<float>((x - origin.x) / scale), static_cast<float>((y - origin.y) / scale)});
  });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::GetFocus(IRawElementProviderFragment** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Focus on the root (0) or on nothing gives a null provider rather than the root itself.
  return navigate(out, [](const AccessTree& t, int) { return t.focus() > 0 ? t.focus() : -1; });
}

HRESULT FragmentProvider::act(const AccessTree& t, int f, Pattern pattern) {
  // The pattern is checked before enabled, so an unsupported call reports not supported even on a
  // disabled fragment.
  if (!t.has(f, pattern)) return static_cast<HRESULT>(UIA_E_NOTSUPPORTED);
  if (!t.enabled(f)) return static_cast<HRESULT>(UIA_E_ELEMENTNOTENABLED);
  // Invoke, Toggle, Select and AddToSelection all end in this same activation of the fragment's
  // node.
  site_->core()->activate(t.fragment(f).node);
  site_->changed();
  return S_OK;
}

HRESULT FragmentProvider::click(Pattern pattern) {
  return with_fragment([this, pattern](const AccessTree& t, int f) { return act(t, f, pattern); });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::Invoke() { return click(Pattern::Invoke); }

HRESULT STDMETHODCALLTYPE FragmentProvider::Toggle() { return click(Pattern::Toggle); }

HRESULT STDMETHODCALLTYPE FragmentProvider::get_ToggleState(ToggleState* out) {
  if (out == nullptr) return E_POINTER;
  return with_fragment(*out, [](const AccessTree& t, int f, ToggleState& state) {
    state = toggle_state(t.accessibility(f));
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::SetValue(double value) {
  return with_fragment([this, value](const AccessTree& t, int f) {
    const Accessibility& a = t.accessibility(f);
    if (!a.range || !a.set_value) return static_cast<HRESULT>(UIA_E_NOTSUPPORTED);
    // Out of range is refused, as the pattern asks; inside it the slider rounds as it likes.
    if (!std::isfinite(value) || value < a.range->min || value > a.range->max) return E_INVALIDARG;
    // With a range of 0 to 10, a value of 12 or NaN is refused above, while 7.5 reaches the core
    // as a float.
    site_->core()->set_value(t.fragment(f).node, static_cast<float>(value));
    site_->changed();
    return S_OK;
  });
}

namespace {

// Reads one field of the fragment's slider range, or returns UIA_E_NOTSUPPORTED when it has none.
template <class F>
HRESULT range_field(const AccessTree& t, int f, double* out, F field) {
  const Accessibility& a = t.accessibility(f);
  if (!a.range) return static_cast<HRESULT>(UIA_E_NOTSUPPORTED);
  *out = field(*a.range);
  return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE FragmentProvider::get_Value(double* out) {
  if (out == nullptr) return E_POINTER;
  return with_fragment(*out, [](const AccessTree& t, int f, double& v) { return range_field(t, f, &v, [](const SliderRange& r) { return r.value; }); });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_Maximum(double* out) {
  if (out == nullptr) return E_POINTER;
  return with_fragment(*out, [](const AccessTree& t, int f, double& v) { return range_field(t, f, &v, [](const SliderRange& r) { return r.max; }); });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_Minimum(double* out) {
  if (out == nullptr) return E_POINTER;
  return with_fragment(*out, [](const AccessTree& t, int f, double& v) { return range_field(t, f, &v, [](const SliderRange& r) { return r.min; }); });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_LargeChange(double* out) {
  if (out == nullptr) return E_POINTER;
  // Page keys are not a slider gesture here: the large change is the small one.
  return with_fragment(*out, [](const AccessTree& t, int f, double& v) { return range_field(t, f, &v, [](const SliderRange& r) { return r.step; }); });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_SmallChange(double* out) {
  if (out == nullptr) return E_POINTER;
  return with_fragment(*out, [](const AccessTree& t, int f, double& v) { return range_field(t, f, &v, [](const SliderRange& r) { return r.step; }); });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_IsReadOnly(BOOL* out) {
  if (out == nullptr) return E_POINTER;
  return with_fragment(*out, [](const AccessTree& t, int f, BOOL& read_only) {
    const Accessibility& a = t.accessibility(f);
    // Writable only when the fragment has both a range and a setter, the same test
    // SetValue(double) makes.
    read_only = a.range && a.set_value ? FALSE : TRUE;
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::Select() { return click(Pattern::SelectionItem); }

HRESULT STDMETHODCALLTYPE FragmentProvider::AddToSelection() {
  // One chosen item at a time: adding is choosing, when nothing else is chosen.
  return with_fragment([this](const AccessTree& t, int f) {
    if (!t.has(f, Pattern::SelectionItem)) return static_cast<HRESULT>(UIA_E_NOTSUPPORTED);
    if (t.accessibility(f).selected.value_or(false)) return S_OK;
    // Another selected item among the parent's children blocks the add. With siblings A selected
    // and B not, adding B fails, while adding A succeeds at once.
    const int group = t.parent(f);
    for (int other = group < 0 ? -1 : t.first_child(group); other >= 0; other = t.next_sibling(other)) {
      if (other != f && t.has(other, Pattern::SelectionItem) && t.accessibility(other).selected.value_or(false)) {
        return static_cast<HRESULT>(UIA_E_INVALIDOPERATION);
      }
    }
    return act(t, f, Pattern::SelectionItem);
  });
}

// Removing is never allowed, whatever the fragment.
HRESULT STDMETHODCALLTYPE FragmentProvider::RemoveFromSelection() { return static_cast<HRESULT>(UIA_E_INVALIDOPERATION); }

HRESULT STDMETHODCALLTYPE FragmentProvider::get_IsSelected(BOOL* out) {
  if (out == nullptr) return E_POINTER;
  return with_fragment(*out, [](const AccessTree& t, int f, BOOL& selected) {
    selected = t.accessibility(f).selected.value_or(false) ? TRUE : FALSE;
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE FragmentProvider::get_SelectionContainer(IRawElementProviderSimple** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  return navigate(out, [](const AccessTree& t, int f) { return t.parent(f); });
}

// String values cannot be set on any fragment.
HRESULT STDMETHODCALLTYPE FragmentProvider::SetValue(LPCWSTR) { return static_cast<HRESULT>(UIA_E_ELEMENTNOTENABLED); }

HRESULT STDMETHODCALLTYPE FragmentProvider::get_Value(BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  std::wstring value;
  const HRESULT result = with_fragment(value, [](const AccessTree& t, int f, std::wstring& text) {
    // A fragment with no value reads as the empty string.
    text = core::to_wide(t.value(f).value_or(std::string()));
    return S_OK;
  });
  // Allocated only after a successful read, so a failed call leaves *out null.
  if (SUCCEEDED(result)) *out = SysAllocString(value.c_str());
  return result;
}

}  // namespace nesk::ui::win32
