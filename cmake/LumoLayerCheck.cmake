# The layer check: proves that each library can include what its layer may see and cannot
# include anything above it (docs/layers.md). For every library and every header that stands
# for a layer, a probe (an object library outside "all" that includes only that header and
# links the library as any user of it would) is expected to compile or to fail for want of
# that header. The test layers.IncludesStayInTheirLayers compiles them all and compares.
# A second test, layers.IncludesNameTheirFolder, holds the source tree to includes written as
# "folder/file.h": an include by a relative path ("../app/x.h", or a bare name that a
# neighbouring folder could answer) would reach past the include roots.

# The layers from the bottom up, each with a header that stands for it. Where a folder has
# headers without Qt, one of those stands for it, so that its probe can fail for one reason
# only: the path.
set(lumo_layers
  lumo_platform platform/profile.h
  lumo_res res/stringtable.h
  lumo_model model/ipaddress.h
  lumo_comm comm/devicechangemask.h
  lumo_qtplatform qtplatform/settingsprofile.h
  lumo_controls controls/bitarray.h
  lumo_grid grid/gridtypes.h
  lumo_editing editing/framecontext.h
  lumo_app app/mainframe.h)
# The libraries beside the layers: the layer each sits on, its header, and the lowest layer
# that sees it.
set(lumo_side_libraries
  lumo_catalog lumo_model app/catalog/lumonode.h lumo_app
  lumo_controls_plain lumo_platform controls/columnlayout.h lumo_controls
  lumo_editing_plain lumo_comm editing/editgridtables.h lumo_editing)
# Stands for Qt, which the core and the plain libraries never see.
set(lumo_qt_header QObject)
set(lumo_qt_layers lumo_qtplatform lumo_controls lumo_grid lumo_editing lumo_app)

set(lumo_probe_dir ${PROJECT_BINARY_DIR}/layercheck)
set(lumo_probe_list "")
set(lumo_probe_targets "")

# _lumo_layer_probe(library header ALLOWED|FORBIDDEN)
function(_lumo_layer_probe library header expect)
  if(NOT TARGET ${library})
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${library}__${header}" name)
  set(source ${lumo_probe_dir}/${name}.cpp)
  if(header MATCHES "/")
    set(line "#include \"${header}\"\n")
  else()
    set(line "#include <${header}>\n")
  endif()
  file(CONFIGURE OUTPUT ${source} CONTENT "${line}")
  add_library(layerprobe_${name} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(layerprobe_${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(layerprobe_${name} PRIVATE ${library})
  set(lumo_probe_list
      "${lumo_probe_list}${expect}|${header}|${name}.cpp|$<TARGET_OBJECTS:layerprobe_${name}>\n"
      PARENT_SCOPE)
  set(lumo_probe_targets ${lumo_probe_targets} layerprobe_${name} PARENT_SCOPE)
endfunction()

# The tables above as one list per column.
function(_lumo_columns table width)
  list(LENGTH table count)
  math(EXPR last "${count} - 1")
  math(EXPR columns_last "${width} - 1")
  foreach(column RANGE 0 ${columns_last})
    set(values "")
    foreach(row RANGE ${column} ${last} ${width})
      list(GET table ${row} value)
      list(APPEND values ${value})
    endforeach()
    set(column_${column} ${values} PARENT_SCOPE)
  endforeach()
endfunction()
_lumo_columns("${lumo_layers}" 2)
set(layer_names ${column_0})
set(layer_headers ${column_1})
_lumo_columns("${lumo_side_libraries}" 4)
set(side_names ${column_0})
set(side_bases ${column_1})
set(side_headers ${column_2})
set(side_seen_from ${column_3})
list(LENGTH layer_names layer_count)
math(EXPR top "${layer_count} - 1")
list(LENGTH side_names side_count)
math(EXPR side_top "${side_count} - 1")

# Each layer: its own header and the one below it are allowed, every header above it is not;
# a library beside the layers is allowed from the layer that sees it on.
foreach(i RANGE 0 ${top})
  list(GET layer_names ${i} library)
  math(EXPR below "${i} - 1")
  foreach(j RANGE 0 ${top})
    list(GET layer_headers ${j} header)
    if(j GREATER i)
      _lumo_layer_probe(${library} ${header} FORBIDDEN)
    elseif(j EQUAL i OR j EQUAL below)
      _lumo_layer_probe(${library} ${header} ALLOWED)
    endif()
  endforeach()
  foreach(s RANGE 0 ${side_top})
    list(GET side_headers ${s} header)
    list(GET side_seen_from ${s} first)
    list(FIND layer_names ${first} first_index)
    if(i LESS first_index)
      _lumo_layer_probe(${library} ${header} FORBIDDEN)
    else()
      _lumo_layer_probe(${library} ${header} ALLOWED)
    endif()
  endforeach()
  if(NOT library IN_LIST lumo_qt_layers)
    _lumo_layer_probe(${library} ${lumo_qt_header} FORBIDDEN)
  endif()
endforeach()

# Each library beside the layers: its own header and that of the layer it sits on are allowed;
# every layer above that one, the other side libraries and Qt are not.
foreach(s RANGE 0 ${side_top})
  list(GET side_names ${s} library)
  list(GET side_bases ${s} base)
  list(FIND layer_names ${base} base_index)
  foreach(j RANGE 0 ${top})
    list(GET layer_headers ${j} header)
    if(j EQUAL base_index)
      _lumo_layer_probe(${library} ${header} ALLOWED)
    elseif(j GREATER base_index)
      _lumo_layer_probe(${library} ${header} FORBIDDEN)
    endif()
  endforeach()
  foreach(o RANGE 0 ${side_top})
    list(GET side_headers ${o} header)
    if(o EQUAL s)
      _lumo_layer_probe(${library} ${header} ALLOWED)
    else()
      _lumo_layer_probe(${library} ${header} FORBIDDEN)
    endif()
  endforeach()
  _lumo_layer_probe(${library} ${lumo_qt_header} FORBIDDEN)
endforeach()

file(GENERATE OUTPUT ${lumo_probe_dir}/probes.txt CONTENT "${lumo_probe_list}")
add_custom_target(lumo_layer_probes)
add_dependencies(lumo_layer_probes ${lumo_probe_targets})

add_test(NAME layers.IncludesStayInTheirLayers
         COMMAND ${CMAKE_COMMAND} -DMODE=probes -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DPROBES=${lumo_probe_dir}/probes.txt -DGENERATOR=${CMAKE_GENERATOR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/LumoLayerCheckRun.cmake)
# It runs the build tool in this tree: no two at once.
set_tests_properties(layers.IncludesStayInTheirLayers PROPERTIES RESOURCE_LOCK lumo_build_tree
                     TIMEOUT 600)
add_test(NAME layers.IncludesNameTheirFolder
         COMMAND ${CMAKE_COMMAND} -DMODE=names -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
                 -P ${CMAKE_CURRENT_LIST_DIR}/LumoLayerCheckRun.cmake)
