# Installing as a desktop program: the binary and its parts (src/app), its menu entry, the .w07 file type,
# the icons, the software centres' description, the manual page and the example studies;
# and the Debian package built from the same rules (cpack -G DEB, or the preset "paquete").
# The data files' sources are in packaging/; the build fills them in under build/packaging/.
include(GNUInstallDirs)
# Installing (and packaging) takes what is built and builds nothing more: the tests and
# benchmarks stay out of it, and the install check builds only what it installs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# One ID names the menu entry, the icons, the software centres' entry and the windows'
# desktop name; one name the study files' type.
set(ESTABILIDAD_ID "org.estabilidad.estabilidad")
set(ESTABILIDAD_TIPO_W07 "application/x-estabilidad-w07")
# The date of the release that PROJECT_VERSION names: change the two together.
set(ESTABILIDAD_FECHA_VERSION "2026-12-15")

target_compile_definitions(parte_ventana PRIVATE ESTABILIDAD_ID="${ESTABILIDAD_ID}")
# The system's Qt, found without a search path; the program's own parts, by the executable
# from its own folder (src/app).
set_target_properties(estabilidad PROPERTIES INSTALL_RPATH "")

set(ESTABILIDAD_EMPAQUE ${PROJECT_SOURCE_DIR}/packaging)
set(ESTABILIDAD_GENERADOS ${PROJECT_BINARY_DIR}/packaging)
configure_file(${ESTABILIDAD_EMPAQUE}/aplicacion.desktop.in ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.desktop @ONLY)
configure_file(${ESTABILIDAD_EMPAQUE}/aplicacion.metainfo.xml.in
  ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.metainfo.xml @ONLY)
configure_file(${ESTABILIDAD_EMPAQUE}/tipo-w07.xml.in ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.xml @ONLY)
configure_file(${ESTABILIDAD_EMPAQUE}/estabilidad.1.in ${ESTABILIDAD_GENERADOS}/estabilidad.1 @ONLY)

# The icon: the program's picture centred on a transparent square of its longer side, since
# icon themes draw every icon in a square.
set(imagen ${PROJECT_SOURCE_DIR}/src/ui/shell/recursos/imagenes/programa.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${imagen})
file(READ ${imagen} svg)
string(REGEX MATCH "<svg [^>]*viewBox=\"0 0 ([0-9]+) ([0-9]+)\"[^>]*>" raiz "${svg}")
if(NOT raiz)
  message(FATAL_ERROR "${imagen}: the root element needs a viewBox \"0 0 W H\" in whole numbers")
endif()
set(ancho ${CMAKE_MATCH_1})
set(alto ${CMAKE_MATCH_2})
if(ancho GREATER alto)
  set(lado ${ancho})
else()
  set(lado ${alto})
endif()
math(EXPR x "(${ancho} - ${lado}) / 2")
math(EXPR y "(${alto} - ${lado}) / 2")
string(REGEX REPLACE " width=\"[^\"]*\"" " width=\"${lado}\"" cuadrada "${raiz}")
string(REGEX REPLACE " height=\"[^\"]*\"" " height=\"${lado}\"" cuadrada "${cuadrada}")
string(REGEX REPLACE " viewBox=\"[^\"]*\"" " viewBox=\"${x} ${y} ${lado} ${lado}\"" cuadrada "${cuadrada}")
string(REPLACE "${raiz}" "${cuadrada}" svg "${svg}")
# Written only when it changes, so the PNGs are drawn again only then.
file(WRITE ${ESTABILIDAD_GENERADOS}/icono.svg.tmp "${svg}")
configure_file(${ESTABILIDAD_GENERADOS}/icono.svg.tmp ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.svg COPYONLY)

# The fixed sizes, for desktops that take only PNG icons (48 is the one every desktop looks for).
add_executable(pinta_icono ${ESTABILIDAD_EMPAQUE}/pinta_icono.cpp)
target_link_libraries(pinta_icono PRIVATE Qt6::Svg avisos)
set_target_properties(pinta_icono PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ESTABILIDAD_GENERADOS})
set(iconos)
foreach(tamano 16 24 32 48 64 128 256)
  set(png ${ESTABILIDAD_GENERADOS}/iconos/${tamano}/${ESTABILIDAD_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTABILIDAD_GENERADOS}/iconos/${tamano}
    COMMAND pinta_icono ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.svg ${png} ${tamano}
    DEPENDS pinta_icono ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.svg
    COMMENT "Icono de ${tamano}×${tamano}" VERBATIM)
  list(APPEND iconos ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${tamano}x${tamano}/apps)
endforeach()

# Manual pages go compressed, as the system's own.
find_program(ESTABILIDAD_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${ESTABILIDAD_GENERADOS}/estabilidad.1.gz
  COMMAND ${ESTABILIDAD_GZIP} -9 -n -k -f ${ESTABILIDAD_GENERADOS}/estabilidad.1
  DEPENDS ${ESTABILIDAD_GENERADOS}/estabilidad.1 VERBATIM)

add_custom_target(datos_instalacion ALL DEPENDS ${iconos} ${ESTABILIDAD_GENERADOS}/estabilidad.1.gz)

install(FILES ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ESTABILIDAD_GENERADOS}/${ESTABILIDAD_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ESTABILIDAD_GENERADOS}/estabilidad.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
file(GLOB ejemplos CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.w07)
install(FILES ${ejemplos} ${PROJECT_SOURCE_DIR}/examples/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package. The menu entry, the file type and the icons register through the
# triggers of desktop-file-utils, shared-mime-info and the icon cache, with no scripts of
# its own. Dependencies: the libraries dpkg-shlibdeps finds, the fonts the pages and
# windows name, and Qt's Spanish texts that the program loads. The binary is the one the
# tests run, stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME estabilidad)
set(CPACK_PACKAGE_VENDOR "Laboratorio de Control de Calidad")
set(CPACK_PACKAGE_CONTACT "Laboratorio de Control de Calidad <calidad@estabilidad.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estabilidad analítica para muestras dependientes (método de Dunnett)")
set(CPACK_PACKAGE_DESCRIPTION
  "Programa de escritorio para el laboratorio de control de calidad. La misma
muestra se valora en el tiempo cero y después de cada condición de
almacenaje-tiempo; cada valoración se expresa como porcentaje de la inicial
de su misma replicación y cada condición se compara con el tiempo cero por
el método de Dunnett: límites de confianza, dictamen de estabilidad,
desviación estándar y coeficiente de variación. Informe en texto, páginas
impresas y PDF; los estudios se guardan en archivos .w07.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libssl3: libcrypto, which the program loads itself when it hashes in bulk (not seen by shlibdeps).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n, cracklib-runtime, libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
