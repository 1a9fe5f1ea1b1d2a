/*
 * Translates between the program's enumerated values, the keys stored in the record and the words
 * shown to the user. Each family has one table of rows, and three templates search it: by value
 * for the key, by key for the value, and by key for the word. Writing goes from value to key;
 * reading goes from key back to value or word. Keys are data in existing records, so a word may be
 * reworded freely while its key must stay as it is. Table cells and unknown export options have no
 * row and are handled by their own functions.
 */
#include "core/registro/ClavesRegistro.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// A row of a table: the value, the key the record stores (as first released: never to
// change), and the word it is shown by.
template <typename T>
struct TClave {
    T valor;
    QString clave;
    // A reference and not a copy, so the word must live as long as the static table that points to
    // it.
    const QString &palabra;
};

// Returns the position past the last row when the value has none, and the callers dereference the
// result directly. Each enumerated value therefore needs its row before its key or word is asked
// for.
template <typename T, std::size_t N>
const TClave<T> *filaDe(const TClave<T> (&tabla)[N], T valor)
{
    return std::find_if(std::begin(tabla), std::end(tabla), [&](const TClave<T> &f) { return f.valor == valor; });
}

// The comparison is exact, accents and capitals included. A key without a row gives nullopt, so
// the caller decides what an unknown key means.
template <typename T, std::size_t N>
std::optional<T> deClave(const TClave<T> (&tabla)[N], const QString &clave)
{
    for (const TClave<T> &f : tabla)
        if (f.clave == clave)
            return f.valor;
    return std::nullopt;
}

// An unknown key is shown as it was stored instead of failing or appearing blank, so an entry
// whose key is not in the table can still be displayed.
template <typename T, std::size_t N>
QString palabraDe(const TClave<T> (&tabla)[N], const QString &clave)
{
    for (const TClave<T> &f : tabla)
        if (f.clave == clave)
            return f.palabra;
    return clave;
}

namespace P = PalabrasRegistro;

// Returns a reference to the array itself, so its length stays part of the type and the templates
// can deduce N; returned by plain auto it would decay to a pointer. The other tables follow the
// same pattern.
const auto &acciones()
{
    // Built on the first call and kept until the program ends. Rows are found by content and not
    // by position, so their order has no effect; with a repeated key the first row would win.
    static const TClave<Accion> tabla[] = {
        {Accion::CreacionRegistro, QStringLiteral("creación del registro"), P::CreacionRegistro},
        {Accion::Incorporacion, QStringLiteral("incorporación"), P::Incorporacion},
        {Accion::Guardado, QStringLiteral("guardado"), P::Guardado},
        {Accion::ArchivoNoReemplazado, QStringLiteral("archivo no reemplazado"), P::ArchivoNoReemplazado},
        {Accion::Impresion, QStringLiteral("impresión"), P::Impresion},
        {Accion::VistaPreviaPdf, QStringLiteral("vista previa en PDF"), P::VistaPreviaPdf},
        {Accion::Exportacion, QStringLiteral("exportación"), P::Exportacion},
        {Accion::AltaUsuario, QStringLiteral("alta de usuario"), P::AltaUsuario},
        {Accion::ContrasenaRestablecida, QStringLiteral("contraseña restablecida"), P::ContrasenaRestablecida},
        {Accion::CambioContrasena, QStringLiteral("cambio de contraseña"), P::CambioContrasena},
        {Accion::ContrasenaIncorrecta, QStringLiteral("contraseña incorrecta"), P::ContrasenaIncorrecta},
        {Accion::ContrasenaCorrecta, QStringLiteral("contraseña correcta"), P::ContrasenaCorrecta},
        {Accion::BloqueoUsuario, QStringLiteral("bloqueo de usuario"), P::BloqueoUsuario},
        {Accion::DesbloqueoUsuario, QStringLiteral("desbloqueo de usuario"), P::DesbloqueoUsuario},
        {Accion::BajaUsuario, QStringLiteral("baja de usuario"), P::BajaUsuario},
        {Accion::VigenciaContrasenas, QStringLiteral("vigencia de contraseñas"), P::VigenciaContrasenas},
        {Accion::Firma, QStringLiteral("firma"), P::Firma},
        {Accion::ValidacionInstalacion, QStringLiteral("validación de la instalación"), P::ValidacionInstalacion},
        {Accion::ActualizacionRegistro, QStringLiteral("actualización del registro"), P::ActualizacionRegistro},
        {Accion::CambioDireccion, QStringLiteral("cambio de dirección del registro"), P::CambioDireccion},
        {Accion::CambioExterno, QStringLiteral("modificación fuera del programa"), P::CambioExterno},
        {Accion::IntentoCuentaDesconocida, QStringLiteral("intento con cuenta desconocida"), P::IntentoCuentaDesconocida},
        {Accion::IntentoCuentaBloqueada, QStringLiteral("intento con cuenta bloqueada"), P::IntentoCuentaBloqueada},
        {Accion::DesbloqueoPorDueno, QStringLiteral("desbloqueo por el dueño del registro"), P::DesbloqueoPorDueno},
        {Accion::VistaPrevia, QStringLiteral("vista previa"), P::VistaPrevia},
        {Accion::ImpresionPdf, QStringLiteral("impresión en PDF"), P::ImpresionPdf},
        {Accion::RevisionHistorial, QStringLiteral("revisión del historial"), P::RevisionHistorial},
        {Accion::CriterioAceptacion, QStringLiteral("criterio de aceptación"), P::CriterioAceptacion},
        {Accion::RestauracionRegistro, QStringLiteral("restauración del registro"), P::RestauracionRegistro},
    };
    return tabla;
}

