/*
 * Turns the command line's choices into an acceptance criterion, sets or lists the criteria kept
 * in the record, and finds the one a study is judged by. ejecuta settles what concerns the
 * arguments first, with status 2, and opens the record only after that, so a mistyped option never
 * reaches it. para prefers the criterion given on the command line; failing that, it fills a table
 * from the record at the first study and answers the later ones from memory.
 */
#include "app/LineaCriterios.h"
#include "app/LineaFirmas.h"
#include "app/LectorContrasenas.h"
#include "app/LineaRegistro.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/RutasArchivo.h"
#include "core/rtl/Cp1252.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
// A number as a script writes it, with a point or a comma.
std::optional<double> numero(const QString &texto)
{
    // A comma counts as a point, so "2,5" gives 2.5, while "1.234,5" becomes "1.234.5" and is
    // refused, as is an empty text. The range is not checked here.
    bool bien = false;
    const double v = QString(texto).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&bien);
    return bien ? std::optional<double>(v) : std::nullopt;
}

// A method name or a reason as given: the argument's bytes as UTF-8, or else as the study
// file's code page (a name taken straight from a .w07 file).
QString textoDe(const QString &argumento)
{
    const QByteArray bytes = RutaEnBytes(argumento);
    // Stateless makes a sequence cut short at the end an error instead of a wait for more bytes.
    // The result must be stored in a QString before hasError is asked, since the decoding happens
    // in that conversion. The bytes 41 F1 6F, for example, are not UTF-8, because F1 needs
    // continuation bytes after it, so they are read as code page 1252 and give "Año".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? DesdeCp1252(bytes) : texto;
}

} // namespace

void OpcionesCriterios::agrega(QCommandLineParser &lector) const
{
    lector.addOptions({alta_, criterios_, historial_, margen_, confianza_, regla_, lados_, modelo_});
}

// ejecuta relies on this being true: its last branch takes --criterio-alta for granted.
bool OpcionesCriterios::pedido(const QCommandLineParser &lector) const
{
    return lector.isSet(alta_) || lector.isSet(criterios_) || lector.isSet(historial_);
}

bool OpcionesCriterios::varios(const QCommandLineParser &lector) const
{
    return int(lector.isSet(alta_)) + int(lector.isSet(criterios_)) + int(lector.isSet(historial_)) > 1;
}

bool OpcionesCriterios::conCriterio(const QCommandLineParser &lector) const
{
    for (const QCommandLineOption *o : {&margen_, &confianza_, &regla_, &lados_, &modelo_})
        if (lector.isSet(*o))
            return true;
    return false;
}

std::optional<TCriterioEquivalencia> OpcionesCriterios::criterio(const QCommandLineParser &lector) const
{
    using namespace MensajesEquivalencia;
    // The margin has no default, so it decides whether there is a criterion at all. Other choices
    // without it are an error and not a silent nullopt.
    if (!lector.isSet(margen_)) {
        if (conCriterio(lector))
            throw ErrorAplicacion(FaltaMargen);
        return std::nullopt;
    }
    TCriterioEquivalencia c;
    const std::optional<double> margen = numero(lector.value(margen_));
    if (!margen)
        throw ErrorAplicacion(MargenNoNumero.arg(CitaEnMensaje(lector.value(margen_))));
    c.margen = *margen;
    if (lector.isSet(confianza_)) {
        const std::optional<double> confianza = numero(lector.value(confianza_));
        if (!confianza)
            throw ErrorAplicacion(ConfianzaNoNumero.arg(CitaEnMensaje(lector.value(confianza_))));
        // 95 means 95 %.
        c.confianza = *confianza > 1 ? *confianza / 100 : *confianza;
    }
    // An option not given leaves its field with the default that TCriterioEquivalencia starts
    // with; a word deClave does not know stops everything with that option's own message.
    const auto eleccion = [&](const QCommandLineOption &opcion, auto deClave, auto &campo, const QString &mensaje) {
        if (!lector.isSet(opcion))
            return;
        const auto valor = deClave(lector.value(opcion));
        if (!valor)
            throw ErrorAplicacion(mensaje.arg(CitaEnMensaje(lector.value(opcion))));
        campo = *valor;
    };
    eleccion(regla_, ReglaDeClave, c.regla, ReglaNoValida);
    eleccion(lados_, LadosDeClave, c.lados, LadosNoValidos);
    eleccion(modelo_, ModeloDeClave, c.modelo, ModeloNoValido);
    // Comes last because it judges the finished criterion, defaults included.
    if (const std::optional<QString> defecto = DefectoCriterio(c))
        throw ErrorAplicacion(*defecto);
    return c;
}

