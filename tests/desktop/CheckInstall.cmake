# Installs the build into a fresh prefix and checks what a desktop expects
# there: the two programs, a valid .desktop file, the icons in the hicolor
# theme, the file types as the shared MIME database reads them, a valid
# AppStream file, the manual pages and the bash completion.
# Run by ctest with -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=... -DAPPSTREAM_ID=...
# and the tools: -DVALIDATOR= -DMIME_UPDATER= -DMIMETYPE= -DAPPSTREAMCLI= -DMAN=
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
  share/icons/hicolor/scalable/apps/torvelin.svg
  share/mime/packages/torvelin.xml
  share/metainfo/${APPSTREAM_ID}.metainfo.xml
  share/man/man1/torvelin.1.gz
  share/man/man1/torvelin-cli.1.gz
  share/bash-completion/completions/torvelin-cli
  share/doc/torvelin/copyright
  share/doc/torvelin/changelog.gz)
set(mime_icons application-x-torvelin-project application-x-wng-profile application-x-winfoil-koo)
foreach(icon IN LISTS mime_icons)
  list(APPEND expected share/icons/hicolor/scalable/mimetypes/${icon}.svg)
endforeach()
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/torvelin.png)
  foreach(icon IN LISTS mime_icons)
    list(APPEND expected share/icons/hicolor/${size}x${size}/mimetypes/${icon}.png)
  endforeach()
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
foreach(tool VALIDATOR MIME_UPDATER MIMETYPE APPSTREAMCLI MAN)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool}: the tool is not installed (.ci/setup installs it)")
  endif()
endforeach()
execute_process(COMMAND ${VALIDATOR} ${PREFIX}/share/applications/torvelin.desktop
                RESULT_VARIABLE valid OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT valid EQUAL 0 OR out MATCHES "error")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()

# The file types as a file manager finds them: by extension in any case, and
# by content where the extension is gone. Only the prefix's database is read.
set(only_prefix ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${PREFIX}/none XDG_DATA_DIRS=${PREFIX}/share)
execute_process(COMMAND ${only_prefix} ${MIME_UPDATER} ${PREFIX}/share/mime RESULT_VARIABLE updated ERROR_VARIABLE out)
if(NOT updated EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "update-mime-database refuses torvelin.xml: ${out}")
endif()
set(files ${PREFIX}/files)
file(MAKE_DIRECTORY ${files})
file(WRITE ${files}/wing.TVL "OffsetZero 10 300 0\r\nOffsetImage 0 0\r\nECRAN 1 2\r\n")
file(WRITE ${files}/rib.tvl "ECRAN 1 2\r\n")
file(WRITE ${files}/project "OffsetZero 10 300 0\r\nOffsetImage 0 0\r\n")
file(WRITE ${files}/WING.WNG "x\r\n")
file(WRITE ${files}/table "Content-Type: application/octet-stream;\r\n    name=\"wing.WNG\"\r\n")
file(WRITE ${files}/mail "Content-Type: application/octet-stream;\r\n    name=\"photo.jpg\"\r\n")
file(WRITE ${files}/naca.Koo "NACA 2412\r\n100 0\r\n")
set(cases # file | type
  "wing.TVL|application/x-torvelin-project"
  "rib.tvl|application/x-torvelin-project"
  "project|application/x-torvelin-project"
  "WING.WNG|application/x-wng-profile"
  "table|application/x-wng-profile"
  "naca.Koo|application/x-winfoil-koo")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 want)
  execute_process(COMMAND ${only_prefix} ${MIMETYPE} --brief ${files}/${name}
                  OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${name} is taken for '${got}', not ${want}")
  endif()
endforeach()
# Any saved attachment is not a WNG table.
execute_process(COMMAND ${only_prefix} ${MIMETYPE} --brief ${files}/mail
                OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
if(got STREQUAL "application/x-wng-profile")
  message(FATAL_ERROR "an attachment's header is taken for a WNG table")
endif()
file(READ ${PREFIX}/share/applications/torvelin.desktop entry)
foreach(type application/x-torvelin-project application/x-wng-profile application/x-winfoil-koo image/png)
  if(NOT entry MATCHES "\nMimeType=([^\n]*;)?${type};")
    message(FATAL_ERROR "the .desktop file does not offer to open ${type}")
  endif()
endforeach()

# The AppStream file as installed (no screenshots without a public address),
# and as it is with the pictures' address given.
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/share/metainfo/${APPSTREAM_ID}.metainfo.xml
                RESULT_VARIABLE valid OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()
set(with_shots ${PREFIX}/with-screenshots.metainfo.xml)
execute_process(COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${SOURCE_DIR}/desktop/resources/torvelin.metainfo.xml.in
                        -DOUT=${with_shots} -DID=${APPSTREAM_ID} -DVERSION=1.2.3 -DDATE=2026-01-02
                        -DDOCS_URL=https://example.org/torvelin/docs/
                        -P ${SOURCE_DIR}/desktop/resources/Metainfo.cmake RESULT_VARIABLE made)
file(READ ${with_shots} shots)
if(NOT made EQUAL 0 OR NOT shots MATCHES "<image>https://example.org/torvelin/docs/screenshot.png</image>"
   OR NOT shots MATCHES "<release version=\"1.2.3\" date=\"2026-01-02\"/>")
  message(FATAL_ERROR "the AppStream file is not written with its screenshots and release:\n${shots}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${with_shots}
                RESULT_VARIABLE valid OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate, with screenshots: ${out}")
endif()

# The manual pages as man shows them: no troff warning.
foreach(page torvelin torvelin-cli)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} --warnings -l ${PREFIX}/share/man/man1/${page}.1.gz
                  RESULT_VARIABLE shown OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  if(NOT shown EQUAL 0 OR NOT warnings STREQUAL "" OR NOT text MATCHES "SYNOPSIS")
    message(FATAL_ERROR "man ${page}: ${warnings}")
  endif()
endforeach()
