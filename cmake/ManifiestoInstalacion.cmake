# Run by the install after every other rule: CMAKE_INSTALL_MANIFEST_FILES names every
# file installed so far. Writes ESTABILIDAD_MANIFIESTO (relative to the prefix) with the
# SHA-256 of each as it lies now, paths relative to the prefix, as sha256sum does; then
# ESTABILIDAD_IDENTIFICACION, the page that states the build's identifier and the
# manifest's sum.
set(raiz "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(destino "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ESTABILIDAD_MANIFIESTO}")
set(archivos ${CMAKE_INSTALL_MANIFEST_FILES})
list(REMOVE_DUPLICATES archivos)
set(texto "")
foreach(archivo IN LISTS archivos)
  # With DESTDIR the list may or may not carry it.
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    string(FIND "${archivo}" "$ENV{DESTDIR}" posicion)
    if(NOT posicion EQUAL 0)
      set(archivo "$ENV{DESTDIR}${archivo}")
    endif()
  endif()
  if(IS_DIRECTORY "${archivo}" OR archivo STREQUAL destino)
    continue()
  endif()
  file(RELATIVE_PATH ruta "${raiz}" "${archivo}")
  file(SHA256 "${archivo}" suma)
  string(APPEND texto "${suma}  ${ruta}\n")
endforeach()
message(STATUS "Installing: ${destino}")
file(WRITE "${destino}" "${texto}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destino}")

# The identification page: no manifest can list it, since it states the manifest's own sum;
# the installation's check compares what it states. The identifier is the SHA-256 of the
# lines sha256sum writes for each binary in its own folder.
set(lineas "")
foreach(binario IN LISTS ESTABILIDAD_BINARIOS)
  file(SHA256 "${raiz}/${binario}" suma)
  get_filename_component(nombre "${binario}" NAME)
  string(APPEND lineas "${suma}  ${nombre}\n")
endforeach()
string(SHA256 compilacion "${lineas}")
file(SHA256 "${destino}" suma_manifiesto)
set(pagina "${raiz}/${ESTABILIDAD_IDENTIFICACION}")
message(STATUS "Installing: ${pagina}")
file(WRITE "${pagina}" "# Identificación de esta compilación

Estabilidad Analítica para Muestras Dependientes, versión ${ESTABILIDAD_VERSION} (${ESTABILIDAD_FECHA_VERSION}).

Compilación: SHA-256 ${compilacion}
Manifiesto: SHA-256 ${suma_manifiesto}

El informe de `estabilidad --validar` imprime estas dos sumas en su encabezado: la primera
identifica el ejecutable y sus módulos tal como se instalaron, la segunda el manifiesto de
sumas de todos los archivos instalados; la calificación de la instalación las compara con
esta página. Para compararlas con una copia que no está en el equipo, léala del paquete:
`dpkg-deb --fsys-tarfile estabilidad_${ESTABILIDAD_VERSION}_*.deb | tar -xO .${CMAKE_INSTALL_PREFIX}/${ESTABILIDAD_IDENTIFICACION}`.
")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${pagina}")
