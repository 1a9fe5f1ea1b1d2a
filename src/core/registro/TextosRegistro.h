// The laboratory record's texts: the actions an entry names, the places a change
// names, and every message of the record, its store and its command-line modes.
// Texts written into the record (actions, places) are part of entries that are
// hashed: once released, one is never changed, only a new one added.
#pragma once

#include <QString>

namespace Acciones {
inline const QString CreacionRegistro = QStringLiteral("creación del registro");
inline const QString Incorporacion = QStringLiteral("incorporación");
inline const QString Guardado = QStringLiteral("guardado");
// The entry was committed but the new file could not replace the old one.
inline const QString ArchivoNoReemplazado = QStringLiteral("archivo no reemplazado");
inline const QString Impresion = QStringLiteral("impresión");
inline const QString VistaPreviaPdf = QStringLiteral("vista previa en PDF");
inline const QString Exportacion = QStringLiteral("exportación");
} // namespace Acciones

// The place a change names: a general-information field or a grid cell.
namespace LugaresCambio {
inline const QString Metodo = QStringLiteral("Nombre del método");
inline const QString Analista = QStringLiteral("Nombre del analista");
inline const QString Fecha = QStringLiteral("Fecha");
inline const QString Condiciones = QStringLiteral("Número de condiciones");
inline const QString Replicaciones = QStringLiteral("Número de replicaciones");
// %1 column, %2 row of the grid (row 0: headings, column 0: labels).
inline const QString Celda = QStringLiteral("Celda columna %1, fila %2");
} // namespace LugaresCambio

