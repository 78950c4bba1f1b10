// The Linux menu runs on distributions older than the one it is built on: it asks glibc for
// nothing newer than 2.28 (RHEL 8, Debian 10). The link of `start` (app/CMakeLists.txt) sends
// each call that the build's glibc would bind to a newer version to its wrapper here (--wrap),
// which calls the oldest version of the same function: every glibc since has kept it, and on
// one older than 2.34 the functions that moved into libc since are found in libdl and
// libpthread, which the program names for that. tests/e2e/glibc_symbols.txt lists what the
// program may ask for; the release test reads the program against it. The versions named here
// are glibc's on x86-64, the one Linux the program is built for.
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

// The names below are glibc's, the linker's (__wrap_) and the default link's own: they are
// reserved identifiers, which is the point. The loader hands addresses over as integers.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,performance-no-int-to-ptr)
extern "C" {

// The oldest versions, by the names the wrappers call them.
#define CDSTART_OLDEST(ours, theirs) __asm__(".symver " #ours "," #theirs "@GLIBC_2.2.5")

using MainFunction = int (*)(int, char**, char**);
using InitFunction = void (*)(int, char**, char**);
int cdstart_libc_start_main(MainFunction, int, char**, InitFunction, void (*)(), void (*)(), void*);
CDSTART_OLDEST(cdstart_libc_start_main, __libc_start_main);
int cdstart_pthread_once(pthread_once_t*, void (*)());
CDSTART_OLDEST(cdstart_pthread_once, pthread_once);
int cdstart_pthread_key_create(pthread_key_t*, void (*)(void*));
CDSTART_OLDEST(cdstart_pthread_key_create, __pthread_key_create);
int cdstart_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
CDSTART_OLDEST(cdstart_pthread_create, pthread_create);
int cdstart_pthread_join(pthread_t, void**);
CDSTART_OLDEST(cdstart_pthread_join, pthread_join);
void* cdstart_dlopen(const char*, int);
CDSTART_OLDEST(cdstart_dlopen, dlopen);
void* cdstart_dlsym(void*, const char*);
CDSTART_OLDEST(cdstart_dlsym, dlsym);
int cdstart_dladdr(const void*, Dl_info*);
CDSTART_OLDEST(cdstart_dladdr, dladdr);

// Before 2.33 the stat functions were inline calls of these, which glibc still exports.
int __xstat(int, const char*, struct stat*);
int __lxstat(int, const char*, struct stat*);
int __fxstat(int, int, struct stat*);
constexpr int kStatVersion = 1;  // x86-64's _STAT_VER

// A program linked against glibc 2.34 or later runs its constructors from glibc; older ones
// ran what the program handed them, as they do here.
extern InitFunction __init_array_start[];
extern InitFunction __init_array_end[];
void _init();

static void RunConstructors(int argc, char** argv, char** envp) {
  _init();
  // The two bounds of the one array the linker lays out.
  // cppcheck-suppress comparePointers
  const std::ptrdiff_t count = __init_array_end - __init_array_start;
  for (std::ptrdiff_t i = 0; i < count; ++i) __init_array_start[i](argc, argv, envp);
}

int __wrap___libc_start_main(MainFunction main, int argc, char** argv, InitFunction init, void (*fini)(),
                             void (*rtldFini)(), void* stackEnd) {
  return cdstart_libc_start_main(main, argc, argv, init ? init : RunConstructors, fini, rtldFini, stackEnd);
}

int __wrap_pthread_once(pthread_once_t* once, void (*routine)()) { return cdstart_pthread_once(once, routine); }
int __wrap___pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
  return cdstart_pthread_key_create(key, destructor);
}
int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                          void* argument) {
  return cdstart_pthread_create(thread, attributes, start, argument);
}
int __wrap_pthread_join(pthread_t thread, void** result) { return cdstart_pthread_join(thread, result); }
void* __wrap_dlopen(const char* file, int mode) { return cdstart_dlopen(file, mode); }
void* __wrap_dlsym(void* handle, const char* name) { return cdstart_dlsym(handle, name); }
int __wrap_dladdr(const void* address, Dl_info* info) { return cdstart_dladdr(address, info); }

int __wrap_stat(const char* path, struct stat* st) { return __xstat(kStatVersion, path, st); }
int __wrap_lstat(const char* path, struct stat* st) { return __lxstat(kStatVersion, path, st); }
int __wrap_fstat(int fd, struct stat* st) { return __fxstat(kStatVersion, fd, st); }
int __wrap_fstat64(int fd, struct stat* st) { return __fxstat(kStatVersion, fd, st); }

// The C++ runtime reads this (glibc 2.32) to leave out atomic operations while the program has
// one thread; defined here it stays false, and every operation is atomic, as before 2.32.
char __libc_single_threaded = 0;

// The unwinder of the static libgcc finds a frame's unwind tables through glibc 2.35's
// _dl_find_object; where glibc lacks it they are found as libgcc did before, by walking the
// loaded objects' program headers.
struct FoundObject {
  std::uintptr_t pc;
  dl_find_object* result;
  bool found;
};

static int FindObject(dl_phdr_info* info, std::size_t, void* data) {
  auto* want = static_cast<FoundObject*>(data);
  std::uintptr_t low = UINTPTR_MAX, high = 0;
  const ElfW(Phdr)* frames = nullptr;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info->dlpi_phdr[i];
    if (p.p_type == PT_GNU_EH_FRAME) frames = &p;
    if (p.p_type != PT_LOAD) continue;
    const std::uintptr_t start = info->dlpi_addr + p.p_vaddr;
    if (start < low) low = start;
    if (start + p.p_memsz > high) high = start + p.p_memsz;
  }
  if (want->pc < low || want->pc >= high) return 0;
  want->found = frames != nullptr;
  if (frames) {
    want->result->dlfo_flags = 0;
    want->result->dlfo_map_start = reinterpret_cast<void*>(low);
    want->result->dlfo_map_end = reinterpret_cast<void*>(high);
    want->result->dlfo_link_map = nullptr;
    want->result->dlfo_eh_frame = reinterpret_cast<void*>(info->dlpi_addr + frames->p_vaddr);
  }
  return 1;
}

int __wrap__dl_find_object(void* pc, dl_find_object* result) {
  using Find = int (*)(void*, dl_find_object*);
  static const Find glibc = reinterpret_cast<Find>(cdstart_dlsym(RTLD_DEFAULT, "_dl_find_object"));
  if (glibc) return glibc(pc, result);
  FoundObject want{reinterpret_cast<std::uintptr_t>(pc), result, false};
  dl_iterate_phdr(FindObject, &want);
  return want.found ? 0 : -1;
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,performance-no-int-to-ptr)
