# Shared build helpers.

# The two number backends: "soft" (the project's own IEEE arithmetic, the
# wingsim program) and "hard" (the FPU, the wingsim87 program).
set(WINGSIM_BACKENDS soft hard)

# Integer-only code is compiled with -mgeneral-regs-only: any use of an FPU
# or vector register is then a compile error.
# WebAssembly has no such switch: its soft build relies on the same code.
if(EMSCRIPTEN)
  set(WINGSIM_NO_FPU_FLAGS "")
else()
  set(WINGSIM_NO_FPU_FLAGS -mgeneral-regs-only)
endif()

function(wingsim_backend_definitions target backend)
  if(backend STREQUAL "soft")
    target_compile_definitions(${target} PUBLIC WINGSIM_SOFT_FLOAT=1)
  else()
    target_compile_definitions(${target} PUBLIC WINGSIM_SOFT_FLOAT=0)
  endif()
endfunction()

# A GoogleTest executable NAME_BACKEND built from SOURCES, linked with the
# desktop program's libraries of that backend (with CORE: the simulation
# core alone, and it sees only the core's include root) and registered with
# ctest.
function(wingsim_add_gtest name backend)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS;LABELS" ${ARGN})
  set(exe ${name}_${backend})
  add_executable(${exe} ${ARG_SOURCES})
  if(ARG_CORE)
    set(floors wingsim_sim_${backend})
  else()
    set(floors wingsim_desktop_${backend})
  endif()
  target_link_libraries(${exe} PRIVATE ${floors} GTest::gtest GTest::gtest_main ${ARG_LIBS})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${exe} PRIVATE
    WINGSIM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" WINGSIM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${exe} TEST_SUFFIX ".${backend}" DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${backend};${ARG_LABELS}")
endfunction()

# An include root for one floor: a folder of symbolic links, made at
# configure time, to that floor's sources and the floors below it.  A file
# compiled with it cannot include anything from a floor above: such an
# include is a compile error.  FOLDERS are paths below src/ (say "sim" or
# "host/posix"); the root is returned in the variable named by OUT.
function(wingsim_include_root name out)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()
