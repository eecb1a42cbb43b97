# Where things go, in the build tree and in an installed tree alike.
#
# The build tree is laid out like the installed one: programs in bin/, the
# plugin libraries and the stand-in shared libraries in lib/tavrel/, data in
# share/tavrel/. The programs therefore find their libraries (through their
# RUNPATH, relative to themselves) and their data (<executable>/../share/tavrel)
# the same way in both, and an installed tree names no build-tree path.

set(TAVREL_INSTALL_BINDIR bin)
set(TAVREL_INSTALL_LIBDIR lib/tavrel)
set(TAVREL_INSTALL_DATADIR share/tavrel)
set(TAVREL_INSTALL_UDEVDIR lib/udev/rules.d)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${TAVREL_INSTALL_BINDIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${TAVREL_INSTALL_LIBDIR})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${TAVREL_INSTALL_DATADIR})

# DT_RUNPATH rather than DT_RPATH: LD_LIBRARY_PATH still takes precedence, and
# each object names the folders of its own dependencies.
add_link_options(LINKER:--enable-new-dtags)

# tavrel_install(<targets...>)
# Installs executables into bin/ and shared libraries into lib/tavrel/, each
# with a RUNPATH relative to its own folder.
function(tavrel_install)
  file(RELATIVE_PATH bin_to_lib /${TAVREL_INSTALL_BINDIR} /${TAVREL_INSTALL_LIBDIR})
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
      install(TARGETS ${target} RUNTIME DESTINATION ${TAVREL_INSTALL_BINDIR})
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${target} LIBRARY DESTINATION ${TAVREL_INSTALL_LIBDIR})
    else()
      message(FATAL_ERROR "tavrel_install: ${target} is a ${type}; only programs and shared libraries are installed")
    endif()
  endforeach()
endfunction()

# tavrel_install_files(DESTINATION <folder below the prefix> FILES <files...>)
# Lays data files into the same folder of the build tree (copied again when
# they change) and installs them there. Data of the applications goes below
# ${TAVREL_INSTALL_DATADIR} (Translations, Help, Sounds, fonts, ...).
function(tavrel_install_files)
  cmake_parse_arguments(I "" "DESTINATION" "FILES" ${ARGN})
  foreach(file IN LISTS I_FILES)
    get_filename_component(abs ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    configure_file(${abs} ${PROJECT_BINARY_DIR}/${I_DESTINATION}/${name} COPYONLY)
  endforeach()
  install(FILES ${I_FILES} DESTINATION ${I_DESTINATION})
endfunction()

# The data folder exists in an installed tree even while no module lays data
# into it yet.
install(DIRECTORY DESTINATION ${TAVREL_INSTALL_DATADIR})
# The computer's profile folder (/usr/local/share/color/icc for an install
# below /usr/local), which the profile folders look in and the maintenance
# window opens; made by the install, never at run time.
install(DIRECTORY DESTINATION share/color/icc)