int OpcionesCriterios::ejecuta(const QCommandLineParser &lector, const QString &direccion, QTextStream &salida,
                               QTextStream &errores) const
{
    if (!lector.positionalArguments().isEmpty()) {
        errores << MensajesRegistro::SinArchivos << Qt::endl;
        return 2;
    }
    if (lector.isSet(alta_)) {
        for (const QString &opcion : {QStringLiteral("margen"), QStringLiteral("motivo"), QStringLiteral("como")})
            if (!lector.isSet(opcion)) {
                errores << MensajesCuentas::FaltaOpcion.arg(opcion) << Qt::endl;
                return 2;
            }
    }
    // Worked out in all three modes, so a bad choice beside --criterios also ends with 2. With
    // --criterio-alta it cannot be empty, as --margen was required just above; that is what lets
    // *dado be read further down without a test.
    std::optional<TCriterioEquivalencia> dado;
    try {
        dado = criterio(lector);
    } catch (const ErrorAplicacion &e) {
        errores << MensajeConPunto(e.mensaje()) << Qt::endl;
        return 2;
    }
    return ConMensaje(errores, [&] {
        const std::unique_ptr<AlmacenRegistro> almacen = AbreRegistroEnUso(direccion, Apertura::Existente);
        Criterios criterios(*almacen);
        if (lector.isSet(criterios_)) {
            const QList<TCriterioRegistrado> lista = criterios.lista();
            if (lista.isEmpty())
                salida << MensajesCriterios::SinCriterios << Qt::endl;
            else
                salida << LineasCriterios(lista).join(QLatin1Char('\n')) << Qt::endl;
            return 0;
        }
        if (lector.isSet(historial_)) {
            const QString m = textoDe(lector.value(historial_));
            QList<TCriterioRegistrado> versiones = criterios.historial(m);
            // A method with no versions is an error, whereas an empty list of criteria above is a
            // normal answer with status 0.
            if (versiones.isEmpty())
                throw ErrorAplicacion(MensajesCriterios::NoExiste.arg(CitaEnMensaje(m.trimmed())));
            std::reverse(versiones.begin(), versiones.end());
            salida << LineasCriterios(versiones).join(QLatin1Char('\n')) << Qt::endl;
            return 0;
        }
        LectorContrasenas contrasenas(errores);
        const TCredencial quien = contrasenas.credencial(lector.value(QStringLiteral("como")));
        const TCriterioRegistrado r = criterios.fija(textoDe(lector.value(alta_)), *dado, textoDe(lector.value(QStringLiteral("motivo"))), quien);
        salida << MensajesCriterios::Fijado.arg(r.vigente.metodo).arg(r.vigente.version).arg(
                      DescripcionCriterio(r.vigente.criterio))
               << Qt::endl;
        return 0;
    });
}

QStringList LineasCriterios(const QList<TCriterioRegistrado> &criterios)
{
    QStringList lineas{MensajesCriterios::Cabecera};
    for (const QStringList &fila : FilasCriterios(criterios))
        lineas << fila.join(QLatin1Char('\t'));
    return lineas;
}

CriteriosDeLectura::CriteriosDeLectura(FirmasDeLectura &registro, std::optional<TCriterioEquivalencia> deLinea,
                                       QTextStream &errores)
    : registro_(registro), deLinea_(deLinea), errores_(errores)
{
}

CriteriosDeLectura::~CriteriosDeLectura() = default;

std::optional<TCriterioVigente> CriteriosDeLectura::para(const TEstudio &estudio)
{
    // Applies to every study whatever its method, and without opening the record. It carries no
    // method and version 0, since no recorded version stands behind it.
    if (deLinea_)
        return TCriterioVigente{*deLinea_, {}, 0};
    // The empty table is put in place before the record is read, so after a failure the next study
    // finds tabla_ set, does not try again and does not repeat the message. A null store with an
    // empty fallo() is passed over in silence.
    if (!tabla_) {
        tabla_.emplace();
        try {
            if (AlmacenRegistro *almacen = registro_.almacen())
                tabla_.emplace(Criterios(*almacen).lista());
            else if (!registro_.fallo().isEmpty())
                errores_ << MensajesCriterios::SinRegistro.arg(registro_.fallo()) << Qt::endl;
        } catch (const ErrorAplicacion &e) {
            errores_ << MensajesCriterios::SinRegistro.arg(MensajeConPunto(e.mensaje())) << Qt::endl;
        }
    }
    return tabla_->de(MetodoDeCriterio(estudio));
}
