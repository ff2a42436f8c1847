# Language level, warnings, and the tools that keep a rebuild short.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_AUTORCC ON)

add_compile_options(
    -Wall -Wextra -Werror
    -Wno-missing-field-initializers # Designated initialisers leave out what has a default.
    -fno-strict-aliasing            # A card family's view lies over the bytes of the card record.
)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # When optimising, GCC 12 sees overflows inside std::string and std::vector that can't happen.
    add_compile_options(-Wno-array-bounds -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread)
endif()
add_compile_definitions(_GLIBCXX_ASSERTIONS) # An index out of range stops the program before it harms a project.

if(NEXO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(NEXO_CCACHE ccache)
if(NEXO_CCACHE)
    # These settings let precompiled headers be cached, and let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${NEXO_CCACHE})
endif()

find_program(NEXO_MOLD mold)
if(NEXO_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
# Keeps the code that GCC deems cold (error paths, failed checks) apart from the rest, so that the code a
# start runs lies on fewer pages.
add_link_options(-Wl,-z,keep-text-section-prefix)
