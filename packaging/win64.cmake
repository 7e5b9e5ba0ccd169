# The Windows packages: the zip of veskaro.exe exactly as built and tested,
# with a short README and the licence, for those who want no installer; and
# the installer veskaro-<version>-x64.msi, made from the same staged files by
# packaging/msi.cmake.
set(CPACK_GENERATOR ZIP External)
set(CPACK_PACKAGE_FILE_NAME veskaro-${PROJECT_VERSION}-win64)
# Explorer's "Extract all" makes the folder already.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

find_program(VESKARO_WIXL wixl REQUIRED)
find_program(VESKARO_MSIBUILD msibuild REQUIRED)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/msi.cmake)
set(CPACK_VESKARO_WIXL ${VESKARO_WIXL})
set(CPACK_VESKARO_MSIBUILD ${VESKARO_MSIBUILD})
set(CPACK_VESKARO_WXS ${CMAKE_CURRENT_LIST_DIR}/veskaro.wxs)
set(CPACK_VESKARO_ICON ${PROJECT_SOURCE_DIR}/resources/veskaro.ico)
# Permanent: every version of the installer carries it, so that a later one
# finds and replaces an earlier one.
set(CPACK_VESKARO_UPGRADE_CODE 6D3C0F1E-9B52-4C2A-8E7D-51A4B2C3D4E5)

# CRLF, so that Notepad on Windows 7 shows the lines too.
set(doc ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README-win64.txt.in ${doc}/README.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${doc}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(TARGETS veskaro RUNTIME DESTINATION .)
install(FILES ${doc}/README.txt ${doc}/LICENSE.txt DESTINATION .)
