// The laboratory record's texts: the words its stored keys are shown by, and every
// message of the record, its store, its command-line modes, its accounts and signatures.
// Beside the program's other texts, so the views that show signatures and histories read
// them without the record. What the record stores are keys of its own
// (core/registro/ClavesRegistro.h), never these words: a word may be said otherwise
// without changing any entry.
#pragma once

#include <QString>

// The words of the record's stored keys, in the history (--historial, its window, pages,
// CSV, the dossier), in --verificar and in the reasons dialog.
namespace PalabrasRegistro {
// What an entry records.
inline const QString CreacionRegistro = QStringLiteral("creación del registro");
inline const QString Incorporacion = QStringLiteral("incorporación");
inline const QString Guardado = QStringLiteral("guardado");
// The entry was committed but the new file could not replace the old one.
inline const QString ArchivoNoReemplazado = QStringLiteral("archivo no reemplazado");
inline const QString Impresion = QStringLiteral("impresión");
inline const QString VistaPreviaPdf = QStringLiteral("vista previa en PDF");
inline const QString Exportacion = QStringLiteral("exportación");
inline const QString AltaUsuario = QStringLiteral("alta de usuario");
inline const QString ContrasenaRestablecida = QStringLiteral("contraseña restablecida");
inline const QString CambioContrasena = QStringLiteral("cambio de contraseña");
inline const QString ContrasenaIncorrecta = QStringLiteral("contraseña incorrecta");
inline const QString ContrasenaCorrecta = QStringLiteral("contraseña correcta");
inline const QString BloqueoUsuario = QStringLiteral("bloqueo de usuario");
inline const QString DesbloqueoUsuario = QStringLiteral("desbloqueo de usuario");
inline const QString BajaUsuario = QStringLiteral("baja de usuario");
inline const QString VigenciaContrasenas = QStringLiteral("vigencia de contraseñas");
inline const QString Firma = QStringLiteral("firma");
inline const QString ValidacionInstalacion = QStringLiteral("validación de la instalación");
inline const QString ActualizacionRegistro = QStringLiteral("actualización del registro");
inline const QString CambioDireccion = QStringLiteral("cambio de dirección del registro");
inline const QString CambioExterno = QStringLiteral("modificación fuera del programa");
inline const QString IntentoCuentaDesconocida = QStringLiteral("intento con cuenta desconocida");
inline const QString IntentoCuentaBloqueada = QStringLiteral("intento con cuenta bloqueada");
inline const QString DesbloqueoPorDueno = QStringLiteral("desbloqueo por el dueño del registro");
inline const QString VistaPrevia = QStringLiteral("vista previa");
inline const QString ImpresionPdf = QStringLiteral("impresión en PDF");
inline const QString RevisionHistorial = QStringLiteral("historial revisado");
inline const QString CriterioAceptacion = QStringLiteral("criterio de aceptación");
// The exceptions a reviewer must see in a history (besides the actions of the same word:
// "contraseña incorrecta", "bloqueo de usuario", "contraseña restablecida", "incorporación").
inline const QString CambioFueraDelPrograma = QStringLiteral("cambio fuera del programa");
inline const QString MotivoVacio = QStringLiteral("motivo vacío");
inline const QString RestauracionRegistro = QStringLiteral("restauración del registro");
// An incorporation in "FILE: registrado (incorporado por USER ...)", and a change made
// outside the program once taken in.
inline const QString Incorporado = QStringLiteral("incorporado");
inline const QString CambioExternoRegistrado = QStringLiteral("modificación fuera del programa registrada");
// A study's first state when it starts as a copy: %1 the file copied, %2 the state's entry.
inline const QString CopiaDe = QStringLiteral("copia de %1 en el estado %2");
inline const QString CopiaDeSinEstado = QStringLiteral("copia de %1");

// The place a change names: a general-information field or a grid cell.
inline const QString Metodo = QStringLiteral("Nombre del método");
inline const QString Analista = QStringLiteral("Nombre del analista");
inline const QString Fecha = QStringLiteral("Fecha");
inline const QString Condiciones = QStringLiteral("Número de condiciones");
inline const QString Replicaciones = QStringLiteral("Número de replicaciones");
// %1 column, %2 row of the grid (row 0: headings, column 0: labels).
inline const QString Celda = QStringLiteral("Celda columna %1, fila %2");

// What an issue names: the printed pages (by the print choice); an export is named by its
// kind of file (Textos::FormatoJson, FormatoCsv).
inline const QString PaginaInfoGeneral = QStringLiteral("página de información general");
inline const QString PaginaResultados = QStringLiteral("página de resultados");
inline const QString PaginaGrafica = QStringLiteral("página de la gráfica de intervalos");
inline const QString PaginasTodas = QStringLiteral("páginas de información general, resultados y gráfica");
inline const QString HistorialEstudio = QStringLiteral("historial del estudio");
inline const QString HistorialRegistro = QStringLiteral("historial del registro");
inline const QString ExcepcionesRegistro = QStringLiteral("excepciones del registro");
inline const QString Expediente = QStringLiteral("expediente del estudio");
inline const QString GraficaSvg = QStringLiteral("gráfica de intervalos en SVG");
inline const QString PaginaEquivalencia = QStringLiteral("página de equivalencia");
inline const QString PaginasTodasConEquivalencia =
    QStringLiteral("páginas de información general, resultados, gráfica y equivalencia");

// Where the command line's output went when named "-".
inline const QString SalidaEstandar = QStringLiteral("salida estándar");

// A signature's meaning as the command line takes it (--significado) and the JSON gives it.
inline const QString Realizado = QStringLiteral("realizado");
inline const QString Revisado = QStringLiteral("revisado");
inline const QString Aprobado = QStringLiteral("aprobado");
} // namespace PalabrasRegistro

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
// The causes of an engine's failure, after "No se puede usar el registro %1: " or "El
// registro %1 falló: "; the engine's own text follows in parentheses (CausaConTexto).
inline const QString CausaConTexto = QStringLiteral("%1 (%2)");
// %1: the time limit in seconds.
inline const QString CausaSinRespuesta = QStringLiteral(
    "el servidor no respondió en %1 s y se dejó de esperarlo");
