# The validation kit's data: the reference studies and the validation documents,
# installed with the program, and the manifests of SHA-256 sums the installation's check
# reads. The build writes one of its own files beside the program; the install writes
# one of the files it really installed, after every other install rule (include this
# file last), so stripping or any other install-time change is in it.
set(ESTABILIDAD_DATOS_PROGRAMA ${CMAKE_INSTALL_DATADIR}/estabilidad)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/validacion/referencias DESTINATION ${ESTABILIDAD_DATOS_PROGRAMA}/validacion
  PATTERN .gitattributes EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/validacion DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The build tree: the program, the data files the install takes from the build, and the
# reference studies copied beside them, as the kit finds them there.
file(GLOB_RECURSE referencias CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/validacion/referencias/*)
set(propios estabilidad $<TARGET_FILE_NAME:parte_dibujo> $<TARGET_FILE_NAME:parte_ventana> packaging/${ESTABILIDAD_ID}.desktop packaging/${ESTABILIDAD_ID}.metainfo.xml
  packaging/${ESTABILIDAD_ID}.xml packaging/${ESTABILIDAD_ID}.svg packaging/estabilidad.1.gz)
foreach(tamano 16 24 32 48 64 128 256)
  list(APPEND propios packaging/iconos/${tamano}/${ESTABILIDAD_ID}.png)
endforeach()
set(manifiesto ${PROJECT_BINARY_DIR}/manifiesto-compilacion.sha256)
add_custom_command(OUTPUT ${manifiesto}
  COMMAND ${CMAKE_COMMAND} -DRAIZ=${PROJECT_BINARY_DIR} -DORIGEN=${PROJECT_SOURCE_DIR}/validacion/referencias
    "-DARCHIVOS=${propios}" -DSALIDA=${manifiesto} -P ${PROJECT_SOURCE_DIR}/cmake/ManifiestoCompilacion.cmake
  # The data files by name too: a target alone would not write the manifest again when one changes.
  DEPENDS estabilidad parte_dibujo parte_ventana datos_instalacion ${referencias} ${PROJECT_SOURCE_DIR}/cmake/ManifiestoCompilacion.cmake
    ${ESTABILIDAD_GENERADOS}/estabilidad.1.gz ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.desktop
    ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.metainfo.xml ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.xml
  COMMENT "Manifiesto de la compilación" VERBATIM)
add_custom_target(manifiesto_compilacion ALL DEPENDS ${manifiesto})

# The installed files' manifest, paths relative to the prefix, then the page that states the
# build's identifier (the executable and its modules as installed) and the manifest's sum.
install(CODE "set(ESTABILIDAD_MANIFIESTO \"${ESTABILIDAD_DATOS_PROGRAMA}/manifiesto.sha256\")
set(ESTABILIDAD_IDENTIFICACION \"${CMAKE_INSTALL_DOCDIR}/validacion/compilacion.md\")
set(ESTABILIDAD_BINARIOS \"${CMAKE_INSTALL_BINDIR}/estabilidad;${CMAKE_INSTALL_LIBDIR}/estabilidad/$<TARGET_FILE_NAME:parte_dibujo>;${CMAKE_INSTALL_LIBDIR}/estabilidad/$<TARGET_FILE_NAME:parte_ventana>\")
set(ESTABILIDAD_VERSION \"${PROJECT_VERSION}\")
set(ESTABILIDAD_FECHA_VERSION \"${ESTABILIDAD_FECHA_VERSION}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/ManifiestoInstalacion.cmake)