const auto &lugares()
{
    // Only the fixed fields of a study have rows here. A cell's key carries its column and row, so
    // ClaveCelda builds it and PalabraLugar recognises it by pattern.
    static const TClave<Lugar> tabla[] = {
        {Lugar::Metodo, QStringLiteral("Nombre del método"), P::Metodo},
        {Lugar::Analista, QStringLiteral("Nombre del analista"), P::Analista},
        {Lugar::Fecha, QStringLiteral("Fecha"), P::Fecha},
        {Lugar::Condiciones, QStringLiteral("Número de condiciones"), P::Condiciones},
        {Lugar::Replicaciones, QStringLiteral("Número de replicaciones"), P::Replicaciones},
    };
    return tabla;
}

const auto &emitidos()
{
    static const TClave<Emitido> tabla[] = {
        {Emitido::PaginaInfoGeneral, QStringLiteral("página de información general"), P::PaginaInfoGeneral},
        {Emitido::PaginaResultados, QStringLiteral("página de resultados"), P::PaginaResultados},
        {Emitido::PaginaGrafica, QStringLiteral("página de la gráfica de intervalos"), P::PaginaGrafica},
        {Emitido::PaginasTodas, QStringLiteral("páginas de información general, resultados y gráfica"), P::PaginasTodas},
        {Emitido::HistorialEstudio, QStringLiteral("historial del estudio"), P::HistorialEstudio},
        {Emitido::HistorialRegistro, QStringLiteral("historial del registro"), P::HistorialRegistro},
        {Emitido::ExcepcionesRegistro, QStringLiteral("excepciones del registro"), P::ExcepcionesRegistro},
        {Emitido::Expediente, QStringLiteral("expediente del estudio"), P::Expediente},
        {Emitido::GraficaSvg, QStringLiteral("gráfica de intervalos en SVG"), P::GraficaSvg},
        {Emitido::PaginaEquivalencia, QStringLiteral("página de equivalencia"), P::PaginaEquivalencia},
        {Emitido::PaginasTodasConEquivalencia, QStringLiteral("páginas de información general, resultados, gráfica y equivalencia"),
         P::PaginasTodasConEquivalencia},
    };
    return tabla;
}
// An export's key by the format's option: the kind of file its dialog named when first recorded.
const auto &exportaciones()
{
    // Here the value is the option's text, not an enumerated one: "json" is stored as "Resultados
    // para el sistema del laboratorio" and shown as Textos::FormatoJson.
    static const TClave<QString> tabla[] = {
        {QStringLiteral("json"), QStringLiteral("Resultados para el sistema del laboratorio"), Textos::FormatoJson},
        {QStringLiteral("csv"), QStringLiteral("Resultados para hoja de cálculo"), Textos::FormatoCsv},
    };
    return tabla;
}

const auto &significados()
{
    static const TClave<Significado> tabla[] = {
        {Significado::Realizado, QStringLiteral("realizado"), P::Realizado},
        {Significado::Revisado, QStringLiteral("revisado"), P::Revisado},
        {Significado::Aprobado, QStringLiteral("aprobado"), P::Aprobado},
    };
    return tabla;
}

