# The browser build (scripts/web-build): the same programs compiled to WebAssembly with Emscripten.
#  - morutemorute2: the game with the SDL backend, for the page (web/index.html), with the game's
#    DATA/ and MUSIC/ of a native build (MM2_HOST_BUILD) packed beside it, loaded before it starts.
#    Its scenes keep their own frame loops: Asyncify lets the frame wait and the pause give the
#    browser its control back and carry on where they were.
#  - morutemorute2-sim and trig_check: the runner and the trigonometry check for node, reading and
#    writing the working directory's real files.
# The libraries are static, so libpng and zlib (the image store's) are linked by their files: emcc
# would take -lSDL2_mixer and the like for its own downloadable versions.
# (With the libraries' headers alone, scripts/web-build --compile-only, there are none: nothing is
# linked then.)
find_library(MM2_PNG_LIBRARY png16)
find_library(MM2_ZLIB_LIBRARY z)
if(MM2_PNG_LIBRARY AND MM2_ZLIB_LIBRARY)
  target_link_libraries(platform_common PUBLIC ${MM2_PNG_LIBRARY} ${MM2_ZLIB_LIBRARY})
endif()

set(MM2_WEB_COMMON_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1 -sSTACK_OVERFLOW_CHECK=0)

file(WRITE ${CMAKE_BINARY_DIR}/sdl-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(MM2_WEB_GAME_LINK_OPTIONS ${MM2_WEB_COMMON_LINK_OPTIONS}
  # The page downloads it: optimised for size at link time (the code was compiled for speed).
  -Os
  -sENVIRONMENT=web
  # The page starts the game after a key or a tap, so that sound may play from the first note.
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ENV,IDBFS
  # What SDL's own JavaScript calls (its audio starts once the page may play sound); read from a
  # file, as the names' $ would not survive the build tool and the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json
  -lidbfs.js)
# Asyncify changes every function from which a wait may be reached, calls through pointers
# included (the scene chain calls its scenes from a table), except the libraries' own: SDL never
# sleeps in a browser here (the backend turns its waits off), and the decoders never wait (only the
# names the game links: a pattern that matches nothing is warned about).
file(WRITE ${CMAKE_BINARY_DIR}/asyncify-never-waits.json
  "[\"SDL_*\", \"Emscripten_*\", \"EMSCRIPTEN_*\", \"png_*\", \"inflate*\", "
  "\"Mix_*\", \"_Mix_*\", \"music_*\", \"drmp3*\", \"DRMP3_*\", \"stb_vorbis*\", \"OGG_*\", \"WAV_*\"]\n")
set(MM2_WEB_ASYNCIFY_OPTIONS -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=16384
  -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/asyncify-never-waits.json)
target_link_options(morutemorute2 PRIVATE ${MM2_WEB_GAME_LINK_OPTIONS} ${MM2_WEB_ASYNCIFY_OPTIONS}
  "SHELL:--preload-file ${MM2_HOST_BUILD}/DATA@/DATA"
  "SHELL:--preload-file ${MM2_HOST_BUILD}/MUSIC@/MUSIC")

# What Asyncify costs (scripts/web-build --asyncify-cost): the same game without it, only to be
# weighed (it cannot run, as its waits never give the browser its control back), and the runner with
# it, to be timed against the runner without (the same changes to the game's code, which calls
# through pointers; the runner itself never waits).
add_executable(morutemorute2-without-asyncify EXCLUDE_FROM_ALL src/shell/main.cpp)
target_link_libraries(morutemorute2-without-asyncify PRIVATE game platform_sdl)
target_link_options(morutemorute2-without-asyncify PRIVATE ${MM2_WEB_GAME_LINK_OPTIONS})
add_executable(morutemorute2-sim-with-asyncify EXCLUDE_FROM_ALL ${SIM_SOURCES})
target_link_libraries(morutemorute2-sim-with-asyncify PRIVATE game platform_headless)
target_link_options(morutemorute2-sim-with-asyncify PRIVATE ${MM2_WEB_ASYNCIFY_OPTIONS})

# Compiled at start-up without fetch(), which node 18 and later have but cannot use on a file path;
# with a silent sound device for SDL's browser audio (web/node-audio.js).
file(WRITE ${CMAKE_BINARY_DIR}/node-library-functions.json "[\"$dynCall\"]\n")
foreach(tool morutemorute2-sim morutemorute2-sim-with-asyncify trig_check)
  target_link_options(${tool} PRIVATE ${MM2_WEB_COMMON_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/node-library-functions.json
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node-audio.js")
  set_property(TARGET ${tool} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node-audio.js)
endforeach()
