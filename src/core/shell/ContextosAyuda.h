// The help contexts: the number each menu item and window hands to the help system,
// and the dynamic property ("contextoAyuda", an int) in which windows and menu actions
// carry it. 0 means "ask the menu above".
#pragma once

inline constexpr char PropiedadContextoAyuda[] = "contextoAyuda";

namespace ContextoAyuda {
inline constexpr int Ninguno = 0;         // "Lasser": the menu above answers
inline constexpr int Archivo = 1;
inline constexpr int Nuevo = 2;           // also the study window
inline constexpr int Abrir = 3;
inline constexpr int Cerrar = 4;
inline constexpr int Guardar = 5;
inline constexpr int GuardarComo = 6;
inline constexpr int Imprimir = 7;
inline constexpr int Salir = 8;
inline constexpr int Exportar = 9;        // "E&xportar resultados..."
inline constexpr int Calculos = 10;
inline constexpr int IntervaloConfianza = 11;  // also the results window and "&t de Dunnett"
inline constexpr int Grafica = 12;        // "&Gráfica de intervalos", also its window
inline constexpr int Detalle = 13;        // "&Detalle estadístico", also its window
inline constexpr int Informe = 19;        // also the report window
inline constexpr int Ventana = 20;        // the menu, "&Mosaico" and "&Cascada"
inline constexpr int Ayuda = 30;
inline constexpr int Contenido = 31;
inline constexpr int BuscarAyuda = 32;
inline constexpr int AcercaDe = 33;
inline constexpr int Edicion = 40;        // the menu "&Edición"
inline constexpr int Deshacer = 41;
inline constexpr int Rehacer = 42;
inline constexpr int Cortar = 43;
inline constexpr int Copiar = 44;
inline constexpr int Pegar = 45;
inline constexpr int VistaPreliminar = 46;
inline constexpr int Recientes = 47;      // the recent studies of "&Archivo"
inline constexpr int Borrar = 48;         // "&Borrar" (Supr): empties the selected cells
inline constexpr int Mensajes = 49;       // the message and error boxes
inline constexpr int Registro = 50;       // the menu "Re&gistro"
inline constexpr int Historial = 51;      // "&Historial del estudio", also its window
inline constexpr int Verificar = 52;      // "&Verificar...", also its window
inline constexpr int ConfiguracionRegistro = 53; // "&Configuración...", also its window
inline constexpr int Firmar = 54;         // "&Firmar...", also its dialog
inline constexpr int Usuarios = 55;       // "&Usuarios...", also its dialog
inline constexpr int Expediente = 56;     // "&Expediente..."
inline constexpr int Validacion = 57;     // "&Validación de la instalación...", also its window
inline constexpr int HistorialRegistro = 58; // "Historial del re&gistro...", also its window
inline constexpr int RevisarHistorial = 59;  // "&Revisar historial...", also its dialog
inline constexpr int CambiarContrasena = 60; // "Cambiar mi contra&seña...", also its dialog
inline constexpr int Criterios = 61;         // "Criterios de &aceptación...", also its window
inline constexpr int Equivalencia = 62;      // the equivalence verdict wherever it shows
} // namespace ContextoAyuda