inline const QString CausaTiempoConexion = QStringLiteral("el servidor no respondió al conectar en %1 s");
inline const QString CausaSinServidor = QStringLiteral("no hay ningún servidor escuchando en esa dirección");
inline const QString CausaNombreServidor = QStringLiteral("no se encuentra ningún servidor con ese nombre");
inline const QString CausaAutenticacion = QStringLiteral(
    "el servidor no aceptó al usuario (su contraseña o su forma de autenticarse)");
inline const QString CausaSinBase = QStringLiteral("la base de datos no existe en el servidor");
inline const QString CausaSinUsuario = QStringLiteral("el usuario no existe en el servidor");
inline const QString CausaSinPlazas = QStringLiteral("el servidor no admite más conexiones ahora");
inline const QString CausaConexionCortada = QStringLiteral("el servidor cortó la conexión");
inline const QString CausaPermiso = QStringLiteral("el servidor no da permiso para esta operación");
inline const QString CausaSinConexion = QStringLiteral("no se pudo conectar con el servidor");
inline const QString CausaServidor = QStringLiteral("el servidor respondió con un error");
// An SQLite file.
inline const QString CausaDanado = QStringLiteral(
    "el archivo está dañado y no se puede usar. Guárdelo aparte sin tocarlo y siga con una copia de seguridad o un "
    "registro nuevo: vea «Registro dañado» en la ayuda");
inline const QString CausaSoloLectura = QStringLiteral("el archivo o su carpeta son de solo lectura");
inline const QString CausaLleno = QStringLiteral("el disco está lleno");
inline const QString CausaEntradaSalida = QStringLiteral("el disco dio un error al leer o escribir");
inline const QString CausaNoAbre = QStringLiteral("no se puede abrir el archivo");
// No record named and no home folder for the default one.
inline const QString SinCarpetaPersonal = QStringLiteral(
    "No se puede usar el registro predeterminado: no hay carpeta personal (HOME no está definida o no es una carpeta). "
    "Indique el registro con --registro URL, ESTABILIDAD_REGISTRO o la clave direccion de la configuración.");
// What must be an existing record is not there (no file; a database without the schema).
inline const QString NoExiste = QStringLiteral("No existe ningún registro en %1.");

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
    "Cada cuenta del registro es un usuario del servidor con el rol estabilidad_usuarios, que recibe al crearse; "
    "un usuario que solo guarda estudios lo necesita también: GRANT estabilidad_usuarios TO <usuario>;");
inline const QString YaCreado = QStringLiteral("El registro %1 ya estaba creado (esquema %2); no se cambió nada.");
// A PostgreSQL record brought from schema %2 to %3 by its owner.
inline const QString Actualizado = QStringLiteral("Registro actualizado: %1 (del esquema %2 al %3).");
// Accounts of an upgraded record whose login the server lacks: %1 the IDs.
inline const QString SinLogin = QStringLiteral(
    "Cuentas sin usuario en el servidor (un administrador les pone contraseña con --usuario-contrasena ID --como "
    "ADMINISTRADOR): %1");
// %1 the login named by --administrador.
inline const QString AdministradorNombrado = QStringLiteral("Primer administrador del registro: %1.");
inline const QString YaHayAdministrador = QStringLiteral(
    "El registro ya tiene administrador: las demás cuentas las crea un administrador con --usuario-alta ... --como.");
inline const QString AdministradorSoloPostgres = QStringLiteral(
    "--administrador es para un registro PostgreSQL; en un registro SQLite el primer administrador se crea con "
    "--usuario-alta ID --rol administrador.");
// A PostgreSQL record of schema 1 is read, not written, until its owner upgrades it.
inline const QString PorActualizar = QStringLiteral(
    "El registro %1 tiene el esquema %2: su dueño debe actualizarlo con --registro-crear antes de anotar en él.");
// The server refused an entry: %1 the record, %2 the server's reason.
inline const QString Rechazada = QStringLiteral("El registro %1 rechazó la entrada: %2.");
// The server's answer did not match the entry the program sent.
inline const QString RespuestaAjena = QStringLiteral(
    "El registro %1 devolvió una entrada que no coincide con la enviada.");
