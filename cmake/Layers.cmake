# Every source folder is one library; dependencies point down only. Each layer
# names the project libraries it may link; configuring fails when a target links
# a library that is not below it, when a layer below `editing` links widgets, or
# when a source file of a layer includes a header of a layer it may not use
# (all layers share one include folder, so the link check alone would let a
# header-only upward include pass).

set(ZORVIL_LAYER_ORDER gamedata mapdoc drawing sprites mapcheck view find editing properts config mainwindow core)
set(ZORVIL_ALLOWED_gamedata "")
set(ZORVIL_ALLOWED_mapdoc gamedata)
set(ZORVIL_ALLOWED_drawing "")
set(ZORVIL_ALLOWED_sprites mapdoc gamedata drawing)
# The map checks: widget-free, over the game data, the map and the sprite rules.
set(ZORVIL_ALLOWED_mapcheck sprites mapdoc gamedata drawing)
set(ZORVIL_ALLOWED_view sprites mapdoc gamedata drawing)
# Find and go to: queries over a map's objects, shared by the editor and zorvil-tool.
set(ZORVIL_ALLOWED_find mapdoc gamedata drawing)
set(ZORVIL_ALLOWED_editing find view sprites mapdoc gamedata drawing)
# The properties window's widgets, over the editing layer's logic.
set(ZORVIL_ALLOWED_properts find editing view sprites mapdoc gamedata drawing)
# The configuration dialog, over the game data's paths and options.
set(ZORVIL_ALLOWED_config gamedata)
set(ZORVIL_ALLOWED_mainwindow find properts editing mapcheck view sprites mapdoc gamedata drawing config)
set(ZORVIL_ALLOWED_core find mainwindow properts editing mapcheck view sprites mapdoc gamedata drawing config)
set(ZORVIL_WIDGET_LAYERS editing properts mainwindow config core)

# Registers a library as a layer whose sources lie in the current folder.
function(zorvil_register_layer name)
  set_property(GLOBAL APPEND PROPERTY ZORVIL_LAYERS ${name})
  set_property(GLOBAL PROPERTY ZORVIL_LAYER_DIR_${name} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Adds a library for one source folder: every .cpp file in it.
function(zorvil_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  zorvil_register_layer(${name})
endfunction()

# The layer a project include names: the first folder of its path.
function(zorvil_included_layer include result)
  if(include MATCHES "^([a-z]+)/")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

function(zorvil_check_includes layer)
  get_property(dir GLOBAL PROPERTY ZORVIL_LAYER_DIR_${layer})
  if(NOT dir)
    return()
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "\"([^\"]+)\"")
        continue()
      endif()
      zorvil_included_layer(${CMAKE_MATCH_1} included)
      if(included AND NOT included STREQUAL layer AND included IN_LIST ZORVIL_LAYER_ORDER
         AND NOT included IN_LIST ZORVIL_ALLOWED_${layer})
        message(FATAL_ERROR "${file} includes \"${CMAKE_MATCH_1}\": layer '${layer}' may not use layer "
                            "'${included}'; dependencies point down only.")
      endif()
    endforeach()
  endforeach()
endfunction()

function(zorvil_check_layers)
  get_property(layers GLOBAL PROPERTY ZORVIL_LAYERS)
  foreach(layer IN LISTS layers)
    zorvil_check_includes(${layer})
    get_target_property(links ${layer} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(link IN_LIST ZORVIL_LAYER_ORDER AND NOT link IN_LIST ZORVIL_ALLOWED_${layer})
        message(FATAL_ERROR "Layer '${layer}' may not link '${link}': dependencies point down only.")
      endif()
      if(link MATCHES "Widgets" AND NOT layer IN_LIST ZORVIL_WIDGET_LAYERS)
        message(FATAL_ERROR "Layer '${layer}' may not link Qt widgets.")
      endif()
    endforeach()
  endforeach()
endfunction()
