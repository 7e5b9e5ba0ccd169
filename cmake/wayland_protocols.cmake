# Client headers and glue code that wayland-scanner writes for each protocol
# XML file given, into `dir`; the list `out` gets their paths.
function(veskaro_wayland_protocols out dir)
  find_program(VESKARO_WAYLAND_SCANNER wayland-scanner REQUIRED)
  set(sources)
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    set(header ${dir}/${name}-client-protocol.h)
    set(code ${dir}/${name}-protocol.c)
    add_custom_command(
      OUTPUT ${header} ${code}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${VESKARO_WAYLAND_SCANNER} client-header ${xml} ${header}
      COMMAND ${VESKARO_WAYLAND_SCANNER} private-code ${xml} ${code}
      DEPENDS ${xml} VERBATIM)
    list(APPEND sources ${header} ${code})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
