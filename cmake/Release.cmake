# cdstart_release(TARGET): the program as it goes on a disc. build/<target>/release/ gets a
# stripped copy of it and, beside it, its debug information (NAME.debug), which the copy names
# in its debug link: gdb, and Wine's and Windows' debuggers that read the link, find it there.
# The program in bin/ keeps its debug information for the tests and for debugging in the tree.
include_guard(GLOBAL)

function(cdstart_release target)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "no objcopy for ${CMAKE_SYSTEM_NAME}: the release programs need it")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/release)
  set(name $<TARGET_FILE_NAME:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${dir}/${name}.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${dir}/${name}.debug
            $<TARGET_FILE:${target}> ${dir}/${name}
    VERBATIM)
endfunction()
