# qv_add_resources(target [DIR dir]): compiles the resource scripts (*.rc) of `dir`
# (default: the repository's resources/) into `target`. Each script becomes a source
# file holding its bytes, which registers them with the module that holds them when the
# module is loaded; the scripts are parsed then (win/Resources.h).
set(QV_RESOURCE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake CACHE INTERNAL "")

function(qv_add_resources target)
  cmake_parse_arguments(R "" "DIR" "" ${ARGN})
  if(NOT R_DIR)
    set(R_DIR ${CMAKE_SOURCE_DIR}/resources)
  endif()
  file(GLOB scripts CONFIGURE_DEPENDS ${R_DIR}/*.rc)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources/${name}_rc.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${script} -DOUT=${out} -P ${QV_RESOURCE_EMBED_SCRIPT}
      DEPENDS ${script} ${QV_RESOURCE_EMBED_SCRIPT}
      COMMENT "Compiling resources ${name}.rc for ${target}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
  target_link_libraries(${target} PRIVATE qvwin)
endfunction()