// What the server's functions refuse (the text after Rechazada).
namespace Servidor {
inline const QString AccionDesconocida = QStringLiteral("la acción «%s» no existe en este registro");
inline const QString SoloPropia = QStringLiteral("«%s» solo la anota el propio usuario «%s»");
inline const QString SoloAdministrador = QStringLiteral(
    "«%s» solo la anota un administrador activo del registro desde su propio usuario");
inline const QString SoloDueno = QStringLiteral("«%s» solo la anota el dueño del registro");
inline const QString CuentaNoExiste = QStringLiteral("la cuenta «%s» no existe en el registro");
inline const QString CuentaInactiva = QStringLiteral("la cuenta «%s» está dada de baja");
inline const QString CuentaBloqueada = QStringLiteral("la cuenta «%s» está bloqueada");
inline const QString PorCambiar = QStringLiteral("la contraseña de «%s» debe cambiarse antes de firmar");
inline const QString SinRol = QStringLiteral("la cuenta «%s» no tiene el rol de la firma «%s»");
inline const QString FirmaRepetida = QStringLiteral("el estudio ya tiene la firma «%s»");
inline const QString FirmaFueraDeOrden = QStringLiteral("la firma «%s» no sigue el orden de las firmas");
inline const QString MismaPersona = QStringLiteral("«%s» ya firmó este estudio");
inline const QString NoVigente = QStringLiteral("el contenido firmado no es un estado vigente del registro");
inline const QString NombreAjeno = QStringLiteral("la firma no lleva el nombre impreso de la cuenta «%s»");
inline const QString RestablecimientoOmitido = QStringLiteral(
    "la firma de «%s» no nombra a quien restableció su contraseña");
inline const QString DatosInvalidos = QStringLiteral("la entrada «%s» no está bien formada");
inline const QString IdUsado = QStringLiteral("el identificador «%s» ya se usó en el registro");
inline const QString ContenidoAjeno = QStringLiteral("el contenido no coincide con su huella SHA-256");
inline const QString ContenidoFalta = QStringLiteral("falta el contenido que cita la entrada");
inline const QString ContenidoDeCuenta = QStringLiteral("el contenido es el de una cuenta del registro");
inline const QString SinBloqueo = QStringLiteral("la cuenta «%s» no tiene tres contraseñas incorrectas seguidas");
inline const QString NoBloqueada = QStringLiteral("la cuenta «%s» no está bloqueada");
inline const QString CuentaExiste = QStringLiteral("la cuenta «%s» existe en el registro");
inline const QString SinMotivo = QStringLiteral("«%s» necesita el motivo de los cambios");
inline const QString NoAdoptable = QStringLiteral(
    "el usuario «%s» del servidor tiene privilegios o pertenece a otros roles: no puede ser una cuenta del registro");
inline const QString SinVerificador = QStringLiteral(
    "la contraseña debe llegar como verificador SCRAM-SHA-256, nunca en claro");
inline const QString SinRolRevision = QStringLiteral(
    "la cuenta «%s» no revisa historiales: no tiene el rol revisor ni el aprobador");
inline const QString AutorDelHistorial = QStringLiteral("«%s» intervino en el historial que revisa (entrada %s)");
inline const QString SinRevision = QStringLiteral(
    "la firma «%s» espera la revisión del historial hasta su último cambio");
inline const QString SoloCriterios = QStringLiteral(
    "«%s» solo la anota un administrador o un aprobador activo del registro desde su propio usuario");
inline const QString VersionCriterio = QStringLiteral("el criterio de «%s» no sigue a su última versión");
inline const QString ContenidoDeCriterio = QStringLiteral("el contenido es el de un criterio de aceptación del registro");
} // namespace Servidor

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

// --verificar of a file that is not its own study's recorded state. %1: the file as given.
// A byte copy of another study's state: %2 that study's file, %3 the state's entry.
inline const QString ArchivoCopia = QStringLiteral("%1: copia de %2 en el estado %3");
// A file the record knows whose content it does not: then its changes, one a line.
inline const QString ArchivoModificadoFuera = QStringLiteral("%1: modificado fuera del programa");
// After it, the state recorded last at the file: %2 its entry.
inline const QString UltimoRegistrado = QStringLiteral(" (último estado registrado: entrada %1)");
// %2 the field or cell, %3 its value as recorded, %4 as the file holds it.
inline const QString CambioFuera = QStringLiteral("%1: %2: «%3» → «%4»");
// A save whose file never replaced the old one: %2 its entry.
inline const QString ArchivoInterrumpido = QStringLiteral(
    "%1: guardado interrumpido: el archivo tiene el estado anterior al de la entrada %2; ese estado nuevo "
    "nunca estuvo en el archivo. Guárdelo de nuevo con el programa");

// --registrar.
inline const QString Incorporado = QStringLiteral("%1: incorporado (entrada %2)");
inline const QString YaRegistrado = QStringLiteral("%1: ya registrado");
// %2 the file of the study copied, %3 the state's entry, %4 the new entry.
inline const QString IncorporadoCopia = QStringLiteral("%1: incorporado como copia de %2 en el estado %3 (entrada %4)");
inline const QString RegistradoFuera = QStringLiteral(
    "%1: registrada la modificación hecha fuera del programa (entrada %2)");
