# Installs the build into a fresh prefix and checks what a desktop expects
# there: the two programs, a valid .desktop file and the icon in the hicolor
# theme. Run by ctest with -DBUILD_DIR=... -DPREFIX=... [-DVALIDATOR=...].
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  bin/torvelin
  bin/torvelin-cli
  share/applications/torvelin.desktop
  share/icons/hicolor/scalable/apps/torvelin.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/torvelin.png)
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The installed torvelin-cli finds the picture module installed with it.
file(WRITE ${PREFIX}/grey.pgm "P2\n4 2\n255\n0 0 0 0\n255 255 255 255\n")
execute_process(COMMAND ${PREFIX}/bin/torvelin-cli --open-picture ${PREFIX}/grey.pgm
                RESULT_VARIABLE picture ERROR_VARIABLE picture_err OUTPUT_QUIET)
if(NOT picture EQUAL 0 OR NOT picture_err MATCHES "threshold [0-9]+ \\(automatic\\)")
  message(FATAL_ERROR "installed torvelin-cli cannot open a picture: ${picture_err}")
endif()
file(READ ${PREFIX}/share/applications/torvelin.desktop entry)
if(NOT entry MATCHES "\nExec=torvelin %f\n" OR NOT entry MATCHES "\nIcon=torvelin\n")
  message(FATAL_ERROR "the .desktop file does not start torvelin with a file and its icon")
endif()
if(VALIDATOR)
  execute_process(COMMAND ${VALIDATOR} ${PREFIX}/share/applications/torvelin.desktop
                  RESULT_VARIABLE valid OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT valid EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
