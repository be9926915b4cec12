// No exception may leave one of our entries from the system (a window
// procedure, a hook, an enumeration callback): between the entry and our
// message loop lie the system's own frames, which the 32-bit program's
// unwinder cannot step through (it ends the process) and which, where it
// can, are left half-way (a paint begun and never ended, a capture never
// released). Every such entry runs its work behind one of these barriers.
#pragma once

#include <utility>

namespace qv {

// Swallows what the work throws. For painting and item drawing, where an
// error box would be painted over and fail again at once: the window is
// left as it stood.
template <class Work>
void SilentBarrier(Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (...) {
  }
}

// Inside a catch block only: the exception being handled reaches the user
// through the application's error box, whatever its type.
void ReportCurrentException() noexcept;

// Everywhere else: whatever the work throws is reported and stops here.
template <class Work>
void ReportingBarrier(Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (...) {
    ReportCurrentException();
  }
}

}  // namespace qv