const auto &roles()
{
    // The only table also searched by its shown word, in RolDePalabra, so the four words must
    // differ from one another or the first role would answer for both.
    static const TClave<Rol> tabla[] = {
        {Rol::Analista, QStringLiteral("analista"), MensajesCuentas::RolAnalista},
        {Rol::Revisor, QStringLiteral("revisor"), MensajesCuentas::RolRevisor},
        {Rol::Aprobador, QStringLiteral("aprobador"), MensajesCuentas::RolAprobador},
        {Rol::Administrador, QStringLiteral("administrador"), MensajesCuentas::RolAdministrador},
    };
    return tabla;
}
} // namespace

// The reference points into the static table and stays valid for the rest of the program; the
// other key functions return a copy.
const QString &ClaveAccion(Accion accion) { return filaDe(acciones(), accion)->clave; }
std::optional<Accion> AccionDeClave(const QString &clave) { return deClave(acciones(), clave); }
QString PalabraAccion(const QString &clave) { return palabraDe(acciones(), clave); }

QString ClaveLugar(Lugar lugar) { return filaDe(lugares(), lugar)->clave; }
QString ClaveCelda(int columna, int fila)
{
    // Column 3 and row 12 give "Celda columna 3, fila 12". PalabraLugar's pattern must match this
    // text exactly, so neither can change without the other.
    return QStringLiteral("Celda columna %1, fila %2").arg(columna).arg(fila);
}

QString PalabraLugar(const QString &clave)
{
    static const QRegularExpression celda(QStringLiteral("^Celda columna (\\d+), fila (\\d+)$"));
    // Cells are tried first: "Celda columna 3, fila 12" yields "3" and "12", which fill the shown
    // wording. The pattern is anchored at both ends, so a key with anything before or after falls
    // through to the table and, having no row, is shown as stored.
    if (const QRegularExpressionMatch m = celda.match(clave); m.hasMatch())
        return PalabrasRegistro::Celda.arg(m.captured(1), m.captured(2));
    return palabraDe(lugares(), clave);
}

QString ClaveEmitido(Emitido emitido) { return filaDe(emitidos(), emitido)->clave; }

QString ClaveExportacion(const QString &opcion)
{
    for (const TClave<QString> &f : exportaciones())
        if (f.valor == opcion)
            return f.clave;
    // An option without a row serves as its own key, and PalabraEmitido later shows that same
    // text.
    return opcion;
}

QString PalabraEmitido(const QString &clave)
{
    // The key may belong to either table. It is looked up with deClave first because palabraDe
    // answers an unknown key with the key itself, so its result could not tell a miss from a hit.
    if (deClave(emitidos(), clave))
        return palabraDe(emitidos(), clave);
    return palabraDe(exportaciones(), clave);
}

QString ClaveSignificado(Significado significado) { return filaDe(significados(), significado)->clave; }
std::optional<Significado> SignificadoDeClave(const QString &clave) { return deClave(significados(), clave); }

QString ClaveRol(Rol rol) { return filaDe(roles(), rol)->clave; }
std::optional<Rol> RolDeClave(const QString &clave) { return deClave(roles(), clave); }
QString PalabraRol(Rol rol) { return filaDe(roles(), rol)->palabra; }

// The inverse of PalabraRol, for text taken from what the user sees. It needs the exact current
// word: a stored key goes through RolDeClave instead, and the two stop being interchangeable as
// soon as a word is changed.
std::optional<Rol> RolDePalabra(const QString &palabra)
{
    for (const TClave<Rol> &f : roles())
        if (f.palabra == palabra)
            return f.valor;
    return std::nullopt;
}

// Keeps the order and any repetition of the list; an empty list gives an empty string, without
// separators.
QString PalabrasRoles(const QList<Rol> &lista, const QString &separador)
{
    QStringList palabras;
    for (Rol r : lista)
        palabras << PalabraRol(r);
    return palabras.join(separador);
}

QString ClaveCausaBloqueo() { return QStringLiteral("tres contraseñas incorrectas seguidas"); }

QString ClaveResultadoValidacion(bool conforme)
{
    // The key is chosen directly and has no table row, so no function here turns it back into a
    // bool or into another word.
    return conforme ? QStringLiteral("CONFORME") : QStringLiteral("NO CONFORME");
}
