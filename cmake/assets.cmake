# The game's pictures and sounds, built from the text sources under assets/ into DATA/ and MUSIC/
# beside the executable. Each output has its own command and dependencies, so an unchanged build
# rebuilds nothing and a changed melody re-renders only its own track.

find_package(PkgConfig REQUIRED)
pkg_check_modules(MM2_PNG REQUIRED IMPORTED_TARGET libpng)

set(MM2_ASSET_SRC ${CMAKE_SOURCE_DIR}/assets)
set(MM2_ASSET_TOOLS ${CMAKE_SOURCE_DIR}/tools/assets)
set(MM2_DATA_DIR ${CMAKE_BINARY_DIR}/DATA)
set(MM2_MUSIC_DIR ${CMAKE_BINARY_DIR}/MUSIC)
set(MM2_ASSET_WORK ${CMAKE_BINARY_DIR}/asset-work)
set(MM2_UNIFONT_HEX /usr/share/unifont/unifont_jp.hex CACHE FILEPATH "Unifont hex file for lettering")

# ---- Tools ------------------------------------------------------------------------------------
add_library(asset_common STATIC
  ${MM2_ASSET_TOOLS}/common/png_write.cpp
  ${MM2_ASSET_TOOLS}/common/palette.cpp
  ${MM2_ASSET_TOOLS}/common/picture_list.cpp
  ${MM2_ASSET_TOOLS}/common/draw.cpp)
target_include_directories(asset_common PUBLIC ${MM2_ASSET_TOOLS})
target_link_libraries(asset_common PUBLIC PkgConfig::MM2_PNG)

add_executable(mm2_pictures
  ${MM2_ASSET_TOOLS}/pictures/main.cpp
  ${MM2_ASSET_TOOLS}/pictures/sprites.cpp
  ${MM2_ASSET_TOOLS}/pictures/big_pictures.cpp)
target_link_libraries(mm2_pictures PRIVATE asset_common)
set_target_properties(mm2_pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/asset-tools)

# ---- Pictures ---------------------------------------------------------------------------------
# All pictures come from one quick run (well under a second), so they share one command. Which
# pictures there are is assets/pictures.txt's first column.
set(MM2_PICTURE_LIST ${MM2_ASSET_SRC}/pictures.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MM2_PICTURE_LIST})
file(STRINGS ${MM2_PICTURE_LIST} MM2_PICTURE_ROWS REGEX "^[^; \t]")
set(MM2_PICTURE_FILES)
foreach(row ${MM2_PICTURE_ROWS})
  string(REGEX MATCH "^[^ \t]+" picture "${row}")
  list(APPEND MM2_PICTURE_FILES ${MM2_DATA_DIR}/${picture}.png)
endforeach()
set(MM2_SPRITE_SOURCES)
foreach(sprite baku bosu02 bosu05 btama ctama end hi hosi iwa01 iwa02 iwa03 jiki kin suraimu01 tama1 tama2
               tama3 tamap teki00-1 teki01 teki02-01-01 teki02-02 teki03 teki04 teki05 ya)
  list(APPEND MM2_SPRITE_SOURCES ${MM2_ASSET_SRC}/sprites/${sprite}.txt)
endforeach()
# The desktop icon (for the installed game's menu entry) comes from the same run.
set(MM2_ICON ${CMAKE_BINARY_DIR}/morutemorute2.png)
add_custom_command(
  OUTPUT ${MM2_PICTURE_FILES} ${CMAKE_BINARY_DIR}/contact-sheet.png ${CMAKE_BINARY_DIR}/contact-sheet-x3.png ${CMAKE_BINARY_DIR}/contact-sheet-story.png ${MM2_ICON}
  COMMAND mm2_pictures ${MM2_ASSET_SRC} ${MM2_UNIFONT_HEX} ${MM2_DATA_DIR} ${CMAKE_BINARY_DIR}/contact-sheet.png ${MM2_ICON}
  DEPENDS mm2_pictures ${MM2_ASSET_SRC}/palette.txt ${MM2_PICTURE_LIST} ${MM2_SPRITE_SOURCES} ${MM2_UNIFONT_HEX}
  COMMENT "Drawing the pictures (DATA/*.png, contact-sheet.png)"
  VERBATIM)


