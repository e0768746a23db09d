# What `cmake --install` puts where, and the Debian package made from it.
#
# Two layouts share one set of rules through install components:
# - "plain" (a normal `cmake --install`, any prefix): the two programs in
#   bin/, manual pages as written;
# - "debian" (only in the package, left out of a normal install): the two
#   programs in games/ as Debian places games, manual pages compressed, and
#   the copyright and changelog files Debian requires.
# Everything else is in "common", which both contain.

include(GNUInstallDirs)

# Who answers for the package: its Maintainer and the changelog's signer.
set(WINGSIM_MAINTAINER "wingsim developers <wingsim@wingsim.invalid>"
    CACHE STRING "the Debian package's maintainer, as 'Name <address>'")

set(WINGSIM_DATA_DIR ${CMAKE_INSTALL_DATADIR}/wingsim)
set(WINGSIM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/wingsim)
set(WINGSIM_MAN_DIR ${CMAKE_INSTALL_MANDIR})
set(WINGSIM_ICON_SIZES 32 64 128 256)

# The icons, drawn by the program's own drawing code at build time.
set(icon_files)
foreach(size IN LISTS WINGSIM_ICON_SIZES)
  set(icon ${PROJECT_BINARY_DIR}/icons/${size}/wingsim.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}
    COMMAND wingsim-draw-icon ${size} ${icon}
    DEPENDS wingsim-draw-icon
    COMMENT "Drawing the ${size} x ${size} icon")
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          COMPONENT common)
endforeach()

# Manual pages, with the project's version filled in, also compressed for
# the package (gzip -n: no name or time stamp inside, so the same page gives
# the same bytes).
set(man_pages wingsim.6 wingsim-fpcalc.1 wingsim-plot.1 wingsim-sweep.1)
set(man_files)
foreach(page IN LISTS man_pages)
  string(REGEX REPLACE ".*\\." "" section ${page})
  set(source ${PROJECT_BINARY_DIR}/man/${page})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${source} @ONLY)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9nc ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${page}")
  list(APPEND man_files ${compressed})
  install(FILES ${source} DESTINATION ${WINGSIM_MAN_DIR}/man${section} COMPONENT plain)
  install(FILES ${compressed} DESTINATION ${WINGSIM_MAN_DIR}/man${section}
          COMPONENT debian EXCLUDE_FROM_ALL)
endforeach()

# wingsim87's page is wingsim's (a link, as Debian prefers for a second name).
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
file(CREATE_LINK wingsim.6 ${PROJECT_BINARY_DIR}/man/wingsim87.6 SYMBOLIC)
file(CREATE_LINK wingsim.6.gz ${PROJECT_BINARY_DIR}/man/wingsim87.6.gz SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/man/wingsim87.6 DESTINATION ${WINGSIM_MAN_DIR}/man6 COMPONENT plain)
install(FILES ${PROJECT_BINARY_DIR}/man/wingsim87.6.gz DESTINATION ${WINGSIM_MAN_DIR}/man6
        COMPONENT debian EXCLUDE_FROM_ALL)

add_custom_target(wingsim_install_files ALL DEPENDS ${icon_files} ${man_files})

# The programs.
install(TARGETS wingsim wingsim87 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT plain)
install(TARGETS wingsim wingsim87 RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(TARGETS wingsim-fpcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT common)
# Their window and device modules, which each program finds in
# ../lib/wingsim, or in ../lib/games/wingsim where Debian keeps a game's
# private libraries (outside the linker's folders: no ldconfig call).
install(TARGETS wingsim-sdl2 wingsim87-sdl2 LIBRARY DESTINATION lib/wingsim COMPONENT plain)
install(TARGETS wingsim-sdl2 wingsim87-sdl2 LIBRARY DESTINATION lib/games/wingsim COMPONENT debian
        EXCLUDE_FROM_ALL)

# wingsim-plot is a launcher of the Python module's command: it takes the
# module from beside its own real path, so it is installed under
# share/wingsim beside share/wingsim/python and linked into bin.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/wingsim-plot DESTINATION ${WINGSIM_DATA_DIR} COMPONENT common)
file(RELATIVE_PATH plot_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${WINGSIM_DATA_DIR}/wingsim-plot)
file(CREATE_LINK ${plot_target} ${PROJECT_BINARY_DIR}/wingsim-plot SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/wingsim-plot DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT common)
# wingsim-sweep likewise.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/wingsim-sweep DESTINATION ${WINGSIM_DATA_DIR} COMPONENT common)
file(RELATIVE_PATH sweep_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${WINGSIM_DATA_DIR}/wingsim-sweep)
file(CREATE_LINK ${sweep_target} ${PROJECT_BINARY_DIR}/wingsim-sweep SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/wingsim-sweep DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT common)

# The Python module (autopilots, traces, the plot tool) in share/wingsim/python,
# where the plot launcher and the example autopilot look for it whatever
# python3 runs them; in the package it is in dist-packages, where Debian's
# python3 finds it for any script, and share/wingsim/python/wingsim links there.
set(WINGSIM_DIST_PACKAGES lib/python3/dist-packages)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/wingsim DESTINATION ${WINGSIM_DATA_DIR}/python
        COMPONENT plain PATTERN "__pycache__" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/wingsim DESTINATION ${WINGSIM_DIST_PACKAGES}
        COMPONENT debian EXCLUDE_FROM_ALL PATTERN "__pycache__" EXCLUDE)
