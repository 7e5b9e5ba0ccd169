# Makes the installer of a later version from the same files, as a release of
# it would be made: the build's CPack settings with another version number.
#   cmake -DCONFIG=<CPackConfig.cmake> -DVERSION=<x.y.z> -DSTAGE=<folder with
#         veskaro.exe and LICENSE.txt> -DOUT=<folder> -P later_msi.cmake
include(${CONFIG})
set(CPACK_PACKAGE_VERSION ${VERSION})
set(CPACK_TEMPORARY_DIRECTORY ${STAGE})
set(CPACK_TOPLEVEL_DIRECTORY ${OUT})
include(${CPACK_EXTERNAL_PACKAGE_SCRIPT})
