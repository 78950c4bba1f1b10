# Runs "cdstart settings [--viewer] FILE" and compares its output with the expected lines.
#   cmake -DCDSTART=<program> -DFILE=<ini file> [-DVIEWER=ON] -DEXPECTED=<file>
#         [-DEMULATOR=<runner of the program>] -P settings_command.cmake
set(args settings)
if(VIEWER)
  list(APPEND args --viewer)
endif()
list(APPEND args ${FILE})
execute_process(COMMAND ${EMULATOR} ${CDSTART} ${args} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cdstart ${args} exited with ${rc}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "cdstart ${args} printed:\n${out}\ninstead of:\n${expected}")
endif()
