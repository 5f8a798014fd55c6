#pragma once

#include <windows.h>

#include <oleauto.h>
// Not <uiautomation.h>: its uiautomationcoreapi.h names a parameter "new" and is no C++.
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <utility>

#include <optional>
#include <string>
#include <vector>

// A UI Automation client for tests over uiautomationcore.dll's node functions (the ones Wine 8
// implements), loaded with GetProcAddress: nodes from a window, their properties, navigation.
// Wine 8's client reads no pattern values (toggle state, selection, range value): those are
// read from the providers themselves.
namespace nesk::testing {

// A node of uiautomationcore's client, opaque.
using HUIANODE = struct UiaNodeOpaque*;

class UiaNode {
 public:
  UiaNode() = default;
  explicit UiaNode(HUIANODE node) : node_(node) {}
  UiaNode(UiaNode&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  UiaNode& operator=(UiaNode&& other) noexcept;
  ~UiaNode();
  HUIANODE get() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }

 private:
  HUIANODE node_ = nullptr;
};

// What a test reads of one node.
struct UiaRead {
  int control_type = 0;
  std::wstring name;
  std::wstring automation_id;
  std::optional<bool> enabled;
  std::optional<bool> focused;
};

class UiaClient {
 public:
  UiaClient();
  // Whether every function the client needs was found.
  bool ok() const { return ok_; }

  UiaNode from_window(HWND window) const;
  // The first child, next sibling and so on; empty where there is none.
  UiaNode navigate(const UiaNode& node, NavigateDirection direction) const;
  // The value as a VARIANT, VT_EMPTY when the node has none; the HRESULT of the call in `result`.
  VARIANT property(const UiaNode& node, PROPERTYID id, HRESULT* result = nullptr) const;
  UiaRead read(const UiaNode& node) const;
  // Every node below `node` in navigation order (depth first).
  std::vector<UiaRead> walk(const UiaNode& node) const;

 private:
  bool ok_ = false;
};

}  // namespace nesk::testing
