# Shared build helpers: one static library a folder, one test program a
# test folder, one program a benchmark or fuzz target.

set(MORVANE_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(MORVANE_WERROR)
  list(APPEND MORVANE_WARNINGS -Werror)
endif()

if(MORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(MORVANE_FUZZ)
  # Everything is instrumented for coverage; only the fuzz programs get libFuzzer's main.
  # Undefined behaviour stops the run as an address fault does: a report that
  # only printed would let the target go on and the run pass.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# morvane_library(NAME [DEPS dep...] [EXCLUDE regex...])
# A static library of every .cpp below the calling folder.
function(morvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${MORVANE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# morvane_resource(TYPE ID FILE [DEPENDS target...])
# Registers a file to be linked into the executable as its own resource.
function(morvane_resource type id file)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY MORVANE_RESOURCES "${type}|${id}|${file}")
  foreach(dep IN LISTS ARG_DEPENDS)
    set_property(GLOBAL APPEND PROPERTY MORVANE_RESOURCE_DEPENDS ${dep})
  endforeach()
endfunction()

# Writes the assembly that carries every registered resource (.incbin, so the
# bytes are mapped with the program and never copied at start) and the table
# that lists them, and makes an object library of both.
function(morvane_resource_library name)
  get_property(entries GLOBAL PROPERTY MORVANE_RESOURCES)
  get_property(deps GLOBAL PROPERTY MORVANE_RESOURCE_DEPENDS)
  set(dir ${CMAKE_BINARY_DIR}/generated/resources)
  set(asm "    .section .rodata\n")
  set(table "#include \"runtime/res/OwnResource.h\"\n\n")
  set(rows "")
  set(files "")
  set(n 0)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 type)
    list(GET parts 1 id)
    list(GET parts 2 file)
    string(APPEND asm "    .balign 16\n    .global morvane_res_${n}\nmorvane_res_${n}:\n    .incbin \"${file}\"\n    .global morvane_res_${n}_end\nmorvane_res_${n}_end:\n")
    string(APPEND table "extern \"C\" const unsigned char morvane_res_${n}[];\nextern \"C\" const unsigned char morvane_res_${n}_end[];\n")
    string(APPEND rows "    {${type}, ${id}, morvane_res_${n}, morvane_res_${n}_end},\n")
    list(APPEND files ${file})
    math(EXPR n "${n} + 1")
  endforeach()
  string(APPEND asm "    .section .note.GNU-stack,\"\",@progbits\n")
  if(n EQUAL 0)
    string(APPEND table "\nextern \"C\" const morvane::res::OwnResource morvane_own_resources[1] = {{0, 0, nullptr, nullptr}};\nextern \"C\" const int morvane_own_resource_count = 0;\n")
  else()
    string(APPEND table "\nextern \"C\" const morvane::res::OwnResource morvane_own_resources[${n}] = {\n${rows}};\nextern \"C\" const int morvane_own_resource_count = ${n};\n")
  endif()
  file(CONFIGURE OUTPUT ${dir}/OwnResources.S CONTENT "${asm}" @ONLY)
  file(CONFIGURE OUTPUT ${dir}/OwnResourceTable.cpp CONTENT "${table}" @ONLY)
  set_source_files_properties(${dir}/OwnResources.S PROPERTIES OBJECT_DEPENDS "${files}")
  add_library(${name} OBJECT ${dir}/OwnResources.S ${dir}/OwnResourceTable.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(deps)
    add_dependencies(${name} ${deps})
  endif()
endfunction()
