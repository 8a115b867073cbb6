# Writes the AppStream file from torvelin.metainfo.xml.in. Included by the
# build, and run as a script by its test:
#   cmake -DTEMPLATE=... -DOUT=... -DID=... -DVERSION=... -DDATE=... [-DDOCS_URL=https://...] -P Metainfo.cmake
# The screenshots are the repository's docs/ pictures where it is published;
# AppStream takes only https addresses for them, so without DOCS_URL there are none.

function(torvelin_write_metainfo template out id version date docs_url)
  set(shots "")
  if(docs_url)
    if(NOT docs_url MATCHES "^https://")
      message(FATAL_ERROR "TORVELIN_DOCS_URL must be an https address: ${docs_url}")
    endif()
    string(REGEX REPLACE "/+$" "" docs_url "${docs_url}")
    # picture | English caption | French caption
    set(pictures
      "screenshot.png|A Clark Y scan traced into points|Le scan d'un Clark Y tracé en points"
      "dialogs/in-the-window.png|Editing a point from the coordinates list|Modifier un point depuis la liste des coordonnées"
      "dialogs/deformations-en.png|Deforming the whole outline|Déformer tout le contour")
    set(kind "default")
    string(APPEND shots "  <screenshots>\n")
    foreach(entry IN LISTS pictures)
      string(REPLACE "|" ";" fields "${entry}")
      list(GET fields 0 file)
      list(GET fields 1 en)
      list(GET fields 2 fr)
      string(APPEND shots "    <screenshot type=\"${kind}\">\n"
                          "      <caption>${en}</caption>\n"
                          "      <caption xml:lang=\"fr\">${fr}</caption>\n"
                          "      <image>${docs_url}/${file}</image>\n"
                          "    </screenshot>\n")
      set(kind "extra")
    endforeach()
    string(APPEND shots "  </screenshots>\n")
  endif()
  set(TORVELIN_APPSTREAM_ID "${id}")
  set(PROJECT_VERSION "${version}")
  set(TORVELIN_RELEASE_DATE "${date}")
  set(TORVELIN_APPSTREAM_SCREENSHOTS "${shots}")
  configure_file("${template}" "${out}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND TEMPLATE)
  torvelin_write_metainfo("${TEMPLATE}" "${OUT}" "${ID}" "${VERSION}" "${DATE}" "${DOCS_URL}")
endif()
