cmake_minimum_required(VERSION 3.25)

# cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersTest.cmake
#
# Runs the layer check over small trees of one source file each and asks
# whether it refused the ones that reach up, naming the file.

# One case a line: name | file | include line | pass or fail | what the low
# libraries link, as folder=lib,lib;... (may be left out).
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
  "runtime_links_audio|data/Config.cpp|#include \"runtime/system/AnsiString.h\"|fail|runtime=PkgConfig::SDL2,audio"
  "data_links_net|data/Config.cpp|#include \"runtime/system/AnsiString.h\"|fail|data=runtime,net"
  "net_links_the_client_s_folders|data/Config.cpp|#include \"runtime/system/AnsiString.h\"|pass|net=runtime,data,dispatch,world"
  "audio_links_the_world|data/Config.cpp|#include \"runtime/system/AnsiString.h\"|fail|audio=runtime,data,world"
)

set(failures "")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 line)
  list(GET parts 3 expected)
  set(links "")
  list(LENGTH parts fields)
  if(fields GREATER 4)
    list(GET parts 4 given)
    string(REPLACE "=" ";" given "${given}")
    list(GET given 0 folder)
    list(GET given 1 libs)
    set(links "-DLINKS_${folder}=${libs}")
  endif()
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${file} "${line}\n")
  # The header an angle include names must exist for it to count as ours.
  file(WRITE ${root}/world/Map.h "#pragma once\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} ${links} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    string(APPEND failures "  ${name}: expected ${expected}, got ${got}\n${out}${err}\n")
  elseif(got STREQUAL "fail")
    if(links)
      set(named "the ${folder} library links")
    else()
      set(named "${file} includes")
    endif()
    string(FIND "${err}" "${named}" at)
    if(at EQUAL -1)
      string(APPEND failures "  ${name}: the refusal does not say \"${named}\":\n${err}\n")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "layer check:\n${failures}")
endif()
