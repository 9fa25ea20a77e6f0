# Releases a user can install: on Windows a zip per architecture named as the version dialog
# expects it on the maker's site, on Linux a Debian package. `cmake --build --preset X --target
# package` makes them.

# "1.22" gives "122", as the version dialog reads the digits of its version label.
string(REPLACE "." "" MK_VERSION_DIGITS "${PROJECT_VERSION}")

set(CPACK_PACKAGE_NAME mirokane)
set(CPACK_PACKAGE_VENDOR Tessolbu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC running time, working time and reminders in the tray")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
    # One folder in the archive, to be unpacked wherever the user likes; nothing else is needed
    # but the system's DLLs.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME Kadrilo${MK_VERSION_DIGITS})
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    install(TARGETS Mirokane RUNTIME DESTINATION Mirokane)
    install(FILES $<TARGET_FILE:AquesTalkDa> DESTINATION Mirokane/f1)
    install(FILES ${CMAKE_BINARY_DIR}/ReadMe.txt ${PROJECT_SOURCE_DIR}/LICENSE
            DESTINATION Mirokane)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND TARGET mirokane)
    # The program lives with its speech library in /usr/lib/mirokane (it looks for f1/ beside
    # its own file) and is started through /usr/bin/mirokane, a link to it.
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessolbu <mirokane@tessolbu.example>")
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tessolbu.example/")
    string(CONCAT CPACK_PACKAGE_DESCRIPTION
        "Shows in the tray how long the PC has been running, the real working\n"
        "time (the running time less sleep and hibernation), the time since\n"
        "work last started and when the system was installed, and reminds the\n"
        "user once a day and every few working hours. Japanese user interface.")
    # The libraries come from dpkg-shlibdeps, but for libcurl, which the update check loads
    # when it runs (7.85 for CURLOPT_PROTOCOLS_STR); sox's "play" speaks the reminders.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sox")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_STRIP_FILES ON)

    install(TARGETS mirokane RUNTIME DESTINATION lib/mirokane)
    install(TARGETS AquesTalkDa LIBRARY DESTINATION lib/mirokane/f1 NAMELINK_SKIP)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package-links)
    file(CREATE_LINK ../lib/mirokane/mirokane ${CMAKE_BINARY_DIR}/package-links/mirokane SYMBOLIC)
    file(CREATE_LINK ../../share/doc/mirokane/ReadMe.txt
         ${CMAKE_BINARY_DIR}/package-links/ReadMe.txt SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/package-links/mirokane DESTINATION bin)
    install(FILES ${CMAKE_BINARY_DIR}/package-links/ReadMe.txt DESTINATION lib/mirokane)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/ReadMe.txt
                  ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
            DESTINATION share/doc/mirokane)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
                   ${CMAKE_BINARY_DIR}/package-doc/changelog @ONLY)
    add_custom_target(mk_package_doc ALL
        COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/package-doc/changelog
        COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/mirokane.1
                > ${CMAKE_BINARY_DIR}/package-doc/mirokane.1.gz
        BYPRODUCTS ${CMAKE_BINARY_DIR}/package-doc/changelog.gz
                   ${CMAKE_BINARY_DIR}/package-doc/mirokane.1.gz
        VERBATIM)
    install(FILES ${CMAKE_BINARY_DIR}/package-doc/changelog.gz
            DESTINATION share/doc/mirokane)
    install(FILES ${CMAKE_BINARY_DIR}/package-doc/mirokane.1.gz DESTINATION share/man/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/mirokane.desktop DESTINATION share/applications)
    foreach(size IN LISTS MK_ICON_SIZES)
        install(FILES ${PROJECT_SOURCE_DIR}/platform/qt/resources/icons/${size}.png
                RENAME mirokane.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/platform/qt/resources/mirokane.svg
            DESTINATION share/icons/hicolor/scalable/apps)
endif()

include(CPack)
