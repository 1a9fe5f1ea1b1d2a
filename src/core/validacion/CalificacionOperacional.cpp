/*
 * Qualifies the program by running studies and records through it and collecting what differs from
 * the expected data as text. Each case is a TCasoOQ whose list of differences is filled through a
 * Comparacion or directly, and a case with an empty list is correct. The work of a case runs
 * inside SinExcepcion, so a study that fails to load or calculate becomes a difference and the
 * next one still runs. Faults in the lists that drive the checks, esperados.json and
 * veredictos.txt, are thrown instead, because without them no case can be judged. The decimal
 * separator is state shared by the whole program, so it is changed only through SeparadorFijado,
 * within a block.
 */
#include "core/validacion/CalificacionOperacional.h"

#include "core/calc/EstudioCalculado.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Registro.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/validacion/ControlesOQ.h"
#include "core/validacion/Manifiesto.h"
#include "core/validacion/TextosValidacion.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// The decimal separator fixed while the object lives, then back to what it was.
class SeparadorFijado {
public:
    // The old separator is read in the initializer, before the body sets the new one; the other
    // way round the destructor would put back the new one.
    explicit SeparadorFijado(QChar separador) : antes_(SeparadorDecimalFijado()) { FijaSeparadorDecimal(separador); }
    ~SeparadorFijado() { FijaSeparadorDecimal(antes_); }
    // Not copyable: a second destructor would restore the separator a second time, perhaps over
    // one fixed in between.
    SeparadorFijado(const SeparadorFijado &) = delete;
    SeparadorFijado &operator=(const SeparadorFijado &) = delete;

private:
    // Empty when no separator was fixed before, a state the destructor gives back as it was.
    std::optional<QChar> antes_;
};

// Turns a JSON value into text for a message only; no comparison uses it. A missing field and a
// null both read "null".
QString numero(const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined())
        return QStringLiteral("null");
    // The shortest text that reads back as the same double, so two values that differ only in
    // their last digits still look different in the message.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// Compares one study's fields and writes to the caller's list, so that list must outlive it and
// stay in place.
class Comparacion {
public:
    Comparacion(double relativa, QStringList &diferencias) : relativa_(relativa), diferencias_(diferencias) {}

    // The three texts go into one arg call, so a "%1" inside a value is not taken for a place to
    // fill.
    void falla(const QString &campo, const QJsonValue &programa, const QJsonValue &esperado)
    {
        diferencias_ << QStringLiteral("%1: programa %2, esperado %3").arg(campo, numero(programa), numero(esperado));
    }
    // Exactly equal: texts, counts, the critical value, the verdict.
    void igual(const QString &campo, const QJsonValue &programa, const QJsonValue &esperado)
    {
        // QJsonValue compares the type as well: the text "3" is not equal to the number 3, nor a
        // missing field to a null.
        if (programa != esperado)
            falla(campo, programa, esperado);
    }
    // Within the tolerance, scaled by the expected value's magnitude when above 1; null
    // only where null is expected.
    void cerca(const QString &campo, const QJsonValue &programa, const QJsonValue &esperado)
    {
        // Without two numbers there is no distance to measure. Null against null passes; null
        // against a number, or a field missing on either side, is a difference.
        if (esperado.isNull() || programa.isNull() || !esperado.isDouble() || !programa.isDouble()) {
            if (!(esperado.isNull() && programa.isNull()))
                falla(campo, programa, esperado);
            return;
        }
        const double p = programa.toDouble(), e = esperado.toDouble();
        // With a relative tolerance of 0.001, an expected 200 allows 0.2 and an expected 0.5
        // allows 0.001, since the scale never falls below 1. The negated <= also makes a NaN a
        // difference, where a plain > would let it pass.
        if (!(std::abs(p - e) <= relativa_ * std::max(1.0, std::abs(e))))
            falla(campo, programa, esperado);
    }
    void lineas(const QString &campo, const QStringList &programa, const QJsonArray &esperado)
    {
        // A different count is noted once and the shared lines are still compared, so the message
        // shows where the texts part and not just that they do.
        if (programa.size() != esperado.size())
            diferencias_ << QStringLiteral("%1: %2 líneas, esperadas %3").arg(campo).arg(programa.size()).arg(esperado.size());
        const qsizetype n = std::min(programa.size(), esperado.size());
        // Lines are numbered from 1 in the message. Both texts enter in a single arg call, so a
        // percent sign in a report line, such as a coefficient's, cannot be replaced.
        for (qsizetype i = 0; i < n; ++i)
            if (programa[i] != esperado[i].toString())
                diferencias_ << QStringLiteral("%1, línea %2: programa «%3», esperado «%4»")
                                    .arg(campo)
                                    .arg(i + 1)
                                    .arg(programa[i], esperado[i].toString());
    }

private:
    double relativa_;
    QStringList &diferencias_;
};

