# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads flavour, whose C++
# library has std::thread and sleep_for). Used by scripts/windows-build for the game and for the
# libraries it builds; programs built here run on Linux under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MM2_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MM2_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MM2_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MM2_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${MM2_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MM2_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and from the prefixes named in
# CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH; programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MM2_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime goes into each program, so only the libraries we build travel as DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Programs made here (test discovery, build-time tools) run under Wine.
find_program(MM2_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT MM2_WINE64)
  find_program(MM2_WINE64 NAMES wine64 wine)
endif()
if(MM2_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MM2_WINE64})
endif()
