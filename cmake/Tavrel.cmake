# Helpers shared by every module's CMakeLists.txt.

find_package(GTest REQUIRED)
include(GoogleTest)

# The Python of the tests and checks is the system's (scripts/install-deps
# installs it), not one that the configuring user's PATH finds first in
# their own home: scripts/run-tests runs root's build as another user too,
# who cannot reach root's home.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()

if(TAVREL_FUZZ AND NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()

# tavrel_add_test(<target> SOURCES <files...> LIBS <libs...> [ENV <VAR=value...>]
#                 [UNDER_WINDOW_MANAGER])
# One test executable per module (e.g. plugin_tests), registered with CTest.
# Build and run one module alone with:
#   cmake --build --preset asan --target plugin_tests
#   ctest --preset asan -R '^plugin\.'
# UNDER_WINDOW_MANAGER registers its tests a second time (prefix
# <module>_openbox.) with TAVREL_TEST_WINDOW_MANAGER=openbox: the private X
# servers they start (sim_testing/xvfb.h) then run a window manager, as on a
# user's desktop. -DTAVREL_WINDOW_MANAGER_TESTS=OFF leaves that second run out.
option(TAVREL_WINDOW_MANAGER_TESTS "Run the X-server tests a second time under openbox" ON)

# No host is reached through a proxy, whatever proxy variables the machine's
# environment sets (the others stay as they are: programs that take an empty
# proxy variable for a proxy would fail on them).
set(TAVREL_NO_PROXY_ENV "no_proxy=*" "NO_PROXY=*")

# The temporary folder of the tests: TMPDIR names a folder of this build's
# own, which the fixture tavrel_programs_folder clears before the run and
# finds empty after it (cmake/programs-folder). It lies in the temporary
# folder the first configure saw (TMPDIR, else /tmp), not in the build tree;
# other programs' files there never count. The first configure's choice is
# kept in the cache: a later configure under another TMPDIR (a documented
# command run in a world of its own, whose folder is gone afterwards) leaves
# it as it is. -DTAVREL_TEST_TMPDIR=<folder> moves it.
string(SHA1 _tavrel_build_hash "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${_tavrel_build_hash}" 0 8 _tavrel_build_hash)
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(_tavrel_temporary "$ENV{TMPDIR}")
else()
  set(_tavrel_temporary "/tmp")
endif()
set(TAVREL_TEST_TMPDIR "${_tavrel_temporary}/tavrel-tests-${_tavrel_build_hash}" CACHE PATH
    "The tests' temporary folder (TMPDIR of every test)")

# The runtime folders of the tests' worlds (sim_testing::Sandbox and
# WorldEnvironment make one each below it, linked from the world's folder as
# "run"): a short folder of this build's own, whatever the length of the
# temporary folder's path or of a test's name, so that the sockets the
# programs make there fit a socket's path (108 bytes). The same fixture
# clears it before the run and finds it empty after. It is the user's own
# (a folder of that name that is another user's fails the worlds): a suite
# run by another user names its own with -DTAVREL_TEST_RUNTIME_ROOT.
set(TAVREL_TEST_RUNTIME_ROOT "/tmp/tavrel-run-${_tavrel_build_hash}" CACHE PATH
    "The short folder of the tests' worlds' runtime folders")

# The runtime folder of the tests that run without a world of their own
# (sim_testing::Sandbox gives each world one): the user's own, as a desktop
# session's is, instead of the one that Qt would make in the temporary folder.
set(TAVREL_TEST_RUNTIME_DIR "${PROJECT_BINARY_DIR}/test-runtime")
file(MAKE_DIRECTORY "${TAVREL_TEST_RUNTIME_DIR}")
file(CHMOD "${TAVREL_TEST_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Their home likewise: a test without a world of its own (and what it starts)
# never writes into the home of the user who runs the suite (Qt's dialogs'
# settings, caches, profile folders).
set(TAVREL_TEST_HOME "${PROJECT_BINARY_DIR}/test-home")
file(MAKE_DIRECTORY "${TAVREL_TEST_HOME}")

# The executables made in `dir` and in every folder below it.
function(tavrel_executables_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(programs "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND programs ${target})
    endif()
  endforeach()
  foreach(sub IN LISTS subdirs)
    tavrel_executables_below(${sub} below)
    list(APPEND programs ${below})
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# Every program and test program of the build carries the leak checker's
# word on the font configuration (platform/framework/src/lasting_fonts.cpp):
# whether a process sets fontconfig up, and which way it takes through it
# (it takes another for long paths), must not decide a test's result. Linked
# here, after every folder has made its executables, so none is left out.
function(_tavrel_lasting_fonts_everywhere)
  tavrel_executables_below(${PROJECT_SOURCE_DIR} programs)
  foreach(program IN LISTS programs)
    target_link_libraries(${program} PRIVATE fw_lasting_fonts)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _tavrel_lasting_fonts_everywhere)

function(tavrel_add_test target)
  cmake_parse_arguments(T "UNDER_WINDOW_MANAGER" "" "SOURCES;LIBS;ENV" ${ARGN})
  if(TAVREL_FUZZ)
    return()
  endif()
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The header-only test helpers (test_world/temp_path.h) for every test.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/testing/include)
  string(REGEX REPLACE "_tests$" "" prefix ${target})
  # No test reaches the machine's system bus (and the colour service on it) or
  # the desktop's session bus: a test that needs one starts its own and points
  # the variable at it. No
  # test goes through a proxy the machine's environment names (the HTTP
  # client takes them from there): a test that needs one sets its own. Its
  # temporary files go to the tests' temporary folder, its runtime folder is
  # the tests' one, and its worlds' runtime folders lie in the short folder.
  set(env "TAVREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "TAVREL_BINARY_DIR=${PROJECT_BINARY_DIR}"
      "DBUS_SYSTEM_BUS_ADDRESS=unix:path=${PROJECT_BINARY_DIR}/no-system-bus" "TMPDIR=${TAVREL_TEST_TMPDIR}"
      "DBUS_SESSION_BUS_ADDRESS=unix:path=${PROJECT_BINARY_DIR}/no-session-bus" "HOME=${TAVREL_TEST_HOME}"
      "TAVREL_TEST_RUNTIME_ROOT=${TAVREL_TEST_RUNTIME_ROOT}" "XDG_RUNTIME_DIR=${TAVREL_TEST_RUNTIME_DIR}"
      ${TAVREL_NO_PROXY_ENV} ${T_ENV})
  # gtest_discover_tests hands its PROPERTIES on through three more unquoted
  # list expansions before set_tests_properties sees them (CMake 3.25): the ';'
  # between the entries is escaped for each, or every entry after the first
  # would be taken for a property name and never reach the test.
  string(REPLACE ";" "\\\\\\\\\\\\\\;" env "${env}")
  gtest_discover_tests(${target}
    TEST_PREFIX "${prefix}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 FIXTURES_REQUIRED tavrel_programs_folder)
  if(T_UNDER_WINDOW_MANAGER AND TAVREL_WINDOW_MANAGER_TESTS)
    set(managed "${env}\\\\\\\\\\\\\\;TAVREL_TEST_WINDOW_MANAGER=openbox")
    gtest_discover_tests(${target}
      TEST_PREFIX "${prefix}_openbox."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${managed}" TIMEOUT 300 FIXTURES_REQUIRED tavrel_programs_folder)
  endif()
endfunction()

# tavrel_add_fuzzer(<name> SOURCES <files...> LIBS <libs...> [CORPUS <dir>]
#                   [MAX_LEN <bytes>] [UNIT_TIMEOUT <seconds>])
# The sources define LLVMFuzzerTestOneInput. With TAVREL_FUZZ (clang) this is a
# libFuzzer binary run for 60 s from its corpus as the CTest test fuzz.<name>;
# a finding fails the test: a crash, a unit that takes more than UNIT_TIMEOUT
# seconds (5 by default: a reader whose work grows faster than its input
# shows as a slow unit, not as a slow run), or more memory than the limit.
# MAX_LEN (1 MiB by default) lets inputs grow long enough for a walk that
# grows with the square of its entries to show. libFuzzer names the reproducer it wrote
# ("Test unit written to <build>/<module>/fuzz_<name>-crash-..."), which the
# replay driver or the fuzz binary itself runs again. In the ordinary build it
# is a replay driver that feeds every file of CORPUS through the same entry
# point (under the sanitizers of the asan preset).
function(tavrel_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;MAX_LEN;UNIT_TIMEOUT" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 1048576)
  endif()
  if(NOT F_UNIT_TIMEOUT)
    set(F_UNIT_TIMEOUT 5)
  endif()
  if(TAVREL_FUZZ)
    add_executable(${target} ${F_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${F_LIBS})
    # A fixed time per target, from its corpus; the fixed seed starts every run alike.
    set(args -seed=1 -max_total_time=60 -rss_limit_mb=2048 -print_final_stats=0
        -max_len=${F_MAX_LEN} -timeout=${F_UNIT_TIMEOUT}
        -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${target}-)
    if(F_CORPUS)
      set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}_corpus)
      file(MAKE_DIRECTORY ${work})
      add_test(NAME fuzz.${name} COMMAND ${target} ${args} ${work} ${F_CORPUS})
    else()
      add_test(NAME fuzz.${name} COMMAND ${target} ${args})
    endif()
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 180)
    # Targets that hand their input over as a file, or make folders of their
    # own, do so in a temporary folder of the target's in the build tree: a
    # run ended at its time limit leaves what it had there, never in a
    # folder the machine shares.
    set(fuzz_tmp ${CMAKE_CURRENT_BINARY_DIR}/${target}-tmp)
    file(MAKE_DIRECTORY ${fuzz_tmp})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "${TAVREL_NO_PROXY_ENV};TMPDIR=${fuzz_tmp}")
    # Other tests of the target (a module's own checks of it) take the same folder.
    set_target_properties(${target} PROPERTIES TAVREL_FUZZ_TMPDIR ${fuzz_tmp})
    add_dependencies(fuzzers ${target})
  else()
    add_executable(${target} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_link_libraries(${target} PRIVATE ${F_LIBS})
    if(F_CORPUS)
      add_test(NAME replay.${name} COMMAND ${target} ${F_CORPUS})
    else()
      add_test(NAME replay.${name} COMMAND ${target})
    endif()
    set_tests_properties(replay.${name} PROPERTIES
      ENVIRONMENT "${TAVREL_NO_PROXY_ENV};XDG_RUNTIME_DIR=${TAVREL_TEST_RUNTIME_DIR}")
  endif()
endfunction()

# tavrel_add_benchmark(<target> SOURCES <files...> LIBS <libs...>)
function(tavrel_add_benchmark target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(TAVREL_FUZZ OR NOT TAVREL_BENCHMARKS)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${target} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
