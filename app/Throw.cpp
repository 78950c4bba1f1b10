// The C++ runtime's throws for a container asked for too much or out of its range. The
// runtime's own ones live in one object together with every other of its throws, whose
// exception types hold their message in the old reference-counted string; on Windows that
// object brings the whole of that string class, some 43 KB, into start.exe. These throw an
// exception with the same message (std::bad_alloc and std::bad_array_new_length as they are),
// so a handler of std::exception, and the terminate handler, see what they saw before; the
// program handles none of them by its more particular type. The linker refuses the program
// with two definitions should a part of it come to call one of the runtime's throws not
// defined here.
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <exception>
#include <new>
#include <string>  // declares the runtime's throws

namespace {

class RuntimeError final : public std::exception {
 public:
  explicit RuntimeError(const char* message) {
    std::strncpy(message_, message, sizeof message_ - 1);
    message_[sizeof message_ - 1] = '\0';
  }
  [[nodiscard]] const char* what() const noexcept override { return message_; }

  // The message of a format as the runtime writes it: %s, %zu and %% (all its formats use).
  void Format(const char* format, std::va_list args) {
    std::size_t n = 0;
    auto put = [this, &n](char c) {
      if (n + 1 < sizeof message_) message_[n++] = c;
    };
    for (const char* p = format; *p; ++p) {
      if (p[0] == '%' && p[1] == 's') {
        for (const char* s = va_arg(args, const char*); *s; ++s) put(*s);
        ++p;
      } else if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
        char digits[24];
        int count = 0;
        std::size_t value = va_arg(args, std::size_t);
        do {
          digits[count++] = static_cast<char>('0' + value % 10);
          value /= 10;
        } while (value != 0);
        while (count > 0) put(digits[--count]);
        p += 2;
      } else if (p[0] == '%' && p[1] == '%') {
        put('%');
        ++p;
      } else {
        put(*p);
      }
    }
    message_[n] = '\0';
  }

 private:
  char message_[256] = {};
};

}  // namespace

namespace std {  // NOLINT(cert-dcl58-cpp): the runtime's own names, defined in its place

void __throw_bad_alloc() {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  throw std::bad_alloc();
}

void __throw_bad_array_new_length() {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  throw std::bad_array_new_length();
}

void __throw_logic_error(const char* message) {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  throw RuntimeError(message);
}

void __throw_length_error(const char* message) {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  throw RuntimeError(message);
}

void __throw_out_of_range_fmt(const char* format, ...) {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl50-cpp)
  RuntimeError error("");
  std::va_list args;
  va_start(args, format);
  error.Format(format, args);
  va_end(args);
  throw error;
}

}  // namespace std
