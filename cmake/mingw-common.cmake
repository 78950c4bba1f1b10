# Shared part of the MinGW-w64 toolchain files; CDSTART_MINGW_TRIPLE is set by the includer.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model (where installed) gives the C++ library its std::thread and std::mutex;
# linked statically it adds no DLL to the programs.
find_program(CMAKE_C_COMPILER NAMES ${CDSTART_MINGW_TRIPLE}-gcc-posix ${CDSTART_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${CDSTART_MINGW_TRIPLE}-g++-posix ${CDSTART_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${CDSTART_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${CDSTART_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and test discovery run the executables under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
