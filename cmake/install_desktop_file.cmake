# Run by `cmake --install` (and by CPack): writes the menu entry with the
# full paths of the installed program and default airplane.  Set before:
# WINGSIM_DESKTOP_TEMPLATE, WINGSIM_DESKTOP_GAMES_DIR, WINGSIM_DESKTOP_DATA_DIR.

# A path with a space or another character the entry format reserves is
# written in double quotes, with the characters that need it escaped.
# A "%" is doubled everywhere, as field codes start with it.
function(desktop_entry_argument path out)
  string(REPLACE "%" "%%" path "${path}")
  if(path MATCHES "[] \t\"'\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\\\\\" path "${path}")
    string(REPLACE "\"" "\\\\\"" path "${path}")
    string(REPLACE "`" "\\\\`" path "${path}")
    string(REPLACE "$" "\\\\$" path "${path}")
    set(path "\"${path}\"")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

desktop_entry_argument("${CMAKE_INSTALL_PREFIX}/${WINGSIM_DESKTOP_GAMES_DIR}/wingsim"
                       WINGSIM_DESKTOP_PROGRAM)
desktop_entry_argument("${CMAKE_INSTALL_PREFIX}/${WINGSIM_DESKTOP_DATA_DIR}/wingsim/default.air"
                       WINGSIM_DESKTOP_AIRPLANE)
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${WINGSIM_DESKTOP_DATA_DIR}/applications/wingsim.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${WINGSIM_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
