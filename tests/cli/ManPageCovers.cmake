# Checks that a manual page names every option its program's --help prints,
# and, given KEYS, every settings key of that header's table.
# Run by ctest: cmake -DPROGRAM=... -DPAGE=... [-DKEYS=files/SettingsKeys.h] -P ManPageCovers.cmake
execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status}): ${err}")
endif()
file(READ ${PAGE} page)
# troff writes a '-' of an option as "\-"; read the page as it prints.
string(REPLACE "\\-" "-" page "${page}")

# Every option the text names, in its table or in a sentence.
string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${help}")
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
if(count LESS 2)
  message(FATAL_ERROR "no options found in the output of ${PROGRAM} --help:\n${help}")
endif()
set(missing "")
foreach(option IN LISTS options)
  # A whole word: --open-dat must not pass on the strength of --open-dat-x.
  string(REGEX MATCH "(^|[^a-z0-9-])${option}([^a-z0-9-]|$)" found "${page}")
  if(NOT found)
    list(APPEND missing ${option})
  endif()
endforeach()

if(KEYS)
  file(READ ${KEYS} header)
  string(REGEX MATCHALL "Setting[A-Za-z]+\\{\"[A-Za-z_]+\"" entries "${header}")
  if(NOT entries)
    message(FATAL_ERROR "no settings keys found in ${KEYS}")
  endif()
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\{\"([A-Za-z_]+)\"" "\\1" key "${entry}")
    string(REGEX MATCH "(^|[^A-Za-z_])${key}([^A-Za-z_]|$)" found "${page}")
    if(NOT found)
      list(APPEND missing "settings key ${key}")
    endif()
  endforeach()
endif()

if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${PAGE} does not name: ${missing}")
endif()
