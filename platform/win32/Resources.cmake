# cdstart_windows_resources(TARGET DESCRIPTION): gives a Windows program its resources: the
# application icon, the version resource with the project's version as file and product
# version, and the manifest. The manifest declares the program DPI-aware, since its windows
# are laid out in screen pixels and must not be stretched, asks for no elevation and names the
# systems from Vista to 11 as supported, so that the version queries answer the truth.
include_guard(GLOBAL)

function(cdstart_windows_resources target description)
  set(CDSTART_RC_NAME ${target})
  set(CDSTART_RC_FILE ${target}.exe)
  set(CDSTART_RC_DESCRIPTION "${description}")
  set(CDSTART_VERSION_TEXT
    "${CDSTART_VERSION_MAJOR}.${CDSTART_VERSION_MINOR}.${CDSTART_VERSION_RELEASE}.${CDSTART_VERSION_BUILD}")
  if(NOT CDSTART_ICON)
    set(CDSTART_ICON ${CMAKE_SOURCE_DIR}/assets/icon.ico)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/generated/resources)
  set(CDSTART_RC_MANIFEST ${dir}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/platform/win32/Resources.manifest.in ${CDSTART_RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/platform/win32/Resources.rc.in ${dir}/${target}.rc @ONLY)
  # The resource compiler reads the icon and the manifest; a change to them rebuilds it.
  set_source_files_properties(${dir}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${CDSTART_ICON};${CDSTART_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
endfunction()
