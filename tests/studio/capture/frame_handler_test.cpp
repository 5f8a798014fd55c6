/*
 * Tests the capture frame handler as a COM object, along with the one-slot signal channel it sends
 * through. The fixture builds a channel, hands the sender to FrameArrivedHandler::create and keeps
 * the receiver. Each Invoke on the handler therefore shows up as at most one pending signal on the
 * receiver. TearDown drops the handler and checks that the live capture object count is back where
 * SetUp read it.
 */
#include <gtest/gtest.h>

#include <objidl.h>

#include <chrono>
#include <thread>
#include <vector>

#include "studio/capture/capture_com_object.h"
#include "studio/capture/capture_frame_handler.h"

namespace nesk::studio {
namespace {

using namespace std::chrono_literals;

class FrameHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alive_before_ = live_capture_objects().load();
    FrameSignalChannel channel = make_frame_signal_channel();
    receiver = std::move(channel.receiver);
    // adopt takes the reference that create returns without adding one, so the count starts at 1.
    handler = core::ComPtr<IFrameArrivedHandler>::adopt(FrameArrivedHandler::create(std::move(channel.sender)));
  }
  void TearDown() override {
    handler.reset();
    EXPECT_EQ(live_capture_objects().load(), alive_before_);
  }

  // The count after one more AddRef and Release.
  ULONG references() {
    // Release returns the count left after it, which equals the count before this AddRef and
    // Release pair.
    handler->AddRef();
    return handler->Release();
  }

  FrameSignalReceiver receiver;
  core::ComPtr<IFrameArrivedHandler> handler;

 private:
  std::int64_t alive_before_ = 0;
};

TEST_F(FrameHandlerTest, AnswersItsOwnInterfacesWithItself) {
  EXPECT_EQ(references(), 1u);
  for (const IID& iid : {__uuidof(IUnknown), __uuidof(IFrameArrivedHandler), __uuidof(IAgileObject)}) {
    void* answer = nullptr;
    ASSERT_EQ(handler->QueryInterface(iid, &answer), S_OK);
    EXPECT_EQ(answer, static_cast<void*>(handler.get()));
    // A successful QueryInterface adds one reference, which is released before the next IID is
    // tried.
    EXPECT_EQ(references(), 2u);
    handler->Release();
  }
}

TEST_F(FrameHandlerTest, MarshalsThroughTheFreeThreadedMarshaler) {
  core::ComPtr<IMarshal> marshal;
  // The IMarshal pointer differs from the handler, yet holding it counts as a reference on the
  // handler.
  ASSERT_EQ(handler.as(marshal), S_OK);
  ASSERT_TRUE(marshal);
  EXPECT_NE(static_cast<void*>(marshal.get()), static_cast<void*>(handler.get()));
  // Aggregated: the marshaler's identity is the handler's, and its reference is the handler's.
  EXPECT_EQ(references(), 2u);
  core::ComPtr<IUnknown> identity;
  ASSERT_EQ(marshal.as(identity), S_OK);
  EXPECT_EQ(static_cast<void*>(identity.get()), static_cast<void*>(handler.get()));
  CLSID marshaler_class{};
  ASSERT_EQ(marshal->GetUnmarshalClass(__uuidof(IFrameArrivedHandler), handler.get(), MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_NORMAL, &marshaler_class),
            S_OK);
  // The in-process free marshaler, {0000033A-0000-0000-C000-000000000046}: the object's pointer
  // itself travels to other apartments.
  const CLSID in_process_free_marshaler{0x0000033a, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
  EXPECT_EQ(marshaler_class, in_process_free_marshaler);
}

TEST_F(FrameHandlerTest, RefusesOtherInterfaces) {
  // Preset to a non-null value so the test shows that a refusal writes null.
  void* answer = reinterpret_cast<void*>(1);
  EXPECT_EQ(handler->QueryInterface(__uuidof(IInspectable), &answer), E_NOINTERFACE);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(references(), 1u);
}

TEST_F(FrameHandlerTest, NullIidOrOutPointerIsEPointer) {
  EXPECT_EQ(handler->QueryInterface(__uuidof(IUnknown), nullptr), E_POINTER);
  // A null IID only arrives through the raw slot, as from another compiler's caller.
  using QueryInterfaceSlot = HRESULT(STDMETHODCALLTYPE*)(void*, const IID*, void**);
  // Slot 0 of the vtable is QueryInterface, called here with a null IID. This handler still nulls
  // the out pointer.
  auto query = reinterpret_cast<QueryInterfaceSlot>((*reinterpret_cast<void***>(handler.get()))[0]);
  void* answer = reinterpret_cast<void*>(1);
  EXPECT_EQ(query(handler.get(), nullptr, &answer), E_POINTER);
  EXPECT_EQ(answer, nullptr);
  EXPECT_EQ(references(), 1u);
}

TEST_F(FrameHandlerTest, InvokeSignalsOnceAndNeverWaits) {
  EXPECT_EQ(handler->Invoke(nullptr, nullptr), S_OK);
  EXPECT_EQ(handler->Invoke(nullptr, nullptr), S_OK);
  // Two invokes leave one signal. The first receive takes it at once; the second waits 20 ms and
  // times out.
  EXPECT_TRUE(receiver.receive(0ns).ok());
  core::Status second = receiver.receive(20ms);
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error().message, "timed out waiting on channel");
}

TEST_F(FrameHandlerTest, ArrivalsFromManyThreadsLeaveOneSignal) {
  std::vector<std::thread> threads;
  // 8 threads times 50 invokes make 400 arrivals, which must collapse into exactly one pending
  // signal.
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([this] {
      for (int n = 0; n < 50; ++n) handler->Invoke(nullptr, nullptr);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(receiver.receive(0ns).ok());
  EXPECT_FALSE(receiver.receive(0ns).ok());
}

TEST_F(FrameHandlerTest, InvokeAfterTheReceiverWentSucceeds) {
  // Assigning an empty receiver drops the original one, so Invoke sends into a channel nobody
  // reads.
  receiver = FrameSignalReceiver();
  EXPECT_EQ(handler->Invoke(nullptr, nullptr), S_OK);
}

TEST_F(FrameHandlerTest, TheLastReleaseClosesTheChannel) {
  // detach hands over the fixture's reference without releasing it, so this Release destroys the
  // handler and, with it, the sender. TearDown then has nothing left to reset.
  EXPECT_EQ(handler.detach()->Release(), 0u);
  core::Status received = receiver.receive(1s);
  ASSERT_FALSE(received.ok());
  EXPECT_EQ(received.error().message, "channel is empty and sending half is closed");
}

TEST(FrameSignal, APendingSignalSurvivesTheSender) {
  FrameSignalChannel channel = make_frame_signal_channel();
  channel.sender.try_send();
  // Dropping the sender closes the channel, but a signal already sent is still taken once before
  // the closed error appears.
  channel.sender = FrameSignalSender(nullptr);
  EXPECT_TRUE(channel.receiver.receive(0ns).ok());
  EXPECT_EQ(channel.receiver.receive(0ns).error().message, "channel is empty and sending half is closed");
}

TEST(FrameSignal, AWaitingReceiverWakesOnASignalFromAnotherThread) {
  FrameSignalChannel channel = make_frame_signal_channel();
  std::thread sender([&] {
    // The receiver starts waiting before the signal. Returning well under the 5 s limit shows it
    // woke on the send rather than timing out.
    std::this_thread::sleep_for(30ms);
    channel.sender.try_send();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(channel.receiver.receive(5s).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  sender.join();
}

}  // namespace
}  // namespace nesk::studio
