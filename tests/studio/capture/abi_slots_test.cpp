/*
 * Checks the hand-declared screen-capture and Direct3D interop interfaces against their vtable
 * slots and interface IDs. Raw<I> casts a RawObject to I*, and the object's first member points at
 * sixteen entries that each store their own index. Calling a method through that pointer therefore
 * records which entry the declaration maps the method to. Interfaces that expose IInspectable
 * begin their own methods at slot 6, after three IUnknown and three IInspectable slots. Interfaces
 * built on IUnknown alone begin at 3.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "studio/capture/graphics_capture_abi.h"

// Calls every declared method through an object whose vtable only records the slot it was called
// through. The expected numbers are the documented slot positions, written out by hand, so a
// declaration in the wrong order fails here even though fakes built from it would agree with it.
namespace nesk::studio {
namespace {

// The vtable pointer comes first, as in a COM object; called stays -1 until a method runs.
struct RawObject {
  void* const* vtable;
  int called = -1;
};

// Each entry reads only self; the other arguments the declared method passes are never read, so
// null pointers are enough.
template <int N>
HRESULT STDMETHODCALLTYPE record_slot(RawObject* self) {
  self->called = N;
  return S_OK;
}

template <int... N>
constexpr auto make_vtable(std::integer_sequence<int, N...>) {
  // Entry N points at record_slot<N>, so the recorded number equals the entry's index.
  return std::array<void*, sizeof...(N)>{reinterpret_cast<void*>(&record_slot<N>)...};
}

// Sixteen entries cover the highest slot tested, 11, with room to spare.
const auto raw_vtable = make_vtable(std::make_integer_sequence<int, 16>());

template <class I>
struct Raw {
  RawObject object{raw_vtable.data()};
  I* operator->() { return reinterpret_cast<I*>(&object); }
  // Returns the slot of the most recent call, or -1 if no method was called.
  int slot() const { return object.called; }
};

TEST(AbiSlots, CaptureItem) {
  Raw<IGraphicsCaptureItem> item;
  // The null arguments are never dereferenced, because record_slot reads only self.
  item->get_DisplayName(nullptr);
  EXPECT_EQ(item.slot(), 6);
  item->get_Size(nullptr);
  EXPECT_EQ(item.slot(), 7);
  item->add_Closed(nullptr, nullptr);
  EXPECT_EQ(item.slot(), 8);
  item->remove_Closed(EventRegistrationToken{});
  EXPECT_EQ(item.slot(), 9);
}

TEST(AbiSlots, CaptureItemInterop) {
  Raw<IGraphicsCaptureItemInterop> interop;
  interop->CreateForWindow(nullptr, IID_IUnknown, nullptr);
  EXPECT_EQ(interop.slot(), 3);
  interop->CreateForMonitor(nullptr, IID_IUnknown, nullptr);
  EXPECT_EQ(interop.slot(), 4);
}

TEST(AbiSlots, Sessions) {
  Raw<IGraphicsCaptureSession> session;
  session->StartCapture();
  EXPECT_EQ(session.slot(), 6);
  Raw<IGraphicsCaptureSession2> session2;
  session2->get_IsCursorCaptureEnabled(nullptr);
  EXPECT_EQ(session2.slot(), 6);
  session2->put_IsCursorCaptureEnabled(1);
  EXPECT_EQ(session2.slot(), 7);
  Raw<IGraphicsCaptureSessionStatics> statics;
  statics->IsSupported(nullptr);
  EXPECT_EQ(statics.slot(), 6);
}

TEST(AbiSlots, FramePool) {
  Raw<IDirect3D11CaptureFramePool> pool;
  pool->Recreate(nullptr, 0, 0, SizeInt32{});
  EXPECT_EQ(pool.slot(), 6);
  pool->TryGetNextFrame(nullptr);
  EXPECT_EQ(pool.slot(), 7);
  pool->add_FrameArrived(nullptr, nullptr);
  EXPECT_EQ(pool.slot(), 8);
  pool->remove_FrameArrived(EventRegistrationToken{});
  EXPECT_EQ(pool.slot(), 9);
  // Slots follow declaration order, so one misplaced method shifts every slot after it and fails
  // the checks below it.
  pool->CreateCaptureSession(nullptr, nullptr);
  EXPECT_EQ(pool.slot(), 10);
  pool->get_DispatcherQueue(nullptr);
  EXPECT_EQ(pool.slot(), 11);
  Raw<IDirect3D11CaptureFramePoolStatics2> statics;
  statics->CreateFreeThreaded(nullptr, 0, 0, SizeInt32{}, nullptr);
  EXPECT_EQ(statics.slot(), 6);
}

TEST(AbiSlots, FrameAndHandler) {
  Raw<IDirect3D11CaptureFrame> frame;
  frame->get_Surface(nullptr);
  EXPECT_EQ(frame.slot(), 6);
  frame->get_SystemRelativeTime(nullptr);
  EXPECT_EQ(frame.slot(), 7);
  frame->get_ContentSize(nullptr);
  EXPECT_EQ(frame.slot(), 8);
  Raw<IFrameArrivedHandler> handler;
  handler->Invoke(nullptr, nullptr);
  EXPECT_EQ(handler.slot(), 3);
}

TEST(AbiSlots, DirectXInterop) {
  Raw<IClosable> closable;
  closable->Close();
  EXPECT_EQ(closable.slot(), 6);
  Raw<IDirect3DDevice> device;
  device->Trim();
  EXPECT_EQ(device.slot(), 6);
  Raw<IDirect3DDxgiInterfaceAccess> access;
  access->GetInterface(IID_IUnknown, nullptr);
  EXPECT_EQ(access.slot(), 3);
}

TEST(AbiSlots, InterfaceIds) {
  // The documented IIDs, spelled as in the documentation.
  const auto text = [](const GUID& id) {
    wchar_t buffer[64] = {};
    // StringFromGUID2 writes braces and uppercase hex, so a 64-character buffer holds the 38
    // characters and the terminating NUL.
    StringFromGUID2(id, buffer, 64);
    return std::wstring(buffer);
  };
  // __uuidof reads the ID attached to each declaration, so a mistyped attribute shows up as a
  // string mismatch.
  EXPECT_EQ(text(__uuidof(IGraphicsCaptureItem)), L"{79C3F95B-31F7-4EC2-A464-632EF5D30760}");
  EXPECT_EQ(text(__uuidof(IGraphicsCaptureItemInterop)), L"{3628E81B-3CAC-4C60-B7F4-23CE0E0C3356}");
  EXPECT_EQ(text(__uuidof(IGraphicsCaptureSession)), L"{814E42A9-F70F-4AD7-939B-FDDCC6EB880D}");
  EXPECT_EQ(text(__uuidof(IGraphicsCaptureSession2)), L"{2C39AE40-7D2E-5044-804E-8B6799D4CF9E}");
  EXPECT_EQ(text(__uuidof(IGraphicsCaptureSessionStatics)), L"{2224A540-5974-49AA-B232-0882536F4CB5}");
  EXPECT_EQ(text(__uuidof(IFrameArrivedHandler)), L"{51A947F7-79CF-5A3E-A3A5-1289CFA6DFE8}");
  EXPECT_EQ(text(__uuidof(IDirect3D11CaptureFrame)), L"{FA50C623-38DA-4B32-ACF3-FA9734AD800E}");
  EXPECT_EQ(text(__uuidof(IDirect3D11CaptureFramePool)), L"{24EB6D22-1975-422E-82E7-780DBD8DDF24}");
  EXPECT_EQ(text(__uuidof(IDirect3D11CaptureFramePoolStatics2)), L"{589B103F-6BBC-5DF5-A991-02E28B3B66D5}");
  EXPECT_EQ(text(__uuidof(IClosable)), L"{30D5A829-7FA4-4026-83BB-D75BAE4EA99E}");
  EXPECT_EQ(text(__uuidof(IDirect3DDevice)), L"{A37624AB-8D5F-4650-9D3E-9EAE3D9BC670}");
  EXPECT_EQ(text(__uuidof(IDirect3DDxgiInterfaceAccess)), L"{A9B3D012-3DF2-4EE3-B8D1-8695F457D3C1}");
}

}  // namespace
}  // namespace nesk::studio
