# The platform layer: what both backends share (platform_common: random generator, paths, sound
# store, software framebuffer, image store, baked font), then one static library per backend.
set(MM2_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/platform)
get_filename_component(MM2_PLATFORM_DIR ${MM2_PLATFORM_DIR} ABSOLUTE)

# ---- The font: GNU Unifont glyphs baked into a generated source at build time -------------------
find_file(MM2_UNIFONT_HEX NAMES unifont_jp.hex unifont.hex
  PATHS /usr/share/unifont /usr/share/fonts/unifont /usr/local/share/unifont
  NO_CMAKE_FIND_ROOT_PATH
  DOC "GNU Unifont .hex file (Debian package unifont)")
if(NOT MM2_UNIFONT_HEX)
  message(FATAL_ERROR "GNU Unifont's unifont_jp.hex was not found: install the 'unifont' package "
                      "or set MM2_UNIFONT_HEX to the file.")
endif()
# The baker runs at build time, so it is a program of the build machine: a cross build takes the
# one of a native build of this project (MM2_HOST_BUILD).
if(CMAKE_CROSSCOMPILING)
  find_program(MM2_BAKE_FONT bake_font PATHS ${MM2_HOST_BUILD} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT MM2_BAKE_FONT)
    message(FATAL_ERROR "A cross build needs MM2_HOST_BUILD: a native build folder holding bake_font.")
  endif()
  set(bake_font ${MM2_BAKE_FONT})
else()
  find_package(Iconv REQUIRED)
  add_executable(bake_font ${MM2_PLATFORM_DIR}/render/font_baker/bake_font.cpp)
  target_link_libraries(bake_font PRIVATE Iconv::Iconv)
  set(bake_font bake_font)
endif()

set(MM2_FONT_CPP ${CMAKE_BINARY_DIR}/generated/unifont_glyphs.cpp)
add_custom_command(
  OUTPUT ${MM2_FONT_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${bake_font} ${MM2_UNIFONT_HEX} ${MM2_FONT_CPP}
  DEPENDS ${bake_font} ${MM2_UNIFONT_HEX}
  COMMENT "Baking the Unifont glyphs"
  VERBATIM)

# ---- Shared by both backends ---------------------------------------------------------------------
set(MM2_PLATFORM_COMMON_SOURCES
  ${MM2_PLATFORM_DIR}/common/background_writes.cpp
  ${MM2_PLATFORM_DIR}/common/best_score.cpp
  ${MM2_PLATFORM_DIR}/common/common.cpp
  ${MM2_PLATFORM_DIR}/common/game_files.cpp
  ${MM2_PLATFORM_DIR}/common/limiter.cpp
  ${MM2_PLATFORM_DIR}/common/sound.cpp
  ${MM2_PLATFORM_DIR}/common/settings.cpp
  ${MM2_PLATFORM_DIR}/common/sound_probe.cpp
  ${MM2_PLATFORM_DIR}/common/storage_sync.cpp
  ${MM2_PLATFORM_DIR}/common/store.cpp
  ${MM2_PLATFORM_DIR}/common/trig.cpp
  ${MM2_PLATFORM_DIR}/render/frame.cpp
  ${MM2_PLATFORM_DIR}/render/png_reader.cpp
  ${MM2_PLATFORM_DIR}/render/png_writer.cpp
  ${MM2_PLATFORM_DIR}/render/present.cpp
  ${MM2_PLATFORM_DIR}/render/render.cpp
  ${MM2_PLATFORM_DIR}/render/text.cpp)
add_library(platform_common STATIC ${MM2_PLATFORM_COMMON_SOURCES} ${MM2_FONT_CPP})
target_include_directories(platform_common PUBLIC ${MM2_PLATFORM_DIR}/..)
if(TARGET mm2_static_mixer)
  target_link_libraries(platform_common PUBLIC mm2_static_mixer)
endif()
target_link_libraries(platform_common PUBLIC PkgConfig::SDL2)
if(NOT EMSCRIPTEN)  # the browser build has no threads: its files are written at once
  find_package(Threads REQUIRED)
  target_link_libraries(platform_common PUBLIC Threads::Threads)
endif()
if(TARGET PkgConfig::MM2_LIBPNG)
  target_link_libraries(platform_common PUBLIC PkgConfig::MM2_LIBPNG)
endif()
if(WIN32)
  target_link_libraries(platform_common PUBLIC quadmath)  # trig.cpp away from glibc
endif()

# ---- Headless: no window, no audio device, virtual time -------------------------------------------
set(MM2_PLATFORM_HEADLESS_SOURCES
  ${MM2_PLATFORM_DIR}/headless/headless.cpp)
add_library(platform_headless STATIC ${MM2_PLATFORM_HEADLESS_SOURCES})
target_link_libraries(platform_headless PUBLIC platform_common)

# ---- SDL: the real window, audio and input -------------------------------------------------------
set(MM2_PLATFORM_SDL_SOURCES
  ${MM2_PLATFORM_DIR}/sdl/browser.cpp
  ${MM2_PLATFORM_DIR}/sdl/comforts.cpp
  ${MM2_PLATFORM_DIR}/sdl/display_check.cpp
  ${MM2_PLATFORM_DIR}/sdl/end_signals.cpp
  ${MM2_PLATFORM_DIR}/sdl/frame_log.cpp
  ${MM2_PLATFORM_DIR}/sdl/input.cpp
  ${MM2_PLATFORM_DIR}/sdl/platform_sdl.cpp
  ${MM2_PLATFORM_DIR}/sdl/touch.cpp)
add_library(platform_sdl STATIC ${MM2_PLATFORM_SDL_SOURCES})
target_link_libraries(platform_sdl PUBLIC platform_common ${CMAKE_DL_LIBS})  # dlopen: Xlib's handlers
