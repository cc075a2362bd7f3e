cmake_minimum_required(VERSION 3.25)

# cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersTest.cmake
#
# Runs the layer check over small trees of one source file each and asks
# whether it refused the ones that reach up, naming the file.

# One case a line: name | file | include line | pass or fail.
set(cases
  "runtime_includes_audio|runtime/host/Sound.cpp|#include \"audio/Mixer.h\"|fail"
  "runtime_includes_data|runtime/gfx/Theme.h|#include \"data/FileThemes.h\"|fail"
  "runtime_includes_a_bare_name|runtime/gfx/Local.cpp|#include \"Local.h\"|fail"
  "runtime_includes_the_values_header|runtime/ProjectValues.h|#include \"values/ServerHosts.h\"|pass"
  "runtime_includes_a_system_header|runtime/host/Socket.cpp|#include <net/if.h>|pass"
  "data_includes_net|data/pub/Reader.h|#include \"net/Client.h\"|fail"
  "data_includes_the_runtime|data/Config.cpp|  #  include \"runtime/system/AnsiString.h\"|pass"
  "net_includes_audio|net/Chat.cpp|#include \"audio/SfxController.h\"|fail"
  "audio_includes_the_world_through_angles|audio/Sfx.cpp|#include <world/Map.h>|fail"
  "audio_includes_data|audio/Sfx.cpp|#include \"data/Config.h\"|pass"
  "client_includes_the_dispatcher|net/Client.cpp|#include \"dispatch/PacketProcessor.h\"|pass"
  "client_holds_the_quest_markers|net/Client.h|#include \"world/QuestNpcMarkers.h\"|pass"
  "client_includes_other_world_files|net/Client.h|#include \"world/Players.h\"|fail"
  "request_sender_includes_the_dispatcher|net/PacketOperator.cpp|#include \"dispatch/PacketProcessor.h\"|fail"
  "entry_includes_the_main_form|runtime/entry/WinMain.cpp|#include \"app/TMainForm.h\"|pass"
  "entry_includes_the_mixer|runtime/entry/Main.cpp|#include \"audio/Mixer.h\"|pass"
  "entry_includes_the_world|runtime/entry/Main.cpp|#include \"world/Map.h\"|fail"
  "host_includes_the_main_form|runtime/host/SdlHost.cpp|#include \"app/TMainForm.h\"|fail"
  "commented_out_include|data/Config.cpp|// #include \"app/TMainForm.h\"|pass"
)

set(failures "")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 line)
  list(GET parts 3 expected)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${file} "${line}\n")
  # The header an angle include names must exist for it to count as ours.
  file(WRITE ${root}/world/Map.h "#pragma once\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    string(APPEND failures "  ${name}: expected ${expected}, got ${got}\n${out}${err}\n")
  elseif(got STREQUAL "fail")
    string(FIND "${err}" "${file} includes" at)
    if(at EQUAL -1)
      string(APPEND failures "  ${name}: the refusal does not name ${file}:\n${err}\n")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "layer check:\n${failures}")
endif()
