# Compiler settings of the web build (Debian's emscripten), on top of the
# exactness flags every build has.
#  - Bulk memory: clearing and copying pages becomes one instruction
#    instead of a byte loop (integer work only; no result changes).
#  - Sign extension in one instruction instead of a pair of shifts
#    (integer work only).
#  - Link-time optimisation: the program is optimised as a whole, so the
#    frame's functions inline across source files as they do within one
#    (the exactness flags hold for it as for every compile).
#  - The soft-float comparisons and-ed flags on purpose (branch-free).
#  - The toolchain's C++ library lacks std::bit_cast: a stand-in is
#    included ahead of every source.
add_compile_options(
  -mbulk-memory
  -msign-ext
  -flto
  -Wno-bitwise-instead-of-logical
  -include ${CMAKE_CURRENT_LIST_DIR}/std_bit_cast.h)
add_link_options(-flto)

# Per backend, for the numeric floor and the simulation core
# (src/CMakeLists.txt):
#  - hard: a float-to-int conversion in one instruction instead of a range
#    check around it.  The core compares before every conversion, so the
#    values converted are always in range and no result changes.
#  - soft: the software arithmetic's operators take and return small
#    structs, which WebAssembly passes through memory on the stack; with
#    the default inlining threshold many of them stay calls, each spilling
#    its operands.  A higher threshold inlines them into the chains they
#    make up.
set(WINGSIM_WEB_FLAGS_hard -mnontrapping-fptoint)
set(WINGSIM_WEB_FLAGS_soft "SHELL:-mllvm -inline-threshold=600")
