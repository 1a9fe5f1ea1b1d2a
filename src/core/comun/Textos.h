// The system's limits and the texts it shows to the user outside its windows' own
// captions and labels: every message of a check, every question, the titles that
// message boxes and file dialogs carry, and the product's name. One source for each.
//
// The texts are exact and deliberate, spelling included: users, printed records and
// tests rely on them character for character. Odd forms are kept on purpose and
// marked where they stand ("renfo", "Análitica", "algun", trailing blanks, a missing
// full stop). Never correct one; a new text is added beside them.
#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

namespace Limites {
// Storage conditions (time zero not counted) and replicates of a study that can be
// computed or saved.
inline constexpr int MinCondiciones = 2;
inline constexpr int MaxCondiciones = 10;
inline constexpr int MinReplicaciones = 2;
inline constexpr int MaxReplicaciones = 10;
// Leaving the replicates field asks for at least 3; the completeness check admits 2.
inline constexpr int MinReplicacionesCaptura = 3;

// What the file reader holds: counts outside these are refused before the grid is read.
inline constexpr int MinCondicionesArchivo = 1;
inline constexpr int MaxCondicionesArchivo = 10;
inline constexpr int MinReplicacionesArchivo = 1;
inline constexpr int MaxReplicacionesArchivo = 20;
// The largest file a study may take. The counts admit at most 256 lines (N = 10,
// R = 20) and a real study of that size takes about 3 KB; 1 MiB leaves each line
// 4 KiB on average for long texts. The reader refuses a larger file unread and the
// save refuses a larger study, so every saved study opens again.
inline constexpr qsizetype BytesArchivo = qsizetype(1) << 20;

// Whether a message names a range of these limits in its own words, antes + minimo +
// entre + maximo + despues ("de 2 a 10 condiciones", "2-10"): the messages that name a
// limit are checked against it when the program is compiled.
constexpr bool NombraRango(std::u16string_view texto, std::u16string_view antes, int minimo,
                           std::u16string_view entre, int maximo, std::u16string_view despues = {})
{
    char16_t buscado[128]{};
    std::size_t n = 0;
    const auto agrega = [&](std::u16string_view parte) {
        for (char16_t c : parte)
            buscado[n++] = c;
    };
    const auto numero = [&](int valor) {
        char16_t cifras[12]{};
        std::size_t k = 0;
        do
            cifras[k++] = char16_t(u'0' + valor % 10);
        while ((valor /= 10) > 0);
        while (k > 0)
            buscado[n++] = cifras[--k];
    };
    agrega(antes);
    numero(minimo);
    agrega(entre);
    numero(maximo);
    agrega(despues);
    return texto.find(std::u16string_view(buscado, n)) != std::u16string_view::npos;
}

// Characters the study window's fields take from the keyboard (a file may hold more).
inline constexpr int LongitudMetodo = 60;
inline constexpr int LongitudAnalista = 60;
inline constexpr int LongitudFecha = 20;
inline constexpr int LongitudCuenta = 2; // the counts' texts
// The names of conditions and replicates typed into the grid's headings, as the method's.
inline constexpr int LongitudNombre = LongitudMetodo;
} // namespace Limites

namespace Textos {
// The program's version comes from the build (project()).
inline const QString Version = QStringLiteral(ESTABILIDAD_VERSION);
// The product line of the splash, the about box and the printed pages' footer.
inline const QString NombreProducto = QStringLiteral("KORVEN v. w ") + Version;
// The main window's caption.
inline const QString TituloPrincipal = QStringLiteral("Estabilidad Analítica para Muestras Dependientes");
// The caption of every message box: "Análitica", unlike the main window's caption.
inline const QString TituloAplicacion = QStringLiteral("Estabilidad Análitica para Muestras Dependientes");
// The title of a study never saved nor opened.
inline const QString TituloNuevo = QStringLiteral("Nuevo");
// The file dialogs' one filter ("3.0", unlike the product's version) and the save dialog's title.
inline const QString FiltroW07 = QStringLiteral("Korven v.w. 3.0 (*.w07)");
inline const QString TituloGuardarComo = QStringLiteral("Guardar como");
// The export's save dialog; its filters come from the export table (Exportacion.h).
inline const QString TituloExportar = QStringLiteral("Exportar resultados");
// The kinds of file of the export table (its dialog's filters, the history's issues).
inline const QString FormatoJson = QStringLiteral("Resultados para el sistema del laboratorio");
inline const QString FormatoCsv = QStringLiteral("Resultados para hoja de cálculo");
} // namespace Textos

