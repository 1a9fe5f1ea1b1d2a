# cmake -DRAIZ=BUILD -DORIGEN=REFERENCES -DARCHIVOS=a;b -DSALIDA=FILE -P ManifiestoCompilacion.cmake
# Copies the reference studies into RAIZ/validacion/referencias and writes the SHA-256 of
# every file of ARCHIVOS (relative to RAIZ) and of every copied file, as sha256sum does.
set(copia ${RAIZ}/validacion/referencias)
file(REMOVE_RECURSE ${copia})
file(COPY ${ORIGEN}/ DESTINATION ${copia})
file(GLOB_RECURSE copiados LIST_DIRECTORIES false RELATIVE ${RAIZ} ${copia}/*)
list(SORT copiados)
set(texto "")
foreach(archivo IN LISTS ARCHIVOS copiados)
  file(SHA256 ${RAIZ}/${archivo} suma)
  string(APPEND texto "${suma}  ${archivo}\n")
endforeach()
file(WRITE ${SALIDA}.tmp "${texto}")
file(RENAME ${SALIDA}.tmp ${SALIDA})
