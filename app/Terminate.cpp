// The C++ runtime's handler for an exception that nobody catches. The runtime's own one names
// the exception's type through its demangler, which alone adds some 40 KB to the program on a
// disc; this one prints the exception's message and ends the program in the same way. Being
// part of the program, it keeps the runtime's copy (and the demangler) out of the link.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {  // declared by <exception>

void __verbose_terminate_handler() {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  static bool entered = false;
  if (!entered) {
    entered = true;
    if (const std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        std::fputs("terminate called after an exception: ", stderr);
        std::fputs(e.what(), stderr);
        std::fputc('\n', stderr);
      } catch (...) {
        std::fputs("terminate called after an exception\n", stderr);
      }
    } else {
      std::fputs("terminate called without an active exception\n", stderr);
    }
  }
  std::abort();
}

}  // namespace __gnu_cxx
