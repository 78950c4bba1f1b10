# The author's tool is no library: its checker, its new-CD writer, its fixer and its picture writers are
# compiled into this test program from tools/ (the command files with them, which are plain
# functions; the tool's main() is not).
file(GLOB tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/check/*.cpp ${CMAKE_SOURCE_DIR}/tools/Check.cpp ${CMAKE_SOURCE_DIR}/tools/Fix.cpp ${CMAKE_SOURCE_DIR}/tools/CdArguments.cpp ${CMAKE_SOURCE_DIR}/tools/Display.cpp
     ${CMAKE_SOURCE_DIR}/tools/Text.cpp ${CMAKE_SOURCE_DIR}/tools/Init*.cpp ${CMAKE_SOURCE_DIR}/tools/Programs.cpp
     ${CMAKE_SOURCE_DIR}/tools/Disc.cpp ${CMAKE_SOURCE_DIR}/tools/SafeFiles.cpp ${CMAKE_SOURCE_DIR}/tools/Images.cpp
     ${CMAKE_SOURCE_DIR}/tools/ReportPage.cpp ${CMAKE_SOURCE_DIR}/tools/Brand.cpp
     ${CMAKE_SOURCE_DIR}/tools/PeResources.cpp ${CMAKE_SOURCE_DIR}/tools/VersionInfo.cpp
     ${CMAKE_SOURCE_DIR}/tools/Signature.cpp ${CMAKE_SOURCE_DIR}/tools/WholeFile.cpp
     ${CMAKE_SOURCE_DIR}/tools/Paths.cpp ${CMAKE_SOURCE_DIR}/tools/Console.cpp)
target_sources(test_${name} PRIVATE ${tool_sources})
target_link_libraries(test_${name} PRIVATE cdstart_png)
