# End-to-end runs of the real executable in a private virtual X display (Xvfb, xdotool and
# ImageMagick from scripts/packages.txt). Each case starts its own X server on a free display, so
# they may run in parallel with everything else.
if(TARGET morutemorute2)
  foreach(mm2_e2e_case escape escape-no-music quit-request hang-up quit-signal hang-up-loading frame-log
                        frame-log-full)
    add_test(NAME e2e.title.${mm2_e2e_case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/title_escape.sh
              $<TARGET_FILE:morutemorute2> ${CMAKE_BINARY_DIR} ${mm2_e2e_case}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e.title.${mm2_e2e_case} PROPERTIES TIMEOUT 300 LABELS e2e)
  endforeach()
endif()

# The window: scaling by whole multiples and below one, fullscreen on F11 and Alt+Enter (under a
# window manager), the pause picture in the background.
if(TARGET morutemorute2)
  foreach(mm2_e2e_case scale fullscreen pause)
    add_test(NAME e2e.window.${mm2_e2e_case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/window.sh
              $<TARGET_FILE:morutemorute2> ${CMAKE_BINARY_DIR} ${mm2_e2e_case})
    set_tests_properties(e2e.window.${mm2_e2e_case} PROPERTIES TIMEOUT 300 LABELS e2e)
  endforeach()
endif()

# The real window's comforts: pause, Escape asking, volume, settings, the first start's hint, the
# best score kept.
if(TARGET morutemorute2 AND TARGET platform_sdl)  # with the aided game and audio_levels (desktop.cmake)
  foreach(mm2_e2e_case pause escape volume settings first-start best-score)
    add_test(NAME e2e.comforts.${mm2_e2e_case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/comforts.sh
              $<TARGET_FILE:morutemorute2> ${CMAKE_BINARY_DIR} ${mm2_e2e_case})
    set_tests_properties(e2e.comforts.${mm2_e2e_case} PROPERTIES TIMEOUT 300 LABELS e2e)
  endforeach()
endif()

# The Debian package made from the built game, unpacked and started to the title.
if(TARGET morutemorute2)
  add_test(NAME e2e.package COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e.package PROPERTIES TIMEOUT 600 LABELS e2e)  # lintian takes its time on a busy machine
endif()
