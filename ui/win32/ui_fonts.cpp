/*
 * Builds a DirectWrite font collection from three font files embedded as program resources, read
 * through an in-memory loader registered with the factory. load creates and registers the loader,
 * references each resource's bytes through it, gathers them into a font set and turns the set into
 * a collection. If a step fails after registration, the local object's destructor unregisters the
 * loader on the way out. unregister releases the collection before unregistering the loader and
 * dropping the factory; it runs on destruction and before a move-assignment takes another object's
 * pointers.
 */
#include "ui/win32/ui_fonts.h"

#include <span>
#include <utility>

#include "core/resource.h"
#include "ui/win32/hresult.h"

namespace nesk::ui::win32 {

core::Result<UiFonts> UiFonts::load(IDWriteFactory5* factory) {
  UiFonts fonts;
  // The object keeps its own factory reference so that it can unregister the loader later.
  fonts.factory_ = core::ComPtr<IDWriteFactory5>::share(factory);

  HRESULT hr = factory->CreateInMemoryFontFileLoader(fonts.loader_.put());
  if (FAILED(hr)) return hresult_error("creating the in-memory font loader", hr);
  hr = factory->RegisterFontFileLoader(fonts.loader_.get());
  if (FAILED(hr)) {
    // The loader was never registered, so it is dropped here and the destructor does not
    // unregister it.
    fonts.loader_.reset();
    return hresult_error("registering the in-memory font loader", hr);
  }

  core::ComPtr<IDWriteFontSetBuilder1> builder;
  hr = factory->CreateFontSetBuilder(builder.put());
  if (FAILED(hr)) return hresult_error("creating a font set builder", hr);
  for (const wchar_t* name : {L"NESK_UI_FONT_400", L"NESK_UI_FONT_500", L"NESK_UI_FONT_600"}) {
    const std::span<const std::uint8_t> bytes = core::program_resource(name);
    // A single missing resource fails the whole load.
    if (bytes.empty()) return core::Error{"the program lacks its interface font resources", {}};
    core::ComPtr<IDWriteFontFile> file;
    // No owner object: the bytes live as long as the program image.
    hr = fonts.loader_->CreateInMemoryFontFileReference(factory, bytes.data(), static_cast<UINT32>(bytes.size()),
                                                        nullptr, file.put());
    if (FAILED(hr)) return hresult_error("referencing an interface font", hr);
    hr = builder->AddFontFile(file.get());
    if (FAILED(hr)) return hresult_error("adding an interface font to its set", hr);
  }
  core::ComPtr<IDWriteFontSet> set;
  hr = builder->CreateFontSet(set.put());
  if (FAILED(hr)) return hresult_error("creating the interface font set", hr);
  hr = factory->CreateFontCollectionFromFontSet(set.get(), fonts.collection_.put());
  if (FAILED(hr)) return hresult_error("creating the interface font collection", hr);
  return fonts;
}

// This object's own registration is released first, before the other object's pointers replace it.
UiFonts& UiFonts::operator=(UiFonts&& other) noexcept {
  if (this != &other) {
    unregister();
    factory_ = std::move(other.factory_);
    loader_ = std::move(other.loader_);
    collection_ = std::move(other.collection_);
  }
  return *this;
}

UiFonts::~UiFonts() { unregister(); }

void UiFonts::unregister() {
  collection_.reset();
  // Unregisters only when both pointers are held; a default-constructed object holds neither.
  if (factory_ && loader_) factory_->UnregisterFontFileLoader(loader_.get());
  loader_.reset();
  factory_.reset();
}

}  // namespace nesk::ui::win32