// Hints ("short|long") of the editing commands, shared by the menu "&Edición" and the
// study grid's pop-up menu.
namespace Pistas {
inline const QString Edicion = QStringLiteral("Deshace, rehace, corta, copia, pega y borra datos del estudio");
inline const QString Deshacer = QStringLiteral("Edición|Deshace el último cambio del estudio");
inline const QString Rehacer = QStringLiteral("Edición|Vuelve a hacer el cambio deshecho");
inline const QString Cortar = QStringLiteral("Edición|Copia lo seleccionado al portapapeles y lo borra");
inline const QString Copiar = QStringLiteral("Edición|Copia lo seleccionado al portapapeles");
inline const QString Pegar = QStringLiteral("Edición|Pega el contenido del portapapeles desde la celda actual");
inline const QString Borrar = QStringLiteral("Edición|Vacía las celdas seleccionadas");
} // namespace Pistas

namespace Mensajes {
// The messages that name limits, as the compiler checks them against Limites.
namespace ConLimites {
using Limites::NombraRango;
inline constexpr std::u16string_view CondicionesFueraDeRenfo = u"Datos fuera de renfo, 2-10 condiciones almacenaje-tiempo.";
static_assert(NombraRango(CondicionesFueraDeRenfo, u"", Limites::MinCondiciones, u"-", Limites::MaxCondiciones,
                          u" condiciones"));
inline constexpr std::u16string_view ReplicacionesFueraDeRenfo = u"Datos fuera de renfo, 3-10 valoraciones (Replicaciones).";
static_assert(NombraRango(ReplicacionesFueraDeRenfo, u"", Limites::MinReplicacionesCaptura, u"-",
                          Limites::MaxReplicaciones, u" valoraciones"));
inline constexpr std::u16string_view CondicionesFueraDeRango =
    u"Datos fuera de rango, de 2 a 10 condiciones de almacenaje-tiempo.";
static_assert(NombraRango(CondicionesFueraDeRango, u"de ", Limites::MinCondiciones, u" a ", Limites::MaxCondiciones,
                          u" condiciones"));
inline constexpr std::u16string_view ReplicacionesFueraDeRango =
    u"Datos fuera de rango, de 2 a 10 valoraciones replicaciones.";
static_assert(NombraRango(ReplicacionesFueraDeRango, u"de ", Limites::MinReplicaciones, u" a ",
                          Limites::MaxReplicaciones, u" valoraciones"));
inline constexpr std::u16string_view CalculoFueraDeRango =
    u"No se puede calcular: se requieren de 2 a 10 condiciones de almacenaje-tiempo y de 2 a 10 valoraciones "
    u"replicaciones.";
static_assert(NombraRango(CalculoFueraDeRango, u"de ", Limites::MinCondiciones, u" a ", Limites::MaxCondiciones,
                          u" condiciones")
              && NombraRango(CalculoFueraDeRango, u"de ", Limites::MinReplicaciones, u" a ", Limites::MaxReplicaciones,
                             u" valoraciones"));
} // namespace ConLimites

// Leaving the counts' fields ("renfo" and the missing full stops are the system's own).
inline const QString FaltaCondicionesCampo = QStringLiteral("Falta capturar el número de condiciones de almacenaje-tiempo");
inline const QString FaltaReplicacionesCampo = QStringLiteral("Falta capturar el número de valoraciones replicaciones");
inline const QString CuentaNoNumerica = QStringLiteral("El valor de captura no es un valor numérico.");
inline const QString CondicionesFueraDeRenfo = QStringView(ConLimites::CondicionesFueraDeRenfo).toString();
inline const QString ReplicacionesFueraDeRenfo = QStringView(ConLimites::ReplicacionesFueraDeRenfo).toString();

// Entering the grid, and the completeness check's steps 5 and 6.
inline const QString ColumnasNoCoinciden = QStringLiteral(
    "El número de columnas para las condiciones de almacenaje, no coincide con el número de condiciones de almacenaje-tiempo.");
inline const QString FilasNoCoinciden = QStringLiteral(
    "El número de celdas para las replicaciones, no coincide con el número de replicas.");

// Leaving the grid ("algun" without accent).
inline const QString DatoNoNumerico = QStringLiteral("Algun dato capturado no es un valor numérico.");

// The completeness check.
inline const QString FaltaCondiciones = QStringLiteral("Falta capturar el número de condiciones de almacenaje-tiempo.");
inline const QString CondicionesFueraDeRango = QStringView(ConLimites::CondicionesFueraDeRango).toString();
inline const QString FaltaReplicaciones = QStringLiteral("Falta capturar el número de valoraciones replicaciones.");
inline const QString ReplicacionesFueraDeRango = QStringView(ConLimites::ReplicacionesFueraDeRango).toString();
// "Falta capturar la <r> ª muestra de la condición <heading>.", the heading already cut
// and escaped (CitaEnMensaje): a message stays one line of sensible length.
inline QString FaltaMuestra(int fila, const QString &condicion)
{
    return QStringLiteral("Falta capturar la ") + QString::number(fila) + QStringLiteral(" ª muestra de la condición ")
        + condicion + QLatin1Char('.');
}

// Saving a study whose only fault is an empty data cell: %1 is the check's message.
inline const QString PreguntaBorrador = QStringLiteral("El estudio está incompleto (%1). ¿Guardarlo como borrador?");
inline const QString TituloPreguntaBorrador = QStringLiteral("Guardar borrador?");
// Its two buttons say what each does.
inline const QString BotonGuardarBorrador = QStringLiteral("&Guardar como borrador");
inline const QString BotonNoGuardarBorrador = QStringLiteral("&No guardar nada; el estudio queda como está");
// A study saved or opened as a draft: the window's title and the status line.
inline const QString Borrador = QStringLiteral("Borrador");

// Names typed into the grid's headings.
inline const QString CondicionSinNombre = QStringLiteral("Falta el nombre de la condición de almacenaje-tiempo.");
inline const QString MuestraSinNombre = QStringLiteral("Falta el nombre de la muestra.");
inline const QString CondicionRepetida = QStringLiteral("Ya hay una condición de almacenaje-tiempo con el nombre «%1».");
inline const QString MuestraRepetida = QStringLiteral("Ya hay una muestra con el nombre «%1».");

// "Aceptar replicaciones" on a smaller grid that would drop typed cells.
inline QString PreguntaQuitarCeldas(int celdas)
{
    return (celdas == 1 ? QStringLiteral("La rejilla nueva deja fuera 1 celda con datos capturados. ¿Quitarla?")
                        : QStringLiteral("La rejilla nueva deja fuera %1 celdas con datos capturados. ¿Quitarlas?")
                              .arg(celdas));
}
inline const QString TituloPreguntaQuitarCeldas = QStringLiteral("Aceptar replicaciones");

// The study window's close question: two lines, a single line feed between them.
inline const QString PreguntaGuardar = QStringLiteral("Se realizaron cambios!\nQuiere guardar su información?");
inline const QString TituloPreguntaGuardar = QStringLiteral("Guardar archivo?");

// The calculation, reached with counts it cannot hold (only on paths without the check).
inline const QString CalculoFueraDeRango = QStringView(ConLimites::CalculoFueraDeRango).toString();

// A block pasted into the study grid that does not fit from the chosen cell.
inline QString BloqueNoCabe(int filas, int columnas, int filasLibres, int columnasLibres)
{
    const auto cuenta = [](int n, const char *una, const char *varias) {
        return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? una : varias);
    };
    return QStringLiteral("No se puede pegar: el bloque tiene %1 por %2 y desde la celda elegida sólo caben %3 por %4. "
                          "No se pegó nada.")
        .arg(cuenta(filas, "fila", "filas"), cuenta(columnas, "columna", "columnas"),
             cuenta(filasLibres, "fila", "filas"), cuenta(columnasLibres, "columna", "columnas"));
}