// %2 the save that never reached the file, %3 the entry that says so.
inline const QString Reparado = QStringLiteral(
    "%1: el guardado de la entrada %2 no llegó al archivo; queda registrado así (entrada %3)");
inline const QString MotivoSoloRegistrar = QStringLiteral("La opción --motivo va con --registrar, con --criterio-alta o con --registro-restaurado.");
inline const QString FaltaMotivoExterno = QStringLiteral(
    "%1: modificado fuera del programa; para registrar sus cambios indique el motivo con --motivo TEXTO");

// --historial.
inline const QString CabeceraHistorial = QStringLiteral(
    "Fecha y hora\tUsuario\tAcción\tCampo o celda\tValor anterior\tValor nuevo\tMotivo");
inline const QString HistorialVacio = QStringLiteral("%1: no registrado; no tiene historial.");
// --historial-registro and its window.
inline const QString CabeceraRegistro = QStringLiteral(
    "Entrada\tFecha y hora\tUsuario\tEstación\tAcción\tEstudio o cuenta\tCampo o celda\tValor anterior\tValor nuevo"
    "\tMotivo\tExcepción");
// The study column of an account's entry: %1 the ID.
inline const QString DeCuenta = QStringLiteral("cuenta «%1»");
// %1 the date as given.
inline const QString FechaInvalida = QStringLiteral("La fecha «%1» no se entiende: escríbala como AAAA-MM-DD.");
// The history's CSV, beside the columns of CabeceraHistorial.
inline const QString ColumnaEntrada = QStringLiteral("Entrada");
inline const QString ColumnaEstacion = QStringLiteral("Estación");
inline const QString ColumnaContenido = QStringLiteral("Huella del contenido (SHA-256)");

// Saves and reasons. %1: the study's file.
inline const QString EstudioCambiado = QStringLiteral(
    "El estudio %1 no se guardó: cambió desde que se abrió, porque otra ventana, otra estación u otro programa "
    "guardó un estado más nuevo. No se escribió nada.");
inline const QString MotivoExternoObligatorio = QStringLiteral(
    "El archivo %1 se modificó fuera del programa: para registrar esos cambios escriba el motivo.");
inline const QString MotivoConControl = QStringLiteral(
    "El motivo no puede llevar caracteres de control (tabuladores, saltos de línea u otros).");
// The error a save that never reached its file is recorded with: %1 its entry.
inline const QString CausaInterrumpido = QStringLiteral(
    "el guardado de la entrada %1 se interrumpió antes de reemplazar el archivo; el archivo quedó con el estado "
    "anterior");
// A change of a recorded state saved without a reason, where the laboratory requires one.
inline const QString MotivoRequerido = QStringLiteral(
    "Escriba el motivo del cambio: el registro del laboratorio no guarda un cambio sin su motivo.");

// The window program. %1: the record's own message (it names the record and the cause).
inline const QString GuardadoRechazado = QStringLiteral("El estudio no se guardó; su archivo quedó como estaba. %1");
// %1: "La impresión", "La impresión en PDF", "La vista previa", "La exportación", "El
// expediente"; %2: the record's message.
inline const QString EmisionSinRegistro = QStringLiteral("%1 se hizo, pero no quedó en el registro. %2");
inline const QString LaImpresion = QStringLiteral("La impresión");
inline const QString LaVistaPreviaPdf = QStringLiteral("La vista previa en PDF");
inline const QString LaExportacion = QStringLiteral("La exportación");
// The study window's title and the status line's panel for a file the record tells of.
inline const QString TituloModificadoFuera = QStringLiteral(" (modificado fuera del programa)");
// %1 how many fields and cells differ, %2 the entry of the state recorded last at the file.
inline const QString PanelModificadoFuera = QStringLiteral(
    "Modificado fuera del programa: %1 cambios desde el último estado registrado (entrada %2)");
inline const QString TituloInterrumpido = QStringLiteral(" (guardado interrumpido)");
inline const QString PanelInterrumpido = QStringLiteral(
    "Su último guardado no llegó al archivo: guárdelo de nuevo (entrada %1)");
// %1 the file of the study copied, %2 the state's entry.
inline const QString TituloCopia = QStringLiteral(" (copia de %1)");
inline const QString PanelCopia = QStringLiteral("Copia de %1 en el estado %2");
inline const QString LaImpresionPdf = QStringLiteral("La impresión en PDF");
inline const QString LaVistaPrevia = QStringLiteral("La vista previa");
inline const QString ElExpediente = QStringLiteral("El expediente");
// The status line's panel while the record cannot be used.
inline const QString NoDisponible = QStringLiteral("Registro no disponible");
} // namespace MensajesRegistro

