#pragma once

#include <windows.h>

#include <functional>

namespace nesk::studio::design {

// The system calls that reach the UISettings class, so that tests can put a fake class there.
struct AccentPlatform {
  // RoGetActivationFactory for a runtime class, asking for iid.
  std::function<HRESULT(const wchar_t* class_name, REFIID iid, void** factory)> activation_factory;
  // CoIncrementMTAUsage: this thread joins the multithreaded apartment for the life of the process.
  std::function<HRESULT()> join_multithreaded_apartment;
};

// The real system.
const AccentPlatform& system_accent_platform();

}  // namespace nesk::studio::design
