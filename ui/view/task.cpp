#include "ui/view/task.h"

#include <exception>
#include <new>

namespace nesk::ui {

// Rethrows the exception being handled to sort it: running out of memory gets its own message, and
// a standard exception keeps its text as detail.
core::Error current_job_error() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return core::Error{"Not enough memory", {}};
  } catch (const std::exception& e) {
    return core::Error{"Background work failed", {e.what()}};
  } catch (...) {
    return core::Error{"Background work failed", {}};
  }
}

}  // namespace nesk::ui
