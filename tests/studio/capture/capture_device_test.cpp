/*
 * Tests create_capture_device against the scripted fake platform, and find_export against the DLLs
 * of the running system. Each fixture test changes one fake setting, makes a single call and
 * checks the exact error text that comes back. The CaptureTest teardown also checks that no
 * capture object outlives the test, so failure paths are checked for leaks as well. The
 * find_export tests use no fixture, so they need the real d3d11.dll.
 */
#include <gtest/gtest.h>

#include "capture_fixture.h"
#include "studio/capture/capture_device.h"
#include "studio/capture/capture_exports.h"

namespace nesk::studio {
namespace {

class CreateDeviceTest : public CaptureTest {};

// On success all three handles are set: the D3D11 device, its context and the converted capture
// device.
TEST_F(CreateDeviceTest, HoldsTheDeviceItsContextAndTheCaptureDevice) {
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_TRUE(device.ok()) << device.error().full_text();
  EXPECT_TRUE(device.value().device);
  EXPECT_TRUE(device.value().context);
  EXPECT_TRUE(device.value().capture_device);
}

TEST_F(CreateDeviceTest, UnsupportedCapture) {
  // When capture is reported as unsupported by a query that succeeded, the error is a fixed
  // message rather than an HRESULT text.
  fake.supported = false;
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().full_text(), "Windows Graphics Capture unavailable");
}

TEST_F(CreateDeviceTest, FailingSupportQueryIsItsError) {
  // When the support query itself fails, its own HRESULT error comes back, not the unsupported
  // message.
  fake.supported_result = E_ACCESSDENIED;
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().full_text(), hresult_error(E_ACCESSDENIED).full_text());
}

TEST_F(CreateDeviceTest, UnregisteredCaptureClassIsTheSystemError) {
  // Only the session class factory fails here. The check looks for the os error number inside the
  // message, so it holds whatever text surrounds that number.
  fake.factory_results[GRAPHICS_CAPTURE_SESSION_CLASS] = REGDB_E_CLASSNOTREG;
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_NE(device.error().message.find("(os error 2147746132)"), std::string::npos) << device.error().message;
}

TEST_F(CreateDeviceTest, DeviceCreationFailure) {
  // The device call fails, and its HRESULT is passed back unchanged.
  fake.device_result = DXGI_ERROR_UNSUPPORTED;
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().full_text(), hresult_error(DXGI_ERROR_UNSUPPORTED).full_text());
}

TEST_F(CreateDeviceTest, SuccessWithoutADevice) {
  // The device call succeeds but hands back no device, so the error text names the missing object.
  fake.device_missing = true;
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().full_text(), "D3D11 device");
}

TEST_F(CreateDeviceTest, ConversionFailureIsItsError) {
  // Only the message is compared below, so the scripted cause {"x"} does not affect the check, and
  // the conversion error's message is passed through as it is.
  fake.conversion_error = core::Error{"CreateDirect3D11DeviceFromDXGIDevice missing from d3d11.dll", {"x"}};
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().message, "CreateDirect3D11DeviceFromDXGIDevice missing from d3d11.dll");
}

TEST_F(CreateDeviceTest, ConversionWithoutAnObjectIsAnError) {
  // The conversion succeeds but yields no object, which is turned into an error of its own.
  fake.conversion_missing = true;
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().full_text(), "CreateDirect3D11DeviceFromDXGIDevice returned no object");
}

TEST_F(CreateDeviceTest, MissingContextIsCheckedLast) {
  // With only the context missing, its error is reported.
  fake.context_missing = true;
  core::Result<CaptureDevice> device = create_capture_device(fake.platform());
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().full_text(), "D3D11 context");
  // With the conversion also missing, the conversion error wins, which shows that the context is
  // checked after the conversion.
  fake.context_missing = true;
  fake.conversion_missing = true;
  device = create_capture_device(fake.platform());
  EXPECT_EQ(device.error().full_text(), "CreateDirect3D11DeviceFromDXGIDevice returned no object");
}

// The message names both the function and the DLL, and the only cause is the OS text for a
// procedure that was not found.
TEST(FindExport, AMissingExportIsAnErrorValue) {
  core::Result<void*> found = find_export(L"d3d11.dll", "NoSuchFunctionInD3D11");
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error().message, "NoSuchFunctionInD3D11 missing from d3d11.dll");
  EXPECT_EQ(found.error().causes, std::vector<std::string>{core::os_error(ERROR_PROC_NOT_FOUND).message});
}

// A DLL that cannot be loaded yields a "not available" message. Its causes are not checked.
TEST(FindExport, AMissingDllIsAnErrorValue) {
  core::Result<void*> found = find_export(L"no-such-library-nesk.dll", "Anything");
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error().message, "no-such-library-nesk.dll not available");
}

// D3D11CreateDevice is exported by d3d11.dll, so a non-null address comes back.
TEST(FindExport, FindsAPresentExport) {
  core::Result<void*> found = find_export(L"d3d11.dll", "D3D11CreateDevice");
  ASSERT_TRUE(found.ok()) << found.error().full_text();
  EXPECT_NE(found.value(), nullptr);
}

}  // namespace
}  // namespace nesk::studio
