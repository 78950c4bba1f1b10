# Shared part of the MinGW-w64 toolchain files; CDSTART_MINGW_TRIPLE is set by the includer.
set(CMAKE_SYSTEM_NAME Windows)

# The win32 thread model: the posix one links winpthreads, which imports functions that
# Windows XP lacks (GetTickCount64), so the programs would not load there. Its C++ library has no
# std::thread or std::mutex (GCC 12); the Windows code uses the system's own primitives.
find_program(CMAKE_C_COMPILER NAMES ${CDSTART_MINGW_TRIPLE}-gcc-win32 REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${CDSTART_MINGW_TRIPLE}-g++-win32 REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${CDSTART_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${CDSTART_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and test discovery run the executables under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