// Accounts. %1: the account's ID.
namespace MensajesCuentas {
inline const QString SinSodium = QStringLiteral("No se pudo iniciar la biblioteca de contraseñas (libsodium).");
inline const QString SinMemoriaHash = QStringLiteral(
    "No hay memoria suficiente para calcular la huella de la contraseña.");
inline const QString IdInvalido = QStringLiteral(
    "El identificador «%1» no es válido: use de 1 a 32 letras sin acento, cifras, «.», «-» o «_», y empiece por "
    "letra o cifra.");
inline const QString IdUsado = QStringLiteral(
    "El identificador «%1» ya se usó en el registro; un identificador no se vuelve a usar.");
inline const QString NombreInvalido = QStringLiteral(
    "Falta el nombre impreso del usuario (una sola línea, hasta 80 caracteres).");
inline const QString RolInvalido = QStringLiteral(
    "El rol «%1» no existe: los roles son analista, revisor, aprobador y administrador.");
inline const QString SinRoles = QStringLiteral("Indique al menos un rol: analista, revisor, aprobador o administrador.");
inline const QString AdministradorNoFirma = QStringLiteral(
    "Un administrador no firma: su cuenta no lleva también los roles analista, revisor o aprobador.");
// The password policy (libpwquality, core/registro/PoliticaContrasenas.h).
inline const QString ContrasenaCorta = QStringLiteral("La contraseña debe tener al menos 10 caracteres.");
inline const QString ContrasenaConId = QStringLiteral("La contraseña no puede contener el identificador del usuario.");
inline const QString ContrasenaConNombre = QStringLiteral(
    "La contraseña no puede contener el nombre impreso del usuario ni una palabra de él.");
inline const QString ContrasenaDiccionario = QStringLiteral(
    "La contraseña no sirve: se basa en una palabra del diccionario.");
inline const QString ContrasenaSimple = QStringLiteral(
    "La contraseña no sirve: es demasiado sencilla o sigue un patrón.");
inline const QString ContrasenaPocosDistintos = QStringLiteral(
    "La contraseña no sirve: no tiene suficientes caracteres distintos.");
inline const QString ContrasenaDiccionarioOtra = QStringLiteral(
    "La contraseña no sirve: no pasa la comprobación del diccionario de contraseñas.");
inline const QString ContrasenaPalindromo = QStringLiteral("La contraseña no sirve: se lee igual al revés.");
inline const QString ContrasenaClases = QStringLiteral(
    "La contraseña no sirve: le faltan cifras, mayúsculas, minúsculas u otros signos que pide el laboratorio.");
inline const QString ContrasenaRepeticiones = QStringLiteral(
    "La contraseña no sirve: repite demasiadas veces seguidas un carácter o una clase de caracteres.");
inline const QString ContrasenaPalabraProhibida = QStringLiteral(
    "La contraseña no sirve: contiene una palabra que el laboratorio no admite.");
inline const QString SinDiccionario = QStringLiteral(
    "No se pudo comprobar la contraseña: falta el diccionario de contraseñas (paquete cracklib-runtime).");
// %1: libpwquality's error number.
inline const QString SinPolitica = QStringLiteral("No se pudo comprobar la contraseña (libpwquality, error %1).");
inline const QString ContrasenaRepetida = QStringLiteral("La contraseña nueva debe ser distinta de la actual.");
// Where the record keeps its accounts' password hashes (SQLite).
inline const QString ContrasenaUsada = QStringLiteral(
    "La contraseña nueva no puede ser ninguna de las cinco últimas de la cuenta.");
inline const QString PrimeraAdministrador = QStringLiteral(
    "El registro no tiene usuarios: la primera cuenta debe ser de administrador.");
inline const QString FaltaAdministrador = QStringLiteral(
    "El registro ya tiene usuarios: una cuenta nueva la crea un administrador con su contraseña.");
inline const QString NoExiste = QStringLiteral("El usuario «%1» no existe en el registro.");
inline const QString DeBaja = QStringLiteral("La cuenta «%1» está dada de baja.");
inline const QString Bloqueada = QStringLiteral("La cuenta «%1» está bloqueada: un administrador debe desbloquearla.");
// %2: the attempts left before the account locks.
inline const QString Incorrecta = QStringLiteral("Contraseña incorrecta para «%1»: le quedan %2 intentos.");
inline const QString IncorrectaUltimo = QStringLiteral("Contraseña incorrecta para «%1»: le queda 1 intento.");
inline const QString IncorrectaBloquea = QStringLiteral(
    "Contraseña incorrecta para «%1»: tres intentos seguidos; la cuenta queda bloqueada hasta que un administrador "
    "la desbloquee.");
inline const QString NoAdministrador = QStringLiteral("La cuenta «%1» no es de administrador.");
inline const QString YaBloqueada = QStringLiteral("La cuenta «%1» ya está bloqueada.");
inline const QString NoBloqueada = QStringLiteral("La cuenta «%1» no está bloqueada.");
inline const QString ASiMismo = QStringLiteral("Un administrador no bloquea ni da de baja su propia cuenta.");
// --usuario-desbloquear without --como: only the record's owner, only for an administrator.
inline const QString NoEsDueno = QStringLiteral(
    "Sin --como solo desbloquea una cuenta el dueño del registro (el dueño de la base de datos o del archivo del "
    "registro); los demás desbloquean con la contraseña de un administrador.");
inline const QString DuenoSoloAdministradores = QStringLiteral(
    "El dueño del registro solo desbloquea cuentas de administrador; las demás las desbloquea un administrador con "
    "--como.");
inline const QString VigenciaInvalida = QStringLiteral(
    "La vigencia de las contraseñas es un número entero de días, de 0 (no vencen) a 3650.");
inline const QString Vencida = QStringLiteral("La contraseña de «%1» venció: escriba una contraseña nueva.");
inline const QString Provisional = QStringLiteral(
    "La contraseña de «%1» la puso un administrador: escriba una contraseña nueva.");
// The roles an account holds, as the command line takes them (--rol) and the lists show them.
inline const QString RolAnalista = QStringLiteral("analista");
inline const QString RolRevisor = QStringLiteral("revisor");
inline const QString RolAprobador = QStringLiteral("aprobador");
inline const QString RolAdministrador = QStringLiteral("administrador");

// An account's state, as the list of accounts shows it.
inline const QString Activa = QStringLiteral("activa");
inline const QString EstadoBloqueada = QStringLiteral("bloqueada");
inline const QString EstadoDeBaja = QStringLiteral("dada de baja");
inline const QString EstadoVencida = QStringLiteral("contraseña por cambiar");
inline const QString CabeceraUsuarios = QStringLiteral("Usuario\tNombre\tRoles\tEstado");
inline const QString SinUsuarios = QStringLiteral("El registro no tiene usuarios.");
// The security events an administrator must look at (--usuarios, "Usuarios..."): %1 the
// account, %2 the date and time.
inline const QString TituloSucesos = QStringLiteral("Sucesos de seguridad pendientes:");
inline const QString SinSucesos = QStringLiteral("Ningún suceso de seguridad pendiente.");
inline const QString SucesoBloqueoAutomatico = QStringLiteral(
    "%1: bloqueada desde %2 por tres contraseñas incorrectas seguidas");
// %3: the administrator who locked it.
inline const QString SucesoBloqueo = QStringLiteral("%1: bloqueada desde %2 por «%3»");
inline const QString SucesoFallo = QStringLiteral("%1: una contraseña incorrecta, el %2");
// %2: how many in a row, %3 the last one's date and time.
inline const QString SucesoFallos = QStringLiteral("%1: %2 contraseñas incorrectas seguidas, la última el %3");
// %2: the administrator, %3 when.
inline const QString SucesoRestablecida = QStringLiteral(
    "%1: contraseña restablecida por «%2» el %3, todavía sin cambiar");

// The command line's answers.
inline const QString Creada = QStringLiteral("Usuario creado: %1 (%2; %3).");
inline const QString HechoBloqueo = QStringLiteral("Cuenta bloqueada: %1.");
inline const QString HechoDesbloqueo = QStringLiteral("Cuenta desbloqueada: %1.");
inline const QString HechoRestablecida = QStringLiteral(
    "Contraseña restablecida: %1 deberá cambiarla antes de su próxima firma.");
inline const QString HechoCambio = QStringLiteral("Contraseña cambiada: %1.");
inline const QString HechoBaja = QStringLiteral("Cuenta dada de baja: %1.");
inline const QString HechoVigencia = QStringLiteral("Las contraseñas vencen a los %1 días.");
inline const QString HechoSinVigencia = QStringLiteral("Las contraseñas no vencen.");
inline const QString FaltaContrasena = QStringLiteral(
    "Falta una contraseña en la entrada estándar (una por línea).");
inline const QString PideContrasena = QStringLiteral("Contraseña de «%1»: ");
inline const QString PideNueva = QStringLiteral("Contraseña nueva de «%1»: ");
inline const QString PideRepeticion = QStringLiteral("Repita la contraseña nueva: ");
inline const QString NoCoinciden = QStringLiteral("Las dos contraseñas nuevas no coinciden.");
inline const QString FaltaOpcion = QStringLiteral("Falta la opción --%1.");
// The first administrator's printed name when --registro-crear --administrador gives no --nombre.
inline const QString NombreAdministrador = QStringLiteral("Administración del registro");
// PostgreSQL: the first administrator is named by the record's owner.
inline const QString PrimeraEnServidor = QStringLiteral(
    "El registro no tiene administrador: lo nombra su dueño con --registro-crear --administrador USUARIO.");
// PostgreSQL: the server would take any password for that login, so it cannot check one.
inline const QString SinControlDeContrasena = QStringLiteral(
    "El servidor del registro no pide contraseña al usuario «%1»: la firma necesita que la compruebe "
    "(pg_hba.conf, método scram-sha-256).");
inline const QString SinLibpq = QStringLiteral("No se pudo cargar libpq, la biblioteca cliente de PostgreSQL.");
inline const QString SinVerificador = QStringLiteral("No se pudo preparar la contraseña para el servidor: %1");
} // namespace MensajesCuentas