// A pasted value that the study file could not hold.
inline const QString BloqueNoAdmitido = QStringLiteral(
    "No se puede pegar: el bloque contiene caracteres que el archivo de estudio no admite. No se pegó nada.");

// The study file. "%1", "%2"... are filled where the message is raised.
inline const QString CondicionesDelArchivo = QStringLiteral(
    "El número de condiciones de almacenaje-tiempo (%1) está fuera de rango, de %2 a %3.");
inline const QString ReplicacionesDelArchivo = QStringLiteral(
    "El número de valoraciones replicaciones (%1) está fuera de rango, de %2 a %3.");
inline const QString RejillaNoCoincide = QStringLiteral(
    "No se puede guardar el estudio: la rejilla no coincide con el número de condiciones de almacenaje-tiempo y de "
    "valoraciones replicaciones.");
// %1: where the value stands, one of the Lugar… texts below.
inline const QString CaracterNoAdmitido = QStringLiteral(
    "No se puede guardar el estudio: %1 contiene un carácter que el archivo no admite.");
inline const QString LugarMetodo = QStringLiteral("el nombre del método");
inline const QString LugarAnalista = QStringLiteral("el nombre del analista");
inline const QString LugarFecha = QStringLiteral("la fecha");
inline const QString LugarCondiciones = QStringLiteral("el número de condiciones de almacenaje-tiempo");
inline const QString LugarReplicaciones = QStringLiteral("el número de valoraciones replicaciones");
inline const QString LugarCelda = QStringLiteral("la celda de la columna %1, fila %2 de la rejilla");
// %1: "abrir" or "guardar"; %2: what is opened or saved, ObjetoEstudio or ObjetoArchivo
// (an export, a page as PDF or SVG); %3: one of the kinds below.
inline const QString NoEsArchivo = QStringLiteral("No se puede %1 %2: el nombre elegido es %3, no un archivo.");
inline const QString AccionAbrir = QStringLiteral("abrir");
inline const QString AccionGuardar = QStringLiteral("guardar");
inline const QString ObjetoEstudio = QStringLiteral("el estudio");
inline const QString ObjetoArchivo = QStringLiteral("el archivo");
inline const QString ClaseCarpeta = QStringLiteral("una carpeta");
inline const QString ClaseTuberia = QStringLiteral("una tubería con nombre");
inline const QString ClaseDispositivo = QStringLiteral("un dispositivo");
inline const QString ClaseSocket = QStringLiteral("un socket");
inline const QString ClaseOtra = QStringLiteral("otro tipo de objeto del sistema");
inline const QString CicloDeEnlaces = QStringLiteral(
    "No se puede %1 %2: los enlaces simbólicos de la ruta forman un ciclo.");