file(RELATIVE_PATH module_target ${CMAKE_INSTALL_PREFIX}/${WINGSIM_DATA_DIR}/python
     ${CMAKE_INSTALL_PREFIX}/${WINGSIM_DIST_PACKAGES}/wingsim)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/python)
file(CREATE_LINK ${module_target} ${PROJECT_BINARY_DIR}/python/wingsim SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/python/wingsim DESTINATION ${WINGSIM_DATA_DIR}/python
        COMPONENT debian EXCLUDE_FROM_ALL)

# The data the programs and the menu entry use, and the documentation.
install(FILES ${PROJECT_SOURCE_DIR}/data/default.air DESTINATION ${WINGSIM_DATA_DIR} COMPONENT common)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/lessons/ DESTINATION ${WINGSIM_DATA_DIR}/lessons
        COMPONENT common)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${WINGSIM_DATA_DIR}/examples
        COMPONENT common PATTERN "__pycache__" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${WINGSIM_DOC_DIR} COMPONENT common)
# The package has the licence in its copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${WINGSIM_DOC_DIR} COMPONENT plain)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${WINGSIM_DOC_DIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/changelog > ${changelog}
  DEPENDS ${PROJECT_BINARY_DIR}/changelog)
add_custom_target(wingsim_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${WINGSIM_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)

# The menu entry names the installed program and airplane by their full
# paths, known only when installing (--prefix may change the prefix).
function(wingsim_install_desktop_file component games_dir)
  install(CODE "
    set(WINGSIM_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/data/wingsim.desktop.in\")
    set(WINGSIM_DESKTOP_GAMES_DIR ${games_dir})
    set(WINGSIM_DESKTOP_DATA_DIR ${CMAKE_INSTALL_DATADIR})"
    COMPONENT ${component} ${ARGN})
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_desktop_file.cmake COMPONENT ${component} ${ARGN})
endfunction()
wingsim_install_desktop_file(plain ${CMAKE_INSTALL_BINDIR})
wingsim_install_desktop_file(debian games EXCLUDE_FROM_ALL)

# The Debian package: ./dev.sh package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wingsim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${WINGSIM_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the programs link come from SHLIBDEPS; wingsim-plot is a
# Python 3 script that needs matplotlib only for pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS python3)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS python3-matplotlib)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS python3-distributed)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Python module is byte-compiled at install and its byte code removed
# before removal, so `apt remove` leaves no __pycache__ behind.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/postinst ${PROJECT_SOURCE_DIR}/data/prerm)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time simulator of a radio-controlled model airplane")
set(CPACK_PACKAGE_DESCRIPTION
    "wingsim shows a model airplane the way its pilot sees it: from a fixed spot
on the ground, turning to follow the airplane wherever it flies. It is flown
with the keyboard like the two sticks and the throttle of a transmitter, or
with a real transmitter or gamepad. It runs in a window, or headless:
scripted, traced, replayed and screenshotted.

Two programs give the same flight bit for bit: wingsim does its
floating-point arithmetic in its own software IEEE-754 implementation,
wingsim87 uses the hardware.")
# The licence, by its SPDX identifier where a package format has a field
# for it (Debian's is the copyright file).
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL common debian)
include(CPack)