// Signatures. %1 of the refusals of a file: the file as given.
namespace MensajesFirmas {
inline const QString NoRegistrado = QStringLiteral(
    "%1 no está registrado: solo se firma un estudio guardado con el programa, tal como quedó.");
inline const QString VersionAnterior = QStringLiteral(
    "%1 es una versión anterior del estudio: solo se firma su estado vigente.");
// %2: the file of the study it copies.
inline const QString Copia = QStringLiteral(
    "%1 es una copia del estudio %2: guárdela o incorpórela como estudio propio antes de firmarla.");
inline const QString ModificadoFuera = QStringLiteral(
    "%1 se modificó fuera del programa: registre sus cambios con su motivo (guardándolo con el programa) antes de "
    "firmarlo.");
inline const QString Interrumpido = QStringLiteral(
    "El último guardado de %1 no llegó al archivo: guárdelo de nuevo con el programa antes de firmarlo.");
// %1: the check's or the calculation's message.
inline const QString Incompleto = QStringLiteral("El estudio no se puede firmar: %1");
// %1: the signature missing.
inline const QString Orden = QStringLiteral(
    "Falta la firma «%1»: se firma primero «Realizado por», luego «Revisado por» y al final «Aprobado por».");
inline const QString Repetida = QStringLiteral("El estudio ya tiene la firma «%1».");
// %1 the account, %2 the signature it made, %3 the one asked for.
inline const QString MismaPersona = QStringLiteral(
    "«%1» ya firmó este estudio («%2»): la firma «%3» debe ser de otra persona.");
// %1 the last entry a review must reach, %2 the signature asked for.
inline const QString SinRevision = QStringLiteral(
    "El historial del estudio no está revisado hasta su última entrada (%1): «%2» se firma después de que alguien "
    "que no intervino en él lo revise (Registro › Revisar historial... o --revisar-historial).");
// %1 the account, %2 the role, %3 the signature.
inline const QString SinRol = QStringLiteral("La cuenta «%1» no tiene el rol %2: no puede firmar «%3».");
inline const QString SignificadoInvalido = QStringLiteral(
    "El significado «%1» no existe: use realizado, revisado o aprobado.");
inline const QString MotivoObligatorio = QStringLiteral(
    "Este estudio está firmado: para guardar un cambio escriba el motivo; sus firmas quedarán anuladas.");
// The study window's warning before a signed study is saved.
inline const QString SeAnularan = QStringLiteral("Al guardar, las firmas de este estudio quedarán anuladas");
// The window program: what is signed and what the dossier shows is the study as saved.
inline const QString FirmarSinGuardar = QStringLiteral(
    "Guarde el estudio antes de firmarlo: se firma el estudio tal como quedó guardado.");
inline const QString ExpedienteSinGuardar = QStringLiteral(
    "Guarde el estudio antes de pedir su expediente: el expediente es del estudio tal como quedó guardado.");
// The study window's title and the status line's panel of a signed study: %1 the
// meanings with the printed names, dates and times ("Realizado por Ana Pérez, 2026-12-15
// 10:31:02 -06:00; Revisado por Eva Ruiz, ...").
inline const QString TituloFirmado = QStringLiteral(" (firmado: %1)");
inline const QString PanelFirmado = QStringLiteral("Firmado: %1");
inline const QString SignificadoNombre = QStringLiteral("%1 %2, %3");
// The signing dialog's answer.
inline const QString Firmado = QStringLiteral("Firmado: %1");
// What the signing dialog shows is signed: %1 the file, the study's fields.
inline const QString Estudio = QStringLiteral("Estudio: %1");
inline const QString Metodo = QStringLiteral("Nombre del método: %1");
inline const QString Analista = QStringLiteral("Nombre del Analista: %1");
inline const QString Fecha = QStringLiteral("Fecha: %1");
// After a condition's verdict when the exact critical value gives the other: %1 that one.
inline const QString ConValorExacto = QStringLiteral(" (con el valor crítico exacto: %1)");
// No meaning is chosen for the signer.
inline const QString EligeSignificado = QStringLiteral("Elija qué significa su firma: realizado, revisado o aprobado.");
// The dossier's save dialog.
inline const QString TituloDialogoExpediente = QStringLiteral("Expediente del estudio");
inline const QString FiltroPdf = QStringLiteral("Documento PDF (*.pdf)");

// How a signature is read everywhere: the meaning, the printed name, the ID, the local
// date and time with the offset.
inline const QString RealizadoPor = QStringLiteral("Realizado por");
inline const QString RevisadoPor = QStringLiteral("Revisado por");
inline const QString AprobadoPor = QStringLiteral("Aprobado por");
inline const QString Linea = QStringLiteral("%1: %2 (%3), %4");
// After Linea, for the first signature after an administrator reset the account's password:
// %1 the administrator's ID.
inline const QString TrasRestablecer = QStringLiteral(", primera firma después de que «%1» restableciera su contraseña");
inline const QString Titulo = QStringLiteral("Firmas");
// A review of the history: %1 the printed name, %2 the ID, %3 the date and time, %4 the
// last entry it covers.
inline const QString LineaRevision = QStringLiteral("Historial revisado por: %1 (%2), %3, hasta la entrada %4");
inline const QString Codigo = QStringLiteral("Código de verificación: %1");

} // namespace MensajesFirmas

