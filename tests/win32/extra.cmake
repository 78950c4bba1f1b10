# The list of the functions the programs may import (allowed_imports.txt), compiled into the
# import test, and a use of each entry checked against the Windows headers compiled for the
# oldest Windows of this build: an entry of a later Windows breaks the build here.
set(list_file ${CMAKE_CURRENT_SOURCE_DIR}/win32/allowed_imports.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(arch win64)
  set(oldest 0x0502)  # Windows XP x64 / Server 2003
else()
  set(arch win32)
  set(oldest 0x0501)  # Windows XP
endif()
file(STRINGS ${list_file} lines REGEX "^[^#]")
set(table "")
set(uses "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t]*#.*$" "" line "${line}")  # a note after the entry
  string(REGEX MATCHALL "[^ \t]+" fields "${line}")
  list(LENGTH fields count)
  if(count LESS 3 OR count GREATER 4)
    message(FATAL_ERROR "${list_file}: not a line of DLL, function, check [win32|win64]: ${line}")
  endif()
  list(GET fields 0 dll)
  list(GET fields 1 function)
  list(GET fields 2 check)
  if(NOT check MATCHES "^(headers|docs|msvcrt-nt4|msvcrt-2000|msvcrt-xp)$")
    message(FATAL_ERROR "${list_file}: ${function}: unknown check \"${check}\"")
  endif()
  if(count EQUAL 4)
    list(GET fields 3 only)
    if(NOT only MATCHES "^win(32|64)$")
      message(FATAL_ERROR "${list_file}: ${function}: \"${only}\" is neither win32 nor win64")
    endif()
    if(NOT only STREQUAL arch)
      continue()
    endif()
  endif()
  string(APPEND table "    {\"${dll}\", \"${function}\"},\n")
  if(check STREQUAL "headers")
    string(APPEND uses "  (void)&::${function};\n")
  endif()
endforeach()
set(generated ${CMAKE_CURRENT_BINARY_DIR}/win32_generated)
file(CONFIGURE OUTPUT ${generated}/allowed_imports.inc CONTENT "${table}")
# The headers a used function may be declared in: add one here when an entry needs it.
file(CONFIGURE OUTPUT ${generated}/oldest_windows_check.cpp CONTENT
"// Generated from tests/win32/allowed_imports.txt by tests/win32/extra.cmake.
#undef _WIN32_WINNT
#undef WINVER
#define _WIN32_WINNT ${oldest}
#define WINVER ${oldest}
#include <windows.h>
#include <shellapi.h>
#include <oleacc.h>
#include <wintrust.h>

[[maybe_unused]] static void DeclaredOnTheOldestWindows() {
${uses}}
")
target_sources(test_${name} PRIVATE ${generated}/oldest_windows_check.cpp)
target_include_directories(test_${name} PRIVATE ${generated})

# Every header of the program and the tool, for the tests that include them all before and after
# the Windows headers (windows_first_test.cpp, windows_last_test.cpp). The Linux back-ends'
# headers include the X11 and POSIX ones and are left out.
set(header_dirs app config launch menu mainmenu submenu sysinfo assets platform tools)
set(includes "")
foreach(dir IN LISTS header_dirs)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER found EXCLUDE REGEX "^platform/(x11|posix)/")
  list(SORT found)
  foreach(header IN LISTS found)
    string(APPEND includes "#include \"${header}\"\n")
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${generated}/every_header.inc CONTENT "${includes}")