# ---- Sounds -----------------------------------------------------------------------------------
pkg_check_modules(MM2_FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
find_program(MM2_LAME lame REQUIRED)
set(MM2_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH "General MIDI soundfont for the music")
# Fixed encoder settings: constant bit rate, no ReplayGain analysis, the LAME tag kept (it tells
# the decoder the encoder delay and padding, so loops stay gapless). Quality 3 for the music: at
# 160 kbit/s it sounds the same as 2 and encodes in half the time, which a first build waits for.
set(MM2_LAME_FLAGS --quiet --noreplaygain --cbr -b 160 -q 3)
set(MM2_LAME_SFX_FLAGS --quiet --noreplaygain --cbr -b 96 -q 2)

add_library(asset_sound STATIC ${MM2_ASSET_TOOLS}/sound/wav.cpp ${MM2_ASSET_TOOLS}/sound/mml.cpp)
target_include_directories(asset_sound PUBLIC ${MM2_ASSET_TOOLS})
add_executable(mm2_sfx ${MM2_ASSET_TOOLS}/sound/sfx_main.cpp)
target_link_libraries(mm2_sfx PRIVATE asset_sound)
add_executable(mm2_music ${MM2_ASSET_TOOLS}/sound/music_main.cpp)
target_link_libraries(mm2_music PRIVATE asset_sound PkgConfig::MM2_FLUIDSYNTH)
set_target_properties(mm2_sfx mm2_music PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/asset-tools)

# The packer of the game's compressed music file: a library the tests link, and its program.
add_library(lzs_packer STATIC ${MM2_ASSET_TOOLS}/lzs/lzs_pack.cpp)
target_include_directories(lzs_packer PUBLIC ${MM2_ASSET_TOOLS})
add_executable(lzs_pack ${MM2_ASSET_TOOLS}/lzs/lzs_pack_main.cpp)
target_link_libraries(lzs_pack PRIVATE lzs_packer)
set_target_properties(lzs_pack PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/asset-tools)

# The builders are tools, not the game: in a sanitizer build they still run plain (FluidSynth's own
# allocations would otherwise trip the leak checker and fail the build).
if(MM2_SANITIZE)
  foreach(t asset_common asset_sound mm2_pictures mm2_sfx mm2_music)
    target_compile_options(${t} PRIVATE -fno-sanitize=all)
    target_link_options(${t} PRIVATE -fno-sanitize=all)
  endforeach()
endif()

set(MM2_SOUND_FILES)
file(MAKE_DIRECTORY ${MM2_ASSET_WORK} ${MM2_MUSIC_DIR})

# Effects: WAV as rendered, or through LAME where the game asks for an MP3.
foreach(fx teki.wav do-n.wav bomb03.mp3 start01.mp3 ren_coin.mp3)
  get_filename_component(base ${fx} NAME_WE)
  get_filename_component(ext ${fx} EXT)
  set(src ${MM2_ASSET_SRC}/sfx/${base}.txt)
  if(ext STREQUAL ".wav")
    add_custom_command(OUTPUT ${MM2_MUSIC_DIR}/${fx}
      COMMAND mm2_sfx ${src} ${MM2_MUSIC_DIR}/${fx}
      DEPENDS mm2_sfx ${src}
      COMMENT "Effect ${fx}" VERBATIM)
  else()
    add_custom_command(OUTPUT ${MM2_MUSIC_DIR}/${fx}
      COMMAND mm2_sfx ${src} ${MM2_ASSET_WORK}/${base}.wav
      COMMAND ${MM2_LAME} ${MM2_LAME_SFX_FLAGS} ${MM2_ASSET_WORK}/${base}.wav ${MM2_MUSIC_DIR}/${fx}
      DEPENDS mm2_sfx ${src}
      COMMENT "Effect ${fx}" VERBATIM)
  endif()
  list(APPEND MM2_SOUND_FILES ${MM2_MUSIC_DIR}/${fx})
endforeach()

# Music: each track renders on its own (a few seconds each), so make -j can spread them.
foreach(track hakugin d seisai overdrive icerain satui eve2008)
  set(src ${MM2_ASSET_SRC}/music/${track}.mml)
  add_custom_command(OUTPUT ${MM2_MUSIC_DIR}/${track}.mp3
    COMMAND mm2_music ${src} ${MM2_SOUNDFONT} ${MM2_ASSET_WORK}/${track}.wav
    COMMAND ${MM2_LAME} ${MM2_LAME_FLAGS} ${MM2_ASSET_WORK}/${track}.wav ${MM2_MUSIC_DIR}/${track}.mp3
    DEPENDS mm2_music ${src}
    COMMENT "Music ${track}.mp3" VERBATIM)
  list(APPEND MM2_SOUND_FILES ${MM2_MUSIC_DIR}/${track}.mp3)
endforeach()

# The title music: rendered, encoded, then packed into the game's own compressed file.
add_custom_command(OUTPUT ${MM2_MUSIC_DIR}/pimmo-fly.lzs
  COMMAND mm2_music ${MM2_ASSET_SRC}/music/pimmo-fly.mml ${MM2_SOUNDFONT} ${MM2_ASSET_WORK}/pimmo-fly.wav
  COMMAND ${MM2_LAME} ${MM2_LAME_FLAGS} ${MM2_ASSET_WORK}/pimmo-fly.wav ${MM2_ASSET_WORK}/pimmo-fly.mp3
  COMMAND lzs_pack ${MM2_ASSET_WORK}/pimmo-fly.mp3 ${MM2_MUSIC_DIR}/pimmo-fly.lzs
  DEPENDS mm2_music lzs_pack ${MM2_ASSET_SRC}/music/pimmo-fly.mml
  COMMENT "Title music pimmo-fly.lzs" VERBATIM)
list(APPEND MM2_SOUND_FILES ${MM2_MUSIC_DIR}/pimmo-fly.lzs)

add_custom_target(game_assets ALL DEPENDS ${MM2_PICTURE_FILES} ${MM2_SOUND_FILES} ${MM2_ICON})

# The tests link the packer (round trip against the game's unpacker) and read the built files.
# The test program is made later, in tests/, so hook it up once this directory is read.
function(mm2_hook_asset_tests)
  if(TARGET morutemorute2-tests)
    target_link_libraries(morutemorute2-tests PRIVATE lzs_packer asset_common)
    target_compile_definitions(morutemorute2-tests PRIVATE MM2_HAVE_ASSETS=1
      MM2_UNIFONT_HEX="${MM2_UNIFONT_HEX}" MM2_SOUNDFONT="${MM2_SOUNDFONT}")
    add_dependencies(morutemorute2-tests game_assets mm2_pictures mm2_sfx mm2_music)
  endif()
endfunction()
cmake_language(DEFER CALL mm2_hook_asset_tests)