inline const QString EnlaceRoto = QStringLiteral(
    "No se puede guardar %1: el enlace simbólico no lleva a ningún archivo.");
// A save whose new file is in place, but whose folder the disk did not sync: %1 as in
// NoEsArchivo, %2 the system's message.
inline const QString GuardadoSinConfirmar = QStringLiteral(
    "Se guardó %1, pero el disco no confirmó que quedara escrito (%2).");
// Reading a study: a file whose line ends are not all of one kind (CR LF, CR or LF),
// %1 the first line whose end differs; a file whose last value read has no line end
// (%1 the file, quoted by CitaEnMensaje), read anyway.
inline const QString FinesDeLineaMezclados = QStringLiteral(
    "No se puede abrir el estudio: el archivo mezcla distintos fines de línea (la línea %1 termina distinto que la "
    "primera).");
// A save refused because the study's file changed on disk since the window opened or
// saved it. %1: the file, quoted.
inline const QString ArchivoCambiadoEnDisco = QStringLiteral(
    "El estudio no se guardó: el archivo %1 cambió en el disco desde que se abrió o se guardó en esta ventana "
    "(lo modificó otra ventana, otra estación o un editor). No se sobrescribió nada.");
inline const QString ArchivoDesaparecido = QStringLiteral(
    "El estudio no se guardó: el archivo %1 ya no está en el disco desde que se abrió o se guardó en esta ventana "
    "(otro programa lo movió o lo borró).");
