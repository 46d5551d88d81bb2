# Test programs that drive the real game (the SDL backend in a real window, the sound device) with
# a hook after every shown frame, and a reader of recorded sound levels. Built with the tests, used
# by tests and scripts; never installed or packaged.
if(TARGET platform_sdl)
  find_package(Threads REQUIRED)
  set(MM2_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR}/../desktop)
  function(mm2_desktop_program name)
    add_executable(${name} ${ARGN} ${MM2_DESKTOP_DIR}/desktop_kit.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
    target_link_libraries(${name} PRIVATE game platform_sdl)
    # The game's calls of FlipScreen go through the programs' frame hook first.
    target_link_options(${name} PRIVATE -Wl,--wrap=_Z10FlipScreenv)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    if(TARGET game_assets)
      add_dependencies(${name} game_assets)
    endif()
  endfunction()

  mm2_desktop_program(morutemorute2-aided ${MM2_DESKTOP_DIR}/aided_main.cpp ${CMAKE_CURRENT_LIST_DIR}/../support/aim.cpp)

  add_executable(audio_levels ${MM2_DESKTOP_DIR}/audio_levels.cpp)
  set_target_properties(audio_levels PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

  # What the window shows through a switch of its size, sampled from the X server (scripts/switch-check).
  pkg_check_modules(MM2_X11 IMPORTED_TARGET x11 xext)
  if(MM2_X11_FOUND)
    add_executable(switch_sampler ${MM2_DESKTOP_DIR}/switch_sampler.cpp)
    target_link_libraries(switch_sampler PRIVATE PkgConfig::MM2_X11 Threads::Threads)
    set_target_properties(switch_sampler PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    # Fullscreen and back as the player sees them, sample by sample (tests/e2e/window.sh).
    if(TARGET morutemorute2)
      add_test(NAME e2e.window.fullscreen-seen
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/window.sh
                $<TARGET_FILE:morutemorute2> ${CMAKE_BINARY_DIR} fullscreen-seen)
      set_tests_properties(e2e.window.fullscreen-seen PROPERTIES TIMEOUT 300 LABELS e2e)
    endif()
  endif()
endif()

if(TARGET platform_sdl)
  mm2_desktop_program(morutemorute2-joypad-test ${MM2_DESKTOP_DIR}/joypad_main.cpp)
  add_test(NAME e2e.joypad
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/with-x.sh $<TARGET_FILE:morutemorute2-joypad-test>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e.joypad PROPERTIES TIMEOUT 300 LABELS e2e)
endif()
