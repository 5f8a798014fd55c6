#pragma once

#include <atomic>
#include <memory>

#include "core/com_ptr.h"
#include "ui/access/access_tree.h"
#include "ui/win32/uia_declarations.h"

namespace nesk::ui::win32 {

class AutomationSite;

// One fragment of a window for UI Automation, named by its key and read from the window's last
// frame on every call, so it never holds anything of a frame. The root also answers as the
// fragment root. Patterns are the provider itself, asked for by interface: Invoke, Toggle,
// SelectionItem and SetFocus do what a click or Tab does, through the element's own handlers.
class FragmentProvider final : public IRawElementProviderSimple,
                               public IRawElementProviderFragment,
                               public IRawElementProviderFragmentRoot,
                               public IInvokeProvider,
                               public IToggleProvider,
                               public IRangeValueProvider,
                               public ISelectionItemProvider,
                               public IValueProvider {
 public:
  FragmentProvider(std::shared_ptr<AutomationSite> site, AccessKey key, bool root);

  AccessKey key() const { return key_; }
  // A new reference unless the last one is being dropped on another thread.
  bool try_add_ref();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override;

  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override;

  // IRawElementProviderFragmentRoot
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override;

  // IInvokeProvider
  HRESULT STDMETHODCALLTYPE Invoke() override;
  // IToggleProvider
  HRESULT STDMETHODCALLTYPE Toggle() override;
  HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* out) override;
  // IRangeValueProvider
  HRESULT STDMETHODCALLTYPE SetValue(double value) override;
  HRESULT STDMETHODCALLTYPE get_Value(double* out) override;
  HRESULT STDMETHODCALLTYPE get_Maximum(double* out) override;
  HRESULT STDMETHODCALLTYPE get_Minimum(double* out) override;
  HRESULT STDMETHODCALLTYPE get_LargeChange(double* out) override;
  HRESULT STDMETHODCALLTYPE get_SmallChange(double* out) override;
  // Both the range and the value pattern: a slider is writable, a text's value never is.
  HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* out) override;
  // ISelectionItemProvider
  HRESULT STDMETHODCALLTYPE Select() override;
  HRESULT STDMETHODCALLTYPE AddToSelection() override;
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
  HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** out) override;
  // IValueProvider
  HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* out) override;

 private:
  ~FragmentProvider() = default;
  // Runs `read(tree, f, value)` on the window's thread with this fragment of the last frame and
  // answers what it answered, with what it left in `value`. The work owns its answer and a
  // reference to this provider, and captures nothing of the caller's by reference: a caller
  // whose window stayed busy past the time limit hears UIA_E_TIMEOUT and is gone when it runs.
  // The element is not available when the window or the fragment is gone.
  template <class T, class F>
  HRESULT with_fragment(T& value, F read);
  // The same for calls that answer nothing but their result: `read(tree, f)`.
  template <class F>
  HRESULT with_fragment(F read);
  // Hands out (a new reference in `out`) the provider of the fragment `to(tree, f)` names, or
  // nothing for -1.
  template <class I, class F>
  HRESULT navigate(I** out, F to);
  core::ComPtr<FragmentProvider> provider_of(const AccessTree& tree, int f) const;
  // The fragment's click, for the patterns that act as one; `act` on the window's thread.
  HRESULT click(Pattern pattern);
  HRESULT act(const AccessTree& t, int f, Pattern pattern);

  std::atomic<ULONG> references_{1};
  std::shared_ptr<AutomationSite> site_;
  AccessKey key_;
  bool root_;
};

}  // namespace nesk::ui::win32
