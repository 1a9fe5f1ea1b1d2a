# Splash window, about box and help: widgets and their resources.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Identidad.h ${CMAKE_CURRENT_LIST_DIR}/Identidad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ufshow.h ${CMAKE_CURRENT_LIST_DIR}/Ufshow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ufacerca.h ${CMAKE_CURRENT_LIST_DIR}/Ufacerca.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ayuda.h ${CMAKE_CURRENT_LIST_DIR}/Ayuda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VentanaAyuda.h ${CMAKE_CURRENT_LIST_DIR}/VentanaAyuda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FiltroAyuda.h ${CMAKE_CURRENT_LIST_DIR}/FiltroAyuda.cpp)

# Every page of the help folder is built in; the index reads them all.
file(GLOB _paginas_ayuda CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/recursos/ayuda/*.html)
qt_add_resources(ui "identidad"
  PREFIX /
  BASE ${CMAKE_CURRENT_LIST_DIR}/recursos
  FILES
    ${CMAKE_CURRENT_LIST_DIR}/recursos/imagenes/programa.svg
    ${_paginas_ayuda})
