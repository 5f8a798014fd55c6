/*
 * Declares the UI Automation pieces this program needs. At global scope these are error HRESULTs,
 * runtime-id and root-object constants, two enums, and five pattern provider interfaces with their
 * interface ids. Inside nesk::ui::win32::uia are the control type and event ids, plus the function
 * pointer types that UiaApi fills from the module's exports at run time.
 */
#pragma once

// The parts of UI Automation that mingw-w64's headers leave out, declared from the documented
// ABI: the pattern provider interfaces, control type and event ids, the enums they use, and the
// signatures of the functions loaded from uiautomationcore.dll at run time (there is no import
// library for it).

#include <windows.h>

#include <oleauto.h>
// Not <uiautomation.h>: its uiautomationcoreapi.h names a parameter "new" and is no C++.
#include <uiautomationclient.h>
#include <uiautomationcore.h>

// Error HRESULTs a provider may return to automation clients.
#define UIA_E_ELEMENTNOTENABLED 0x80040200
#define UIA_E_ELEMENTNOTAVAILABLE 0x80040201
#define UIA_E_NOTSUPPORTED 0x80040204
#define UIA_E_INVALIDOPERATION 0x80131509
#define UIA_E_TIMEOUT 0x80131505
// Placed first in a runtime id array, so that UI Automation adds the host's own part to it.
#define UiaAppendRuntimeId 3
// The object id in WM_GETOBJECT's lparam that asks for the UI Automation root provider.
#define UiaRootObjectId -25

// The values that IToggleProvider::get_ToggleState reports.
enum ToggleState { ToggleState_Off = 0, ToggleState_On = 1, ToggleState_Indeterminate = 2 };

// The kinds passed to RaiseStructureChangedEventFn; the numeric values must match what the system
// expects.
enum StructureChangeType {
  StructureChangeType_ChildAdded = 0,
  StructureChangeType_ChildRemoved = 1,
  StructureChangeType_ChildrenInvalidated = 2,
  StructureChangeType_ChildrenBulkAdded = 3,
  StructureChangeType_ChildrenBulkRemoved = 4,
  StructureChangeType_ChildrenReordered = 5,
};

// Each interface lists its methods in vtable order. That order must match the system's exactly,
// because a method out of place would be called through the wrong slot.
MIDL_INTERFACE("54fcb24b-e18e-47a2-b4d3-eccbe77599a2")
IInvokeProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};
// Ties the interface id to the type under mingw-w64, so that __uuidof and typed QueryInterface
// helpers work for it.
__CRT_UUID_DECL(IInvokeProvider, 0x54fcb24b, 0xe18e, 0x47a2, 0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2)

MIDL_INTERFACE("56d00bd0-c4f4-433c-a836-1a52a57e0892")
IToggleProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ToggleState(enum ToggleState* state) = 0;
};
__CRT_UUID_DECL(IToggleProvider, 0x56d00bd0, 0xc4f4, 0x433c, 0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e, 0x08, 0x92)

MIDL_INTERFACE("36dc7aef-33e6-4691-afe1-2be7274b3d33")
IRangeValueProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(double value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(double* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Maximum(double* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Minimum(double* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LargeChange(double* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SmallChange(double* value) = 0;
};
// SetValue and the getters use the provider's own units, with the range given by Minimum and
// Maximum.
__CRT_UUID_DECL(IRangeValueProvider, 0x36dc7aef, 0x33e6, 0x4691, 0xaf, 0xe1, 0x2b, 0xe7, 0x27, 0x4b, 0x3d, 0x33)

MIDL_INTERFACE("2acad808-b2d4-452d-a407-91ff1ad167b2")
ISelectionItemProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* selected) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** container) = 0;
};
// get_SelectionContainer hands out a provider reference that the caller then owns.
__CRT_UUID_DECL(ISelectionItemProvider, 0x2acad808, 0xb2d4, 0x452d, 0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2)

MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* read_only) = 0;
};
// get_Value returns a BSTR that the caller frees, following COM's usual rule for out strings.
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a)

namespace nesk::ui::win32::uia {

// Control types.
constexpr CONTROLTYPEID kButton = 50000;
constexpr CONTROLTYPEID kCheckBox = 50002;
constexpr CONTROLTYPEID kEdit = 50004;
constexpr CONTROLTYPEID kImage = 50006;
constexpr CONTROLTYPEID kListItem = 50007;
constexpr CONTROLTYPEID kList = 50008;
constexpr CONTROLTYPEID kRadioButton = 50013;
constexpr CONTROLTYPEID kSlider = 50015;
constexpr CONTROLTYPEID kText = 50020;
constexpr CONTROLTYPEID kToolBar = 50021;
constexpr CONTROLTYPEID kToolTip = 50022;
constexpr CONTROLTYPEID kGroup = 50026;
constexpr CONTROLTYPEID kWindow = 50032;

// Events.
constexpr EVENTID kStructureChanged = 20002;
// The event raised through RaiseAutomationEventFn when focus moves between elements.
constexpr EVENTID kFocusChanged = 20005;

// The functions this program uses, as uiautomationcore.dll exports them.
using ReturnRawElementProviderFn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseAutomationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
using RaisePropertyChangedEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT);
using RaiseStructureChangedEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, StructureChangeType, int*, int);
using ClientsAreListeningFn = BOOL(WINAPI*)();
using DisconnectProviderFn = HRESULT(WINAPI*)(IRawElementProviderSimple*);

}  // namespace nesk::ui::win32::uia