// Walks both objects by the same field names, p from the program and e from the expected data. A
// field that is in neither list here is not compared.
void comparaResultados(Comparacion &c, const QJsonObject &p, const QJsonObject &e)
{
    for (const char *campo : {"condiciones", "replicaciones", "grados_libertad", "valor_critico"})
        c.igual(QLatin1String(campo), p[QLatin1String(campo)], e[QLatin1String(campo)]);
    for (const char *campo : {"varianza_comun", "valor_critico_exacto", "promedio_total", "desv_est_total", "coef_var_total"})
        c.cerca(QLatin1String(campo), p[QLatin1String(campo)], e[QLatin1String(campo)]);
    const QJsonArray filasP = p[QLatin1String("resultados")].toArray();
    const QJsonArray filasE = e[QLatin1String("resultados")].toArray();
    // Counts are compared first, because the loop stops at the shorter array and would pass over a
    // missing or surplus condition.
    c.igual(QStringLiteral("condiciones de resultados"), filasP.size(), filasE.size());
    for (qsizetype i = 0; i < std::min(filasP.size(), filasE.size()); ++i) {
        const QJsonObject fp = filasP[i].toObject(), fe = filasE[i].toObject();
        // Prefix that places the field in the message: the second row's mean reads "condición 2,
        // media".
        const QString fila = QStringLiteral("condición %1, ").arg(i + 1);
        for (const char *campo : {"condicion", "estable"})
            c.igual(fila + QLatin1String(campo), fp[QLatin1String(campo)], fe[QLatin1String(campo)]);
        // These may be null on both sides and pass, which cerca allows.
        for (const char *campo : {"media", "dif_abs", "lic", "lsc", "desv_est", "coef_var", "t", "p_ajustado"})
            c.cerca(fila + QLatin1String(campo), fp[QLatin1String(campo)], fe[QLatin1String(campo)]);
    }
}

// The writer's bytes read back as the same study, and the same bytes as the file's own
// (the reference files are written as the program's writer writes them).
void compruebaIdaYVuelta(QStringList &diferencias, const QByteArray &bytes, const TEstudio &estudio)
{
    // The bytes are compared only once the study itself has come back equal, so a lost value is
    // reported as that and not as a mere difference of bytes.
    const QByteArray escrito = EscribeW07(estudio);
    if (!(LeeW07(escrito) == estudio))
        diferencias << QStringLiteral("ida y vuelta del archivo: el estudio leído de nuevo no es el mismo");
    else if (escrito != bytes)
        diferencias << QStringLiteral("ida y vuelta del archivo: los bytes escritos no son los del archivo");
}

// Returns the root object only when the fields that CompruebaReferencias depends on have the right
// shape.
QJsonObject leeEsperados(const QString &ruta)
{
    QByteArray bytes;
    try {
        // The reader's error is thrown again in words that say it is the expected results that
        // could not be read.
        bytes = LeeDatos(ruta);
    } catch (const ErrorAplicacion &e) {
        throw ErrorAplicacion(MensajesValidacion::EsperadosIlegibles.arg(ruta, e.mensaje()));
    }
    const QJsonDocument documento = QJsonDocument::fromJson(bytes);
    const QJsonObject raiz = documento.object();
    // Malformed JSON gives a null document, so isObject is false. A missing "formato" reads as 0
    // and a missing tolerance as 0, and both are refused: with 0 as tolerance the smallest
    // rounding would count as a difference.
    if (!documento.isObject() || raiz[QLatin1String("formato")].toInt() != 1
        || !raiz[QLatin1String("estudios")].isArray()
        || !(raiz[QLatin1String("tolerancias")][QLatin1String("relativa")].toDouble() > 0))
        throw ErrorAplicacion(MensajesValidacion::EsperadosMalFormados.arg(ruta));
    return raiz;
}
} // namespace

// Differences noted before the exception stay in the list; the rest of the step is skipped.
// Something thrown that is not one of these two types goes on to the caller.
void SinExcepcion(QStringList &diferencias, const QString &paso, const std::function<void()> &trabajo)
{
    try {
        trabajo();
    } catch (const ErrorAplicacion &e) {
        diferencias << QStringLiteral("%1: %2").arg(paso, MensajeConPunto(e.mensaje()));
    } catch (const std::exception &e) {
        diferencias << QStringLiteral("%1: %2").arg(paso, MensajeConPunto(QString::fromLocal8Bit(e.what())));
    }
}

