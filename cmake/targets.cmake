# How a folder becomes a library, and how libraries share precompiled headers.

# nexo_precompile(<name> LINK <library>... HEADERS <header>...)
# Compiles the headers once, for all targets that link the same Qt modules.
function(nexo_precompile name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;HEADERS")
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    list(TRANSFORM arg_HEADERS REPLACE "(.+)" "<\\1>")
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# nexo_sources(<variable> <folder> [<subfolder>...]): all sources below the folder but those below the
# subfolders named, and but a program's main.cpp.
function(nexo_sources variable folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(subfolder ${ARGN})
        list(FILTER sources EXCLUDE REGEX "/${folder}/${subfolder}/")
    endforeach()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# nexo_library(<folder> PRECOMPILED <name> LINK <library>... [EXCEPT <subfolder>...]): the static library
# nexo_<folder>, with a slash in the folder's name as an underscore. The subfolders named are libraries of
# their own.
function(nexo_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PRECOMPILED" "LINK;EXCEPT")
    string(REPLACE "/" "_" name nexo_${folder})
    nexo_sources(sources ${folder} ${arg_EXCEPT})
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_LINK})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    target_precompile_headers(${name} REUSE_FROM ${arg_PRECOMPILED})
endfunction()

# The program's modules lie in lib/nexo beside the bin folder, in the build tree as when installed, so that
# the program and the tests find them where the package puts them.
include(GNUInstallDirs)
set(nexo_module_folder ${CMAKE_INSTALL_LIBDIR}/nexo)
file(RELATIVE_PATH nexo_module_folder_from_program ${CMAKE_INSTALL_FULL_BINDIR}
    ${CMAKE_INSTALL_FULL_LIBDIR}/nexo)

# nexo_module(<name> <source>... LINK <library>...): the module <name>.so, which must not need the program.
# Whatever links the platform library can open what the module offers.
function(nexo_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK")
    add_library(${name} MODULE ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${nexo_module_folder_from_program})
    add_dependencies(nexo_platform ${name})
endfunction()
