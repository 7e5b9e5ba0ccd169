# Installs a program or module of the Linux package. A stripping install
# (CPack's, with CPACK_STRIP_FILES) then removes what dh_strip removes besides
# the symbols: the sections named exactly .comment (the compiler's version)
# and .note, and in a shared object all that relocation does not need. The
# other notes stay: .note.gnu.build-id, by which debuggers find the symbols
# kept in the build tree, the ABI tag and the CET property.
function(veskaro_install_binary target destination)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    install(TARGETS ${target} RUNTIME DESTINATION ${destination})
    set(unneeded "")
  else()
    install(TARGETS ${target} LIBRARY DESTINATION ${destination})
    set(unneeded "--strip-unneeded")
  endif()
  set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                              --remove-section=.note ${unneeded} \"${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()
