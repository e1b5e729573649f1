# Module helpers: each module is an OBJECT library over the sources of one
# folder (main.cpp files excepted). A module's objects reach a test or program
# together with the objects of every module below it.

set_property(GLOBAL PROPERTY FF_MODULES "")

function(ff_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp
    ${CMAKE_SOURCE_DIR}/${dir}/*.h
    ${CMAKE_SOURCE_DIR}/${dir}/*.ui
    ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(target ff_${name})
  add_library(${target} OBJECT ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PUBLIC
    FF_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  set(module_deps "")
  foreach(dep IN LISTS ARGN)
    if(TARGET ff_${dep})
      target_link_libraries(${target} PUBLIC ff_${dep})
      list(APPEND module_deps ${dep})
    else()
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY FF_DEPS_${name} "${module_deps}")
  set_property(GLOBAL PROPERTY FF_DIR_${name} ${dir})
  set_property(GLOBAL APPEND PROPERTY FF_MODULES ${name})
endfunction()

# The module and every module below it, lowest last.
function(ff_closure name out)
  set(result ${name})
  get_property(deps GLOBAL PROPERTY FF_DEPS_${name})
  foreach(dep IN LISTS deps)
    ff_closure(${dep} sub)
    list(APPEND result ${sub})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links the objects of a module and of everything below it into target.
function(ff_link_module target name)
  ff_closure(${name} mods)
  foreach(m IN LISTS mods)
    # A directly linked object library gives its objects; a transitive one
    # gives only its usage requirements, hence the whole closure here.
    target_link_libraries(${target} PRIVATE ff_${m})
  endforeach()
endfunction()

# The one static library that holds every module.
function(ff_library name)
  get_property(mods GLOBAL PROPERTY FF_MODULES)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  foreach(m IN LISTS mods)
    target_link_libraries(${name} PUBLIC ff_${m})
  endforeach()
endfunction()
