/*
 * Tests the accent change delegate used by the accent watcher: its COM identity, its free-threaded
 * marshaling, how repeated Invoke calls collapse into one signal, and how its final release ends
 * the watcher. The fixture creates a UI signal channel, passes the sender to
 * AccentChangeDelegate::create and keeps the receiver. The receiver sits in an optional so a test
 * can drop it or move it into the watcher.
 */
#include "studio/design/windows_accent/accent_change_delegate.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <objidl.h>

#include <chrono>
#include <string>

#include "core/com_ptr.h"
#include "fake_ui_thread.h"
#include "studio/design/windows_accent/accent_watcher.h"

namespace nesk::studio::design {
namespace {

using namespace std::chrono_literals;

class AccentChangeDelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [sender, r] = ui::make_signal_channel();
    receiver.emplace(std::move(r));
    delegate = core::ComPtr<IColorValuesChangedHandler>::adopt(AccentChangeDelegate::create(std::move(sender)));
    ASSERT_TRUE(delegate);
  }

  // The count after one more AddRef and Release.
  ULONG references() {
    delegate->AddRef();
    return delegate->Release();
  }

  std::optional<ui::SignalReceiver> receiver;
  core::ComPtr<IColorValuesChangedHandler> delegate;
};

TEST_F(AccentChangeDelegateTest, AnswersItsOwnInterfacesWithItselfAndRefusesOthers) {
  struct Case {
    std::string name;
    IID iid;
    HRESULT result;
    bool itself;
  };
  // Each case gives what QueryInterface must return and whether it hands back the delegate itself.
  // When it does, one extra reference is held until the Release below.
  const Case cases[] = {
      {"IUnknown", __uuidof(IUnknown), S_OK, true},
      {"IAgileObject", __uuidof(IAgileObject), S_OK, true},
      {"its own", __uuidof(IColorValuesChangedHandler), S_OK, true},
      {"IInspectable", __uuidof(IInspectable), E_NOINTERFACE, false},
      {"IUISettings3", __uuidof(IUISettings3), E_NOINTERFACE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset to a non-null value so a refusal can be seen writing null.
    void* answer = reinterpret_cast<void*>(1);
    EXPECT_EQ(delegate->QueryInterface(c.iid, &answer), c.result);
    EXPECT_EQ(answer, c.itself ? static_cast<void*>(delegate.get()) : nullptr);
    EXPECT_EQ(references(), c.itself ? 2u : 1u);
    if (c.itself) delegate->Release();
  }
}

TEST_F(AccentChangeDelegateTest, NullIidOrOutPointerIsEPointerAndWritesNothing) {
  EXPECT_EQ(delegate->QueryInterface(__uuidof(IUnknown), nullptr), E_POINTER);
  // A null IID only arrives through the raw slot, as from another compiler's caller.
  using QueryInterfaceSlot = HRESULT(STDMETHODCALLTYPE*)(void*, const IID*, void**);
  auto query = reinterpret_cast<QueryInterfaceSlot>((*reinterpret_cast<void***>(delegate.get()))[0]);
  void* answer = reinterpret_cast<void*>(1);
  EXPECT_EQ(query(delegate.get(), nullptr, &answer), E_POINTER);
  // Unlike a refused IID, a null IID leaves the out pointer untouched at its preset value.
  EXPECT_EQ(answer, reinterpret_cast<void*>(1));
  EXPECT_EQ(references(), 1u);
}

TEST_F(AccentChangeDelegateTest, MarshalsItsOwnPointerThroughAFreeThreadedMarshaler) {
  core::ComPtr<IMarshal> marshal;
  ASSERT_EQ(delegate.as(marshal), S_OK);
  ASSERT_TRUE(marshal);
  EXPECT_NE(static_cast<void*>(marshal.get()), static_cast<void*>(delegate.get()));
  EXPECT_EQ(references(), 2u) << "the marshaler keeps the delegate";
  core::ComPtr<IUnknown> identity;
  ASSERT_EQ(marshal.as(identity), S_OK);
  EXPECT_EQ(static_cast<void*>(identity.get()), static_cast<void*>(delegate.get()));
  identity.reset();

  CLSID marshaler_class{};
  ASSERT_EQ(marshal->GetUnmarshalClass(__uuidof(IColorValuesChangedHandler), delegate.get(), MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_NORMAL, &marshaler_class),
            S_OK);
  // The in-process free marshaler, {0000033A-0000-0000-C000-000000000046}.
  const CLSID in_process_free_marshaler{0x0000033a, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
  EXPECT_EQ(marshaler_class, in_process_free_marshaler);

  // A round trip through a stream gives the delegate itself back, references balanced.
  core::ComPtr<IStream> stream;
  // A growable in-memory stream; TRUE frees its memory when the stream is released.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
  ASSERT_EQ(marshal->MarshalInterface(stream.get(), __uuidof(IColorValuesChangedHandler), delegate.get(),
                                      MSHCTX_INPROC, nullptr, MSHLFLAGS_NORMAL),
            S_OK);
  // Rewinds to the start, where the marshaled data begins, before reading it back.
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
  core::ComPtr<IColorValuesChangedHandler> unmarshalled;
  ASSERT_EQ(marshal->UnmarshalInterface(stream.get(), __uuidof(IColorValuesChangedHandler),
                                        unmarshalled.put_void()),
            S_OK);
  // In process, the free-threaded marshaler carries the raw pointer, so the same object comes
  // back. Releasing it and the marshaler returns the count to 1.
  EXPECT_EQ(unmarshalled.get(), delegate.get());
  unmarshalled.reset();
  marshal.reset();
  EXPECT_EQ(references(), 1u);
}

TEST_F(AccentChangeDelegateTest, InvokeLeavesOneSignalHoweverOftenItComes) {
  EXPECT_EQ(delegate->Invoke(nullptr, nullptr), S_OK);
  EXPECT_EQ(delegate->Invoke(nullptr, nullptr), S_OK);
  // Two invokes left a single signal: one take succeeds and the next finds nothing.
  EXPECT_TRUE(receiver->try_take());
  EXPECT_FALSE(receiver->try_take());
  receiver.reset();
  EXPECT_EQ(delegate->Invoke(nullptr, nullptr), S_OK) << "with nobody listening";
}

TEST_F(AccentChangeDelegateTest, TheLastReleaseClosesTheChannelWhichEndsTheWatcher) {
  ui::FakeUiThread ui;
  ui::Globals globals;
  // Moves the receiver into the watcher task. run_next runs the task once, up to its first wait,
  // which leaves it not done.
  ui::UiTask watcher = spawn(ui.executor, accent_watcher(std::move(*receiver), globals));
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_FALSE(watcher.done());
  core::ComPtr<IMarshal> marshal;
  ASSERT_EQ(delegate.as(marshal), S_OK);
  delegate.reset();
  // The marshaler's reference keeps the delegate and its sender alive, so no task is woken.
  EXPECT_EQ(ui.executor.run_pending(), 0) << "the marshaler still holds the delegate";
  marshal.reset();
  // Releasing the marshaler drops the last reference, and the now-closed channel wakes the watcher
  // once more so it finishes.
  ASSERT_EQ(ui.run_next(), 1);
  EXPECT_TRUE(watcher.done());
}

}  // namespace
}  // namespace nesk::studio::design
