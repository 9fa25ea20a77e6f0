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

include(CPack)
