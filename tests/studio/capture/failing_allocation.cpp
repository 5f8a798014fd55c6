/*
 * Replaces the global operator new and delete so FailingAllocation can arm a per-thread trap. The
 * next new of exactly the armed size throws bad_alloc once, records that it happened and disarms
 * itself. Every other size goes to malloc, and deletes go to free.
 */
#include "failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t fail_size = 0;
thread_local bool fail_happened = false;

}  // namespace

void* operator new(std::size_t size) {
  if (fail_size != 0 && size == fail_size) {
    fail_size = 0;
    fail_happened = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace nesk::testing {

FailingAllocation::FailingAllocation(std::size_t size) {
  fail_size = size;
  fail_happened = false;
}

FailingAllocation::~FailingAllocation() { fail_size = 0; }

bool FailingAllocation::failed() const { return fail_happened; }

}  // namespace nesk::testing
