# The Debian package tussle-game_VERSION_ARCH.deb, made by "cpack -G DEB" from
# the install rules: one description of what is installed serves both.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TUSSLE_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tussle Game developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TUSSLE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TUSSLE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library link shows them: the window's SVG icon
# needs Qt's SVG plugins, and its layout is measured in Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2")
if(TARGET _tussle)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${TUSSLE_PYTHON_DEPENDS}")
  # Python's compiled files of the module, made on installing and removed before removing.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/prerm)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of the evolutionary contest between Hawks and Doves")
set(CPACK_PACKAGE_DESCRIPTION
    "Tussle Game simulates the evolutionary contest between Hawks and Doves, with
two optional strategies, Bully and Retaliator, in one population or two. The
window takes the initial members of each strategy, a reproduction threshold,
a death threshold, a mutation rate and a number of turns, and shows turn by
turn how the share of each strategy and the size of each population evolve.

The command-line program tussle-batch runs the same simulation many times from
seeds that can be repeated, and prints one CSV line per run, the full results
tables, statistics over the runs beside what game theory and the model itself
predict, or a chart of the mean shares per turn.

The Python module tussle gives the same runs to Python: one run's counts as a
numpy array, many runs and their statistics as pandas DataFrames with the
CSV's columns, this model's rest points and the game's equilibria as exact
fractions, and the pieces of a batch mapped over a Dask cluster.")
include(CPack)
