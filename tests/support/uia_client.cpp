/*
 * Loads five node functions of uiautomationcore.dll once, on first use, into a table that every
 * later call reads. UiaClient's ok() says whether every one was found, and its methods call them
 * unchecked. UiaNode owns one node and releases it when destroyed or assigned over. navigate
 * passes a kConditionTrue condition and a cache request, then turns the first element of the
 * returned array into a node. walk chains first-child and next-sibling steps depth first, reading
 * each node below the start.
 */
#include "support/uia_client.h"

#include <utility>

#include "ui/win32/uia_api.h"

namespace nesk::testing {
namespace {

// Laid out as the structs UiaNavigate takes by pointer, since this file builds them itself rather
// than including the header that declares them.
enum ConditionKind { kConditionTrue = 0 };
struct Condition {
  int kind;
};
struct CacheRequest {
  Condition* view;
  int scope;  // TreeScope_Element
  PROPERTYID* properties;
  int property_count;
  PATTERNID* patterns;
  int pattern_count;
  int element_mode;  // AutomationElementMode_Full
};

using NodeFromHandleFn = HRESULT(WINAPI*)(HWND, HUIANODE*);
using NodeReleaseFn = BOOL(WINAPI*)(HUIANODE);
using GetPropertyValueFn = HRESULT(WINAPI*)(HUIANODE, PROPERTYID, VARIANT*);
using NavigateFn = HRESULT(WINAPI*)(HUIANODE, NavigateDirection, Condition*, CacheRequest*, SAFEARRAY**, BSTR*);
using NodeFromVariantFn = HRESULT(WINAPI*)(VARIANT*, HUIANODE*);

struct Functions {
  NodeFromHandleFn from_handle = nullptr;
  NodeReleaseFn release = nullptr;
  GetPropertyValueFn property = nullptr;
  NavigateFn navigate = nullptr;
  NodeFromVariantFn from_variant = nullptr;
};

const Functions& functions() {
  // Loaded once, as a function-local static; the module is never freed, so the pointers stay valid
  // for the life of the process. A missing DLL leaves all five null.
  static const Functions f = [] {
    Functions loaded;
    const HMODULE module = LoadLibraryW(L"uiautomationcore.dll");
    if (module == nullptr) return loaded;
    ui::win32::load_function(module, "UiaNodeFromHandle", loaded.from_handle);
    ui::win32::load_function(module, "UiaNodeRelease", loaded.release);
    ui::win32::load_function(module, "UiaGetPropertyValue", loaded.property);
    ui::win32::load_function(module, "UiaNavigate", loaded.navigate);
    ui::win32::load_function(module, "UiaHUiaNodeFromVariant", loaded.from_variant);
    return loaded;
  }();
  return f;
}

}  // namespace

UiaNode& UiaNode::operator=(UiaNode&& other) noexcept {
  if (this != &other) {
    // The node held before is released before the other's is taken; the other's pointer is left
    // null so its destructor releases nothing.
    if (node_ != nullptr) functions().release(node_);
    node_ = std::exchange(other.node_, nullptr);
  }
  return *this;
}

UiaNode::~UiaNode() {
  if (node_ != nullptr) functions().release(node_);
}

UiaClient::UiaClient() {
  const Functions& f = functions();
  ok_ = f.from_handle && f.release && f.property && f.navigate && f.from_variant;
}

UiaNode UiaClient::from_window(HWND window) const {
  HUIANODE node = nullptr;
  if (FAILED(functions().from_handle(window, &node))) return {};
  return UiaNode(node);
}

UiaNode UiaClient::navigate(const UiaNode& node, NavigateDirection direction) const {
  Condition all{kConditionTrue};
  CacheRequest request{&all, 1, nullptr, 0, nullptr, 0, 1};
  SAFEARRAY* data = nullptr;
  BSTR structure = nullptr;
  // A failed call or a missing array gives an empty node; the structure string is freed either
  // way, and SysFreeString accepts null.
  if (FAILED(functions().navigate(node.get(), direction, &all, &request, &data, &structure)) || data == nullptr) {
    SysFreeString(structure);
    return {};
  }
  // The found element's cached values; the node comes first.
  LONG index[2] = {0, 0};
  VARIANT first;
  VariantInit(&first);
  HUIANODE found = nullptr;
  // If reading the element or converting it fails, found stays null and the result is empty, as
  // when there is no element.
  if (SUCCEEDED(SafeArrayGetElement(data, index, &first))) functions().from_variant(&first, &found);
  VariantClear(&first);
  SafeArrayDestroy(data);
  SysFreeString(structure);
  return UiaNode(found);
}

VARIANT UiaClient::property(const UiaNode& node, PROPERTYID id, HRESULT* result) const {
  VARIANT v;
  VariantInit(&v);
  const HRESULT hr = functions().property(node.get(), id, &v);
  if (result != nullptr) *result = hr;
  return v;
}

UiaRead UiaClient::read(const UiaNode& node) const {
  UiaRead r;
  const auto text = [&](PROPERTYID id) {
    VARIANT v = property(node, id);
    std::wstring s = v.vt == VT_BSTR && v.bstrVal != nullptr ? std::wstring(v.bstrVal) : std::wstring();
    VariantClear(&v);
    return s;
  };
  const auto flag = [&](PROPERTYID id) -> std::optional<bool> {
    const VARIANT v = property(node, id);
    if (v.vt != VT_BOOL) return std::nullopt;
    return v.boolVal != VARIANT_FALSE;
  };
  const VARIANT type = property(node, UIA_ControlTypePropertyId);
  if (type.vt == VT_I4) r.control_type = type.lVal;
  r.name = text(UIA_NamePropertyId);
  r.automation_id = text(UIA_AutomationIdPropertyId);
  r.enabled = flag(UIA_IsEnabledPropertyId);
  r.focused = flag(UIA_HasKeyboardFocusPropertyId);
  return r;
}

std::vector<UiaRead> UiaClient::walk(const UiaNode& node) const {
  std::vector<UiaRead> found;
  // Each move assignment releases the previous sibling, so the recursion holds one node per level
  // at a time.
  for (UiaNode child = navigate(node, NavigateDirection_FirstChild); child;
       child = navigate(child, NavigateDirection_NextSibling)) {
    found.push_back(read(child));
    std::vector<UiaRead> below = walk(child);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

}  // namespace nesk::testing
