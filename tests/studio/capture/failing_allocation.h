#pragma once

#include <cstddef>

namespace nesk::testing {

// While alive, the calling thread's next allocation of exactly `size` bytes throws bad_alloc
// (this test program replaces the global operator new to make that possible).
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t size);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  bool failed() const;
};

}  // namespace nesk::testing