// A file opened whose last save never reached it. %1 the file, %2 that save's entry, %3
// who, %4 where, %5 when.
inline const QString GuardadoNoLlego = QStringLiteral(
    "El último guardado de %1 (entrada %2, de %3 en %4, %5) no llegó al archivo: el programa se detuvo antes de "
    "reemplazarlo. El archivo tiene el estado anterior y así queda registrado; los cambios de aquel guardado siguen "
    "en el historial del estudio.");
inline const QString ArchivoSinFinDeLinea = QStringLiteral(
    "Aviso: el archivo «%1» termina sin fin de línea; puede estar cortado.");
// %1: the size in digits, or "más de N" (TamanoDesconocido) when only a bound is known.
inline const QString ArchivoDemasiadoGrande = QStringLiteral(
    "No se puede abrir el estudio: el archivo ocupa %1 bytes y un estudio no puede pasar de %2 bytes.");
inline const QString TamanoDesconocido = QStringLiteral("más de %1");
inline const QString EstudioDemasiadoGrande = QStringLiteral(
    "No se puede guardar el estudio: ocuparía %1 bytes y un estudio no puede pasar de %2 bytes.");

// The system's English messages for file errors (the error box adds the full stop).
inline const QString ArchivoNoEncontrado = QStringLiteral("File not found");
inline const QString NombreInvalido = QStringLiteral("Invalid filename");
inline const QString AccesoDenegado = QStringLiteral("File access denied");
inline const QString DiscoLleno = QStringLiteral("Disk full");
inline const QString ErrorDeEntradaSalida = QStringLiteral("I/O error %1");

// The command line without a study file.
inline const QString IndiqueArchivo = QStringLiteral("Indique un archivo de estudio (.w07).");

// The system's English messages for conversions and arithmetic (%1: the text, quoted by
// CitaEnMensaje).
inline const QString EnteroInvalido = QStringLiteral("'%1' is not a valid integer value");
inline const QString FlotanteInvalido = QStringLiteral("'%1' is not a valid floating point value");
inline const QString DivisionPorCero = QStringLiteral("Floating point division by zero");
inline const QString OperacionInvalida = QStringLiteral("Invalid floating point operation");
inline const QString Desbordamiento = QStringLiteral("Floating point overflow");

// Dunnett's distribution asked for what it does not have: a fault of the caller.
inline const QString DunnettArgumentos =
    QStringLiteral("Valor crítico de Dunnett imposible: %1 comparaciones, %2 grados de libertad.");
inline const QString DunnettProbabilidad = QStringLiteral("Valor crítico de Dunnett imposible: probabilidad %1.");
inline const QString DunnettValor = QStringLiteral("Probabilidad de Dunnett imposible: valor %1.");
inline const QString DunnettSinSolucion =
    QStringLiteral("No se pudo calcular el valor crítico de Dunnett: %1 comparaciones, %2 grados de libertad.");
} // namespace Mensajes

