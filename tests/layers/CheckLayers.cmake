cmake_minimum_required(VERSION 3.25)

# cmake -DROOT=<source tree> [-DLINKS_<folder>=lib,lib...] -P CheckLayers.cmake
#
# The low folders are the platform and the protocol; the game sits above
# them. A low folder includes only the folders below it and itself, so the
# game can change without the runtime, the data files, the connection or the
# sound knowing. Fails naming every include that reaches up, and every
# library a low folder links above it when the build says what they link.

if(NOT ROOT)
  message(FATAL_ERROR "layers: ROOT is not set")
endif()

# What each low folder may include. "values" is the header the build writes
# for the values chosen at configure time.
set(allowed_runtime runtime values)
set(allowed_data runtime data values)
set(allowed_net runtime data net values)
set(allowed_audio runtime data audio values)

# Files allowed more than their folder, one row a line: the file (or a folder
# ending in /), the include it may use (a file, or a folder ending in /), why.
set(exceptions
  "net/Client.h|dispatch/|the client owns the packet dispatcher"
  "net/Client.cpp|dispatch/|the client hands every packet to the dispatcher"
  "net/Client.h|world/QuestNpcMarkers.h|the client holds the quest-marker poller by value"
  "net/Client.cpp|world/QuestNpcMarkers.h|the client polls the quest markers it holds"
  "runtime/entry/|app/|the program's entry point builds the main form"
  "runtime/entry/|audio/|the program's entry point hands the host the mixer's pull"
)

# Libraries a low folder may link beyond its includes: folder, library, why.
set(link_exceptions
  "net|dispatch|the client owns the packet dispatcher"
  "net|world|the client holds the quest-marker poller by value"
)

set(project_folders runtime data net audio world input interface windows dispatch app)

function(starts_with text prefix out)
  string(LENGTH "${prefix}" n)
  string(SUBSTRING "${text}" 0 ${n} head)
  if(head STREQUAL prefix)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Whether `file` (relative to ROOT) may include `path` by an exception row.
function(excepted file path out)
  foreach(row IN LISTS exceptions)
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 who)
    list(GET parts 1 what)
    if(who MATCHES "/$")
      starts_with("${file}" "${who}" who_ok)
    else()
      string(COMPARE EQUAL "${file}" "${who}" who_ok)
    endif()
    if(what MATCHES "/$")
      starts_with("${path}" "${what}" what_ok)
    else()
      string(COMPARE EQUAL "${path}" "${what}" what_ok)
    endif()
    if(who_ok AND what_ok)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

set(faults "")
foreach(folder runtime data net audio)
  file(GLOB_RECURSE sources RELATIVE ${ROOT}
       ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.c)
  list(SORT sources)
  foreach(file IN LISTS sources)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "include[ \t]*([\"<])([^\">]*)" _ "${line}")
      set(quote "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      string(REGEX MATCH "^[^/]*" top "${path}")
      if(quote STREQUAL "<")
        # A system header is fine; one of ours reached through <> is not.
        list(FIND project_folders "${top}" known)
        if(known EQUAL -1 OR NOT EXISTS ${ROOT}/${path})
          continue()
        endif()
      endif()
      list(FIND allowed_${folder} "${top}" allowed)
      if(NOT allowed EQUAL -1)
        continue()
      endif()
      excepted("${file}" "${path}" ok)
      if(NOT ok)
        list(JOIN allowed_${folder} ", " below)
        string(APPEND faults "  ${file} includes ${path}, but ${folder}/ may include only ${below}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(folder runtime data net audio)
  if(NOT DEFINED LINKS_${folder})
    continue()
  endif()
  string(REPLACE "," ";" links "${LINKS_${folder}}")
  foreach(lib IN LISTS links)
    list(FIND project_folders "${lib}" known)
    list(FIND allowed_${folder} "${lib}" allowed)
    set(excepted FALSE)
    foreach(row IN LISTS link_exceptions)
      starts_with("${row}" "${folder}|${lib}|" match)
      if(match)
        set(excepted TRUE)
      endif()
    endforeach()
    if(NOT known EQUAL -1 AND allowed EQUAL -1 AND NOT excepted)
      string(APPEND faults "  the ${folder} library links ${lib}, above its layer\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "layers: includes and links that reach above their layer:\n${faults}")
endif()
message(STATUS "layers: runtime, data, net and audio include and link nothing above them")