QList<TCasoOQ> CompruebaReferencias(const QString &carpeta)
{
    const QDir raiz(carpeta);
    // Outside SinExcepcion on purpose of the contract: a failure here ends the whole check.
    const QJsonObject esperados = leeEsperados(raiz.filePath(QStringLiteral("esperados.json")));
    const double relativa = esperados[QLatin1String("tolerancias")][QLatin1String("relativa")].toDouble();
    const QJsonObject separadores = esperados[QLatin1String("separador_decimal")].toObject();
    // Only a text of exactly one character is taken: "," gives the comma, while a missing key, an
    // empty text or ";;" gives the default.
    const auto separador = [&](const char *clave, QChar porOmision) {
        const QString s = separadores[QLatin1String(clave)].toString();
        return s.size() == 1 ? s.front() : porOmision;
    };
    const QChar punto = separador("informe", QLatin1Char('.'));
    const QChar coma = separador("informe_coma", QLatin1Char(','));

    QList<TCasoOQ> casos;
    for (const QJsonValue &v : esperados[QLatin1String("estudios")].toArray()) {
        const QJsonObject e = v.toObject();
        TCasoOQ caso;
        caso.caso = e[QLatin1String("caso")].toString();
        caso.descripcion = e[QLatin1String("descripcion")].toString();
        const QString archivo = e[QLatin1String("archivo")].toString();
        // A case without a name of its own goes by its study's file, so each reported case can be
        // told apart.
        if (caso.caso.isEmpty())
            caso.caso = archivo;
        // c refers to this caso's list, so caso is added to casos only after the comparisons are
        // over.
        Comparacion c(relativa, caso.diferencias);
        SinExcepcion(caso.diferencias, archivo, [&] {
            const QByteArray bytes = LeeBytes(raiz.filePath(archivo));
            const TEstudio estudio = LeeW07(bytes);
            {
                // Fixed before the calculation and the lines, so both run under the same
                // separator; the end of the block restores the former one.
                SeparadorFijado fijado(punto);
                const TEstudioCalculado calculado = CalculaEstudio(estudio);
                comparaResultados(c, ResultadosJson(archivo, calculado), e);
                c.lineas(QStringLiteral("informe"), LineasInforme(calculado), e[QLatin1String("informe")].toArray());
            }
            {
                // The study is calculated again under the comma. Only the report's lines are
                // compared this time, as the JSON fields were checked above.
                SeparadorFijado fijado(coma);
                c.lineas(QStringLiteral("informe con coma decimal"), LineasInforme(CalculaEstudio(estudio)),
                         e[QLatin1String("informe_coma")].toArray());
            }
            // Runs after both blocks, with the separator the caller had.
            compruebaIdaYVuelta(caso.diferencias, bytes, estudio);
        });
        casos << caso;
    }
    // An empty "estudios" array passes leeEsperados, but a list with no cases would read as a
    // qualification without differences.
    if (casos.isEmpty())
        throw ErrorAplicacion(MensajesValidacion::EsperadosMalFormados.arg(raiz.filePath(QStringLiteral("esperados.json"))));
    return casos;
}

TCasoOQ CompruebaRegistro(const QString &estudio)
{
    TCasoOQ caso{TextosValidacion::CasoRegistro, TextosValidacion::DescripcionRegistro, {}};
    QStringList &d = caso.diferencias;
    SinExcepcion(d, TextosValidacion::CasoRegistro, [&] {
        // Declared before the stores, so it is destroyed after them and the folder is removed once
        // the record is closed.
        QTemporaryDir carpeta;
        if (!carpeta.isValid())
            throw ErrorAplicacion(QStringLiteral("no se pudo crear una carpeta temporal: %1").arg(carpeta.errorString()));
        const TDireccionRegistro direccion = LeeDireccionRegistro(QStringLiteral("sqlite:") + carpeta.filePath(QStringLiteral("registro.sqlite")));
        const QByteArray bytes = LeeBytes(estudio);
        qint64 entradas = 0;
        {
            // A record of the check's own: no workstation keeps its head.
            const std::unique_ptr<AlmacenRegistro> almacen = AbreAlmacen(direccion, Apertura::CreaSiFalta, nullptr);
            Registro registro(*almacen);
            // The study is incorporated once; the count of 2 below and the altered sequence 2 both
            // depend on that.
            if (!registro.incorpora(bytes, estudio))
                d << QStringLiteral("escritura: el estudio no se incorporó");
            // An empty result means the chain holds; otherwise it carries the alteration found.
            // The call also leaves the number of entries in entradas.
            if (const auto a = registro.verificaRegistro(entradas))
                d << QStringLiteral("verificación del registro recién escrito: %1").arg(a->mensaje());
            if (entradas != 2)
                d << QStringLiteral("verificación: %1 entradas, esperadas 2").arg(entradas);
        }
        // The last entry's user changed behind the record's back.
        if (!AlteraSqlite(direccion.ruta, {QStringLiteral("UPDATE entradas SET usuario = usuario || '-alterado' WHERE secuencia = 2")})
                 .isEmpty())
            d << QStringLiteral("no se pudo alterar la fila de prueba");
        // The first store was closed at the end of its block, so this one reads the altered row
        // from the file afresh.
        const std::unique_ptr<AlmacenRegistro> almacen = AbreAlmacen(direccion, Apertura::Existente, nullptr);
        Registro registro(*almacen);
        // Detection alone is not enough: an alteration reported at another entry is a difference
        // too.
        const auto a = registro.verificaRegistro(entradas);
        if (!a)
            d << QStringLiteral("alteración de la entrada 2: no detectada");
        else if (a->entrada != 2)
            d << QStringLiteral("alteración de la entrada 2: detectada en la entrada %1").arg(a->entrada);
    });
    return caso;
}