// The review of a study's history.
namespace MensajesRevision {
// %1 the account.
inline const QString SinRol = QStringLiteral(
    "La cuenta «%1» no tiene el rol revisor ni el aprobador: no puede revisar el historial.");
// %1 the account, %2 what it did, %3 the entry.
inline const QString Autor = QStringLiteral(
    "«%1» intervino en este historial («%2», entrada %3): la revisión debe ser de otra persona.");
// The command line's and the dialog's answer: %1 the file, %2 the review (LineaRevision).
inline const QString Revisado = QStringLiteral("%1: %2");
// The window program: what is reviewed is the study as saved.
inline const QString RevisarSinGuardar = QStringLiteral(
    "Guarde el estudio antes de revisar su historial: se revisa el historial del estudio tal como quedó guardado.");
} // namespace MensajesRevision

namespace MensajesFirmas {
// --verificar: %1 the file, %2 a signature as Linea writes it.
inline const QString ArchivoFirma = QStringLiteral("%1: %2");
inline const QString ArchivoSinFirmas = QStringLiteral("%1: sin firmas");
// A history row of a signature whose state a later save replaced.
inline const QString FirmaAnulada = QStringLiteral("firma anulada");
// A history row of a review: what it covers (%1 the last entry).
inline const QString HastaLaEntrada = QStringLiteral("hasta la entrada %1");
// The read-only modes, when the record in force cannot be read: %1 the record's message.
inline const QString SinRegistroParaFirmas = QStringLiteral("Aviso: %1 Las firmas no se muestran.");
} // namespace MensajesFirmas

