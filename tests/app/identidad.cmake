estabilidad_test(tst_identidad SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_identidad.cpp UI TIMEOUT 60)