QList<TCasoOQ> CompruebaEstudiosLaboratorio(const QString &carpeta)
{
    const QDir raiz(carpeta);
    const QString lista = raiz.filePath(QStringLiteral("veredictos.txt"));
    QByteArray bytes;
    try {
        bytes = LeeDatos(lista);
    } catch (const ErrorAplicacion &e) {
        throw ErrorAplicacion(MensajesValidacion::VeredictosIlegibles.arg(lista, e.mensaje()));
    }
    const QString estable = QStringLiteral("ESTABLE"), inestable = QStringLiteral("INESTABLE");
    QList<TCasoOQ> casos;
    // Studies named in the list, kept to find those in the folder that are not.
    QStringList nombrados;
    // Counts blank and comment lines too, so the number in an error is the line's place in the
    // file.
    int numero = 0;
    for (QString linea : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        ++numero;
        // Trimming also removes the carriage return of a list saved with Windows line ends.
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        // The last "=" divides the line, so a file name may hold one: "a=b.w07 = ESTABLE" names
        // a=b.w07. Without any, igual is -1, the name comes out empty and the line is refused
        // below.
        const qsizetype igual = linea.lastIndexOf(QLatin1Char('='));
        const QString archivo = linea.left(std::max<qsizetype>(igual, 0)).trimmed();
        QStringList esperados;
        // Verdicts are accepted in either case. An empty item, as in "ESTABLE,,INESTABLE", is kept
        // and refused below.
        for (const QString &v : linea.mid(igual + 1).split(QLatin1Char(',')))
            esperados << v.trimmed().toUpper();
        // A "#" after a verdict does not start a comment: "ESTABLE # nota" is not one of the two
        // words, and the line stops the whole check.
        if (igual <= 0 || archivo.isEmpty()
            || !std::all_of(esperados.cbegin(), esperados.cend(), [&](const QString &v) { return v == estable || v == inestable; }))
            throw ErrorAplicacion(MensajesValidacion::VeredictoMalFormado.arg(lista).arg(numero));
        // Noted before the study runs, so one that fails to load is not also reported as unnamed.
        nombrados << archivo;
        TCasoOQ caso{archivo, esperados.join(QStringLiteral(", ")), {}};
        SinExcepcion(caso.diferencias, archivo, [&] {
            const TEstudioCalculado calculado = CalculaEstudio(LeeW07(LeeBytes(raiz.filePath(archivo))));
            const int n = calculado.resultados.Comparaciones;
            if (n != esperados.size())
                caso.diferencias << QStringLiteral("%1 condiciones, %2 veredictos esperados").arg(n).arg(esperados.size());
            // Verdicts count from 1 in the results and from 0 in the list, hence the i - 1. Only
            // the shared conditions are compared; the count was reported above.
            for (int i = 1; i <= std::min<int>(n, int(esperados.size())); ++i) {
                const QString programa = calculado.resultados.Veredicto[i] == TVeredicto::Estable ? estable : inestable;
                if (programa != esperados[i - 1])
                    caso.diferencias << QStringLiteral("condición %1: programa %2, esperado %3").arg(i).arg(programa, esperados[i - 1]);
            }
        });
        casos << caso;
    }
    // Looks in the folder itself, not in those below it. A study without a verdict becomes a case
    // that fails, so it cannot go unnoticed.
    for (const QString &archivo : raiz.entryList({QStringLiteral("*.w07")}, QDir::Files, QDir::Name))
        if (!nombrados.contains(archivo))
            casos << TCasoOQ{archivo, {}, {QStringLiteral("%1: sin veredicto esperado en veredictos.txt").arg(archivo)}};
    // Reached when the list names no study and the folder holds none; an empty result would pass
    // for a good one.
    if (casos.isEmpty())
        throw ErrorAplicacion(MensajesValidacion::SinVeredictos.arg(carpeta));
    return casos;
}
