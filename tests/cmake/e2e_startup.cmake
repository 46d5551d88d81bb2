# End-to-end runs of the real executable at start-up and when its display goes (tests/e2e/startup.sh):
# no display, a display that does not answer, a windowless driver asked for, no game files, the
# files beside the program, the X server going away, game files that must all be refused, and
# broken files that each say so in one line.
if(TARGET morutemorute2 AND TARGET morutemorute2-sim)
  foreach(mm2_case no-display unreachable-display named-driver no-game-files beside-the-program
                   display-lost refused-files skipped-files)
    add_test(NAME e2e.startup.${mm2_case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../e2e/startup.sh $<TARGET_FILE:morutemorute2>
              $<TARGET_FILE:morutemorute2-sim> ${CMAKE_BINARY_DIR} ${mm2_case}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e.startup.${mm2_case} PROPERTIES TIMEOUT 300 LABELS e2e)
  endforeach()
endif()
