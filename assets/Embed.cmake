# Compiles the artwork into cdstart_logic: each file below becomes a byte array in a source
# generated under ${CMAKE_BINARY_DIR}/generated/assets/, made again whenever the file changes.
# The conversion runs at build time, so configuring stays quick.
#
# Run as a script (cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P Embed.cmake), this file does
# the conversion of one file.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line, then each byte as a hexadecimal literal.
  string(REPEAT "[0-9a-f]" 32 line)
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(name "${INPUT}" NAME)
  file(WRITE "${OUTPUT}.tmp"
    "// Made from assets/${name} at build time; edit the file, not this.\n"
    "#include \"assets/Embedded.h\"\n\n"
    "namespace assets::embedded {\n\n"
    "const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
    "const std::size_t ${SYMBOL}Size = ${size};\n\n"
    "}  // namespace assets::embedded\n")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

# The icon file also serves the Windows build as its icon resource.
set(CDSTART_ICON ${CMAKE_CURRENT_LIST_DIR}/icon.ico)

set(_cdstart_embed_script ${CMAKE_CURRENT_LIST_FILE})
foreach(_file quarel.jpg meldor.jpg povane.jpg zempa.jpg submenu.jpg icon.ico)
  # quarel.jpg gives the symbol kQuarelJpg (see Embedded.h).
  string(REGEX MATCH "^([a-z])([a-z]*)\\.([a-z])([a-z]*)$" _parts ${_file})
  string(TOUPPER ${CMAKE_MATCH_1} _first)
  string(TOUPPER ${CMAKE_MATCH_3} _ext)
  set(_symbol k${_first}${CMAKE_MATCH_2}${_ext}${CMAKE_MATCH_4})
  set(_input ${CMAKE_CURRENT_LIST_DIR}/${_file})
  set(_output ${CMAKE_BINARY_DIR}/generated/assets/${_symbol}.cpp)
  add_custom_command(
    OUTPUT ${_output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_input} -DOUTPUT=${_output} -DSYMBOL=${_symbol}
            -P ${_cdstart_embed_script}
    DEPENDS ${_input} ${_cdstart_embed_script}
    COMMENT "Embedding assets/${_file}"
    VERBATIM)
  target_sources(cdstart_logic PRIVATE ${_output})
endforeach()
