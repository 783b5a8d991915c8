# Each host library sees only its own headers and those of the libraries it links. Its include
# root is a folder in the build tree holding one link, to its own source folder, so an include of
# a layer above or beside it ("core" including "manifest/...") fails to compile instead of
# passing unnoticed. Headers are still written as "<module>/<file>.h".
function(ostrelan_layer target module)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${root}/${module} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/host/${module} ${root}/${module} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