// The laboratory's acceptance criteria, kept in the record per method name. %1: the method
// name as the record keeps it.
namespace MensajesCriterios {
inline const QString SinMetodo = QStringLiteral("Indique el nombre del método al que se aplica el criterio.");
inline const QString MetodoInvalido = QStringLiteral(
    "El nombre del método del criterio debe ser una sola línea de hasta 80 caracteres que un estudio pueda guardar.");
inline const QString SinMotivo = QStringLiteral("Escriba el motivo del criterio: queda en el registro con él.");
// %1: the account's ID.
inline const QString SinPermiso = QStringLiteral(
    "La cuenta «%1» no puede fijar criterios de aceptación: hace falta el rol administrador o aprobador.");
inline const QString SinCambio = QStringLiteral(
    "El criterio de «%1» ya es ese (versión %2): no se anota una versión nueva.");
inline const QString NoExiste = QStringLiteral("El registro no tiene criterio de aceptación para «%1».");
inline const QString SinCriterios = QStringLiteral("El registro no tiene criterios de aceptación.");
// The command line's answer: %1 the method, %2 the version, %3 the criterion in one line.
inline const QString Fijado = QStringLiteral("Criterio de aceptación de «%1», versión %2: %3.");
inline const QString Cabecera = QStringLiteral(
    "Método\tVersión\tMargen (%)\tConfianza\tRegla\tLados\tModelo\tFecha y hora\tUsuario\tMotivo");
// The read-only modes, when the record in force cannot be read: %1 the record's message.
inline const QString SinRegistro = QStringLiteral(
    "Aviso: %1 No se aplican los criterios de aceptación del registro.");
} // namespace MensajesCriterios

// The record's copies (--registro-copia) and an older copy's restoration accepted by the
// record's owner (--registro-restaurado).
namespace MensajesCopia {
// %1 entries, %2 the identity, %3 the last entry, %4 the first digits of its hash.
inline const QString Integra = QStringLiteral("Copia íntegra: %1 entradas, cadena del registro %2 hasta la entrada %3, huella %4.");
// A copy refused: %1 the record, %2 the copy's file, %3 why; nothing is left at the file.
inline const QString NoHecha = QStringLiteral("No se hizo la copia del registro %1 en «%2»: %3");
inline const QString DestinoExiste = QStringLiteral("ya hay un archivo con ese nombre");
inline const QString SinCarpeta = QStringLiteral("su carpeta no existe");
// %1 SQLite's reason.
inline const QString FalloEscritura = QStringLiteral("no se pudo escribir (%1)");
// %1 the alteration the copy's check found.
inline const QString CopiaAlterada = QStringLiteral("la copia no es íntegra: %1");
// %1 and %2 the copy's last entry and hash, %3 and %4 the record's when it was copied.
inline const QString CabezaDistinta = QStringLiteral(
    "la copia termina en la entrada %1, huella %2, y el registro terminaba en la entrada %3, huella %4");
// A PostgreSQL record: %1 the record. Then the command, then how to check it.
inline const QString SoloSqlite = QStringLiteral(
    "El registro %1 está en un servidor PostgreSQL: la copia la hace pg_dump (con la cuenta del dueño del "
    "registro, mientras los demás siguen guardando), con esta orden:");
inline const QString ComprobarPostgres = QStringLiteral(
    "Para comprobarla, restáurela con pg_restore en una base de datos aparte y verifíquela con "
    "«estabilidad --registro postgresql://SERVIDOR/BASE --verificar-registro» (página de ayuda «Copias del "
    "registro»).");

// --registro-restaurado. %1 the record.
inline const QString SinMotivo = QStringLiteral(
    "Para aceptar la restauración del registro indique el motivo con --motivo TEXTO.");
inline const QString SoloDueno = QStringLiteral(
    "Sólo el dueño del registro %1 acepta una restauración: la cuenta con la que se trabaja no lo es.");
// %2 the alteration found.
inline const QString Alterado = QStringLiteral("No se acepta la restauración del registro %1: %2");
// %1 the record, %2 the restoration's entry, %3 and %4 the entry and hash the restored copy ends in.
inline const QString Aceptada = QStringLiteral(
    "Restauración aceptada en el registro %1 como entrada %2, a continuación de la entrada %3, huella %4.");
// A head this workstation knew and the record no longer holds: %1 the entry, %2 its hash.
inline const QString Abandonada = QStringLiteral("Se abandona la entrada %1, huella %2, que conocía esta estación.");
} // namespace MensajesCopia
