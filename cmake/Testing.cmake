# GoogleTest from Debian: the prebuilt library natively, the sources in /usr/src/googletest
# when cross-compiling for Windows.
if(CMAKE_CROSSCOMPILING)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    set(MK_GTEST_LIBS GTest::gtest_main GTest::gmock)
    if(NOT TARGET GTest::gtest_main)
        add_library(GTest::gtest_main ALIAS gtest_main)
        add_library(GTest::gmock ALIAS gmock)
    endif()
else()
    find_package(GTest REQUIRED)
    set(MK_GTEST_LIBS GTest::gtest_main GTest::gmock)
    include(GoogleTest)
endif()

# mk_add_test_program(name LIBS lib... SOURCES source...): one test program. Natively each case
# is its own ctest test; a Windows build runs the whole program under Wine as one ctest test.
function(mk_add_test_program name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LIBS;SOURCES")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${MK_GTEST_LIBS})
    if(CMAKE_CROSSCOMPILING)
        target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
        add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
        set_tests_properties(${name} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

# mk_add_unit_tests(name source...): a test program over the portable core. In a folder of the
# core it links that folder's library alone, so its tests see only what the folder may use.
function(mk_add_unit_tests name)
    set(core mirokane_core)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder MATCHES "^core/([a-z]+)$" AND TARGET mirokane_core_${CMAKE_MATCH_1})
        set(core mirokane_core_${CMAKE_MATCH_1})
    endif()
    mk_add_test_program(${name} LIBS ${core} SOURCES ${ARGN})
endfunction()
