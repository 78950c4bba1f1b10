# Third-party libraries, as interface targets:
#   cdstart_jpeg         libjpeg (libjpeg-turbo): a static build of its own (scripts/build-jpeg)
#   cdstart_png          libpng with zlib, for the author's tool: likewise
#   cdstart_system_deps  what the operating system's services need
#   cdstart_gui_deps     what the GUI back-end needs
add_library(cdstart_jpeg INTERFACE)
add_library(cdstart_png INTERFACE)
add_library(cdstart_system_deps INTERFACE)
add_library(cdstart_gui_deps INTERFACE)

# scripts/build makes a static libjpeg-turbo for the target and passes its prefix.
if(CDSTART_JPEG_ROOT)
  target_include_directories(cdstart_jpeg INTERFACE ${CDSTART_JPEG_ROOT}/include)
  target_link_libraries(cdstart_jpeg INTERFACE ${CDSTART_JPEG_ROOT}/lib/libjpeg.a)
elseif(WIN32)
  message(FATAL_ERROR "CDSTART_JPEG_ROOT is not set: build Windows targets with scripts/build")
endif()

if(WIN32)
  # scripts/build-png-win makes static zlib and libpng likewise.
  if(NOT CDSTART_PNG_ROOT)
    message(FATAL_ERROR "CDSTART_PNG_ROOT is not set: build Windows targets with scripts/build")
  endif()
  target_include_directories(cdstart_png INTERFACE ${CDSTART_PNG_ROOT}/include)
  target_link_libraries(cdstart_png INTERFACE ${CDSTART_PNG_ROOT}/lib/libpng.a
                        ${CDSTART_PNG_ROOT}/lib/libz.a)
  target_link_libraries(cdstart_system_deps INTERFACE wintrust crypt32 shell32 advapi32 version user32 gdi32 kernel32)
  target_link_options(cdstart_system_deps INTERFACE -static -static-libgcc -static-libstdc++)
else()
  find_package(PkgConfig REQUIRED)
  if(NOT CDSTART_JPEG_ROOT)
    # The system's static library, where scripts/build gave no other: the menu program then
    # runs without the system's libjpeg, whose version differs between distributions.
    find_library(CDSTART_JPEG_STATIC NAMES libjpeg.a)
    if(CDSTART_JPEG_STATIC AND NOT JPEG_LIBRARY_RELEASE MATCHES "\\.a$")
      set(JPEG_LIBRARY_RELEASE ${CDSTART_JPEG_STATIC} CACHE FILEPATH "libjpeg" FORCE)
    endif()
    find_package(JPEG REQUIRED)
    target_link_libraries(cdstart_jpeg INTERFACE JPEG::JPEG)
  endif()
  find_package(PNG REQUIRED)
  target_link_libraries(cdstart_png INTERFACE PNG::PNG)
  pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
  # Only GIO's headers: the shell opens the library at its first use (platform/posix/Shell.cpp).
  target_include_directories(cdstart_system_deps INTERFACE ${GIO_INCLUDE_DIRS})
  target_link_libraries(cdstart_system_deps INTERFACE ${CMAKE_DL_LIBS})
  find_package(X11 REQUIRED)
  pkg_check_modules(XFT REQUIRED IMPORTED_TARGET xft fontconfig)
  # Only the headers of the monitor and input libraries: the back-end opens them where they are
  # installed, when it first needs them.
  pkg_check_modules(MONITORS REQUIRED xrandr xinerama xi)
  # Only the headers of the accessibility toolkit too: its bridge is opened where installed.
  pkg_check_modules(READERS REQUIRED atk atk-bridge-2.0)
  target_include_directories(cdstart_gui_deps INTERFACE ${MONITORS_INCLUDE_DIRS} ${READERS_INCLUDE_DIRS})
  target_link_libraries(cdstart_gui_deps INTERFACE X11::X11 PkgConfig::XFT ${CMAKE_DL_LIBS})
endif()