// The status line's notices while a study is typed: a key that the field or cell does not
// take says so, rather than vanishing. Short enough for the status line's 400 pixels.
namespace Avisos {
// A character that code page 1252 cannot hold, named with its code point.
inline QString CaracterNoAdmitido(const QString &caracter, char32_t codigo)
{
    return QStringLiteral("No se escribió «%1» (U+%2): el archivo no lo admite.")
        .arg(caracter, QString::number(quint32(codigo), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}
// A field (or a name in the grid) full to its limit.
inline QString CampoLleno(int limite)
{
    return QStringLiteral("El campo admite %1 caracteres: no se escribió más.").arg(limite);
}
inline const QString InicialFijo = QStringLiteral("«Inicial» no se puede renombrar: no se escribió nada.");
inline const QString EsquinaSinTexto = QStringLiteral("La esquina no admite texto: no se escribió nada.");
// Keys typed while the cursor is on the study window's tabs, after Tab left the grid.
inline const QString TeclaEnPestanas = QStringLiteral("Aquí no se escribe: Mayús+Tab vuelve a la rejilla.");
} // namespace Avisos

// Suspect values (ValoresSospechosos.h): a line above the views of the results, a cell's
// tooltip, and the reason an export gives.
namespace Sospechas {
inline const QString UnValor = QStringLiteral("Valor sospechoso, revíselo antes de usar estos resultados: %1.");
inline const QString VariosValores = QStringLiteral("Valores sospechosos, revíselos antes de usar estos resultados: %1.");
// One cell of the line: its name (TRejilla::nombreDeCelda) and its value as typed.
inline const QString CeldaYValor = QStringLiteral("%1 (%2)");
inline const QString Tooltip = QStringLiteral("Valor sospechoso: %1.");
// %1 percentage, %2 and %3 the band.
inline const QString FueraDeBanda = QStringLiteral("es el %1 % de su valor inicial, fuera de la banda de %2 a %3 %");
// %1 the replicate's label.
inline const QString InicialFueraDeBanda =
    QStringLiteral("todas las condiciones de %1 están fuera de la banda de %2 a %3 % de este valor inicial");
// %1 the externally studentized residual, %2 its bound.
inline const QString Atipico =
    QStringLiteral("se aparta de lo que predicen su condición y su muestra (residuo estudentizado %1; límite %2, "
                   "Bonferroni al 1 %)");
inline const QString AtipicoExacto =
    QStringLiteral("se aparta de lo que predicen su condición y su muestra: sin él los demás valores se ajustan "
                   "exactamente (límite %1, Bonferroni al 1 %)");
// %1 the other cell of the pair.
inline const QString Pareja = QStringLiteral("la prueba no distingue entre este valor y %1");
inline const QString Separador = QStringLiteral("; ");
// The reason of an export: fixed words, no numbers.
inline const QString MotivoAtipico = QStringLiteral("atípico");
inline const QString MotivoFueraDeBanda = QStringLiteral("fuera de banda");
inline const QString MotivoAtipicoYFueraDeBanda = QStringLiteral("atípico y fuera de banda");
inline const QString MotivoInicial = QStringLiteral("fuera de banda en todas sus condiciones");
} // namespace Sospechas

// A view of results (results, report, plot, detail) whose study is no longer as it was
// computed from: a line above its content and a word after its title, while that lasts.
namespace Desactualizado {
inline const QString Linea = QStringLiteral("Estos resultados son del estudio tal como estaba al calcularlos; el estudio "
                                            "cambió después. Vuelva a calcular.");
inline const QString EstudioCerrado = QStringLiteral("Estos resultados son de un estudio que ya no está abierto: ábralo y "
                                                     "vuelva a calcular.");
inline const QString SufijoTitulo = QStringLiteral(" (desactualizado)");
} // namespace Desactualizado
