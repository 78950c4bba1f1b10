# Read by ctest before it runs the tests of the sanitizer build (a TEST_INCLUDE_FILES entry of
# tests/): the settings of options.env go into ctest's environment, so every test and every
# program a test starts runs with them. Settings already in the environment come after ours
# and so win.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/options.env lines REGEX "^[A-Z_]+=")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "=.*" "" name "${line}")
  string(REGEX REPLACE "^[A-Z_]+=" "" value "${line}")
  string(REPLACE "\${SANITIZERS}" "${CMAKE_CURRENT_LIST_DIR}" value "${value}")
  if(DEFINED ENV{${name}})
    set(value "${value}:$ENV{${name}}")
  endif()
  set(ENV{${name}} "${value}")
endforeach()