namespace MensajesRegistro {
// %1: the record's address as shown (never with a password).
inline const QString NoEsRegistro = QStringLiteral(
    "No se puede usar el registro %1: el archivo no es un registro de este programa. No se tocó.");
inline const QString NoEsArchivoRegistro = QStringLiteral(
    "No se puede usar el registro %1: el nombre no es un archivo.");
inline const QString EsquemaMasNuevo = QStringLiteral(
    "No se puede usar el registro %1: su esquema (versión %2) es más nuevo que el que conoce este programa "
    "(versión %3). Actualice el programa.");
inline const QString NoConecta = QStringLiteral("No se puede usar el registro %1: %2");
inline const QString NoCreado = QStringLiteral(
    "No se puede usar el registro %1: no está creado. El dueño de la base de datos debe crearlo con "
    "«estabilidad --registro-crear».");
inline const QString Ocupado = QStringLiteral(
    "No se puede usar el registro %1: está ocupado por otro programa. Inténtelo de nuevo.");
inline const QString FalloRegistro = QStringLiteral("El registro %1 falló: %2");
inline const QString SinControlador = QStringLiteral(
    "No se puede usar el registro %1: falta el controlador de Qt para %2 (paquete %3).");
inline const QString NoSeCreaCarpeta = QStringLiteral(
    "No se puede usar el registro %1: no se pudo crear su carpeta.");

// Addresses.
inline const QString ConContrasena = QStringLiteral(
    "La dirección del registro no puede llevar contraseña. Use el archivo de contraseñas de PostgreSQL "
    "(~/.pgpass) o la autenticación del servidor.");
inline const QString DireccionInvalida = QStringLiteral(
    "La dirección del registro %1 no se entiende. Use sqlite:RUTA o "
    "postgresql://USUARIO@SERVIDOR:PUERTO/BASE.");
inline const QString OpcionInvalida = QStringLiteral(
    "La dirección del registro %1 no se entiende: la opción «%2» no es válida.");

// The chain. %1: entry number, %2: the cause.
inline const QString Alterado = QStringLiteral("Registro alterado en la entrada %1: %2");
inline const QString Integro = QStringLiteral("Registro íntegro: %1 entradas");
inline const QString CausaFalta = QStringLiteral("la entrada no está.");
inline const QString CausaEnlace = QStringLiteral("no enlaza con la huella de la entrada anterior.");
inline const QString CausaHuella = QStringLiteral("sus datos o sus cambios no coinciden con su huella SHA-256.");
inline const QString CausaCambiosSueltos = QStringLiteral("hay cambios registrados de una entrada que no está.");
inline const QString CausaContenidoAlterado = QStringLiteral(
    "el contenido que guarda no coincide con su huella SHA-256.");
inline const QString CausaContenidoFalta = QStringLiteral("falta el contenido que cita.");
inline const QString CausaContenidoAjeno = QStringLiteral("el registro tiene un contenido que la entrada no guarda.");
inline const QString CausaEsquema = QStringLiteral("la versión del esquema no coincide con la entrada.");

// The store's own refusals (a trigger's text stands after them).
inline const QString SinCambiosNiBorrados = QStringLiteral("el registro no admite cambios ni borrados");

// The modes that take no study file, given one.
inline const QString SinArchivos = QStringLiteral("Esta orden no lleva archivos de estudio.");

// --registro-crear.
inline const QString Creado = QStringLiteral("Registro creado: %1 (esquema %2).");
inline const QString CreadoRol = QStringLiteral(
    "Los analistas necesitan el rol estabilidad_usuarios: GRANT estabilidad_usuarios TO <usuario>;");
inline const QString YaCreado = QStringLiteral("El registro %1 ya estaba creado (esquema %2); no se cambió nada.");

// --verificar. %1: the file as given.
inline const QString ArchivoRegistrado = QStringLiteral("%1: registrado");
inline const QString ArchivoVersionAnterior = QStringLiteral("%1: versión anterior");
inline const QString ArchivoNoRegistrado = QStringLiteral("%1: no registrado");
// Who and when, after the verdict: %1 action, %2 user, %3 workstation, %4 date and time.
inline const QString QuienCuando = QStringLiteral(" (%1 por %2 en %3, %4)");
inline const QString ReemplazadaPor = QStringLiteral("reemplazada");
inline const QString ArchivoIlegible = QStringLiteral("%1: no se pudo leer: %2");
// A file whose history rests on an altered entry: %1 the file, %2 Alterado's text.
inline const QString LinajeAlterado = QStringLiteral("%1: %2");

// --registrar.
inline const QString Incorporado = QStringLiteral("%1: incorporado (entrada %2)");
inline const QString YaRegistrado = QStringLiteral("%1: ya registrado");

// --historial.
inline const QString CabeceraHistorial = QStringLiteral(
    "Fecha y hora\tUsuario\tAcción\tCampo o celda\tValor anterior\tValor nuevo\tMotivo");
inline const QString HistorialVacio = QStringLiteral("%1: no registrado; no tiene historial.");
// The history's CSV, beside the columns of CabeceraHistorial.
inline const QString ColumnaEntrada = QStringLiteral("Entrada");
inline const QString ColumnaEstacion = QStringLiteral("Estación");
inline const QString ColumnaContenido = QStringLiteral("Huella del contenido (SHA-256)");

// The window program. %1: the record's own message (it names the record and the cause).
inline const QString GuardadoRechazado = QStringLiteral("El estudio no se guardó; su archivo quedó como estaba. %1");
// %1: "La impresión", "La vista previa en PDF", "La exportación"; %2: the record's message.
inline const QString EmisionSinRegistro = QStringLiteral("%1 se hizo, pero no quedó en el registro. %2");
inline const QString LaImpresion = QStringLiteral("La impresión");
inline const QString LaVistaPreviaPdf = QStringLiteral("La vista previa en PDF");
inline const QString LaExportacion = QStringLiteral("La exportación");
// The status line's panel while the record cannot be used.
inline const QString NoDisponible = QStringLiteral("Registro no disponible");
} // namespace MensajesRegistro

// What an issue names: the printed pages (by the print choice) and the history.
namespace Emitidos {
inline const QString PaginaInfoGeneral = QStringLiteral("página de información general");
inline const QString PaginaResultados = QStringLiteral("página de resultados");
inline const QString PaginaGrafica = QStringLiteral("página de la gráfica de intervalos");
} // namespace Emitidos
