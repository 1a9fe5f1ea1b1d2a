/*
 * Turns calculated studies into the bytes of a JSON array or of a CSV table. ResultadosJson builds
 * a study's object, and EstudioJson indents it as an element of the array; PartesJson and
 * EscribeJson use the same three functions, so writing in parts or at once gives the same bytes.
 * ResultadosCsv builds rows of cells, with the study's own texts passed through Texto and the
 * numbers through its own formatter, and TablaCsv quotes, joins and encodes them.
 * FormatosExportacion offers both formats with their writers.
 */
#include "core/report/Exportacion.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/TextosRegistro.h"
#include "core/comun/Textos.h"
#include "core/rtl/Conversiones.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>

namespace {
// An absent value becomes a JSON null, so the key stays in the object and a reader can tell "not
// computed" from zero.
QJsonValue Opcional(const std::optional<double> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// A text cell as a spreadsheet reads it: one that it would take for a formula (=, +, -,
// @) or whose first character it would drop (a tab, a CR) gets a leading apostrophe, the
// usual mark of a text. Numbers never pass here, so they stay numbers.
QString Texto(const QString &texto)
{
    // Only the first character counts: "-5 °C" becomes "'-5 °C", while "25 °C" and an empty text
    // come back as given. The test for empty must come first, since front() needs a character.
    static const QString inicios = QStringLiteral("=+-@\t\r");
    if (!texto.isEmpty() && inicios.contains(texto.front()))
        return QLatin1Char('\'') + texto;
    return texto;
}

// RFC 4180: quoted only when it must be.
QString Campo(const QString &texto, QChar separador)
{
    // The separator is part of the test, so the same text may be quoted in one table and not in
    // another: "a;b" needs quotes when fields are parted by semicolons and none when they are
    // parted by commas.
    if (!texto.contains(separador) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\r'))
        && !texto.contains(QLatin1Char('\n')))
        return texto;
    QString t = texto;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: 5"x becomes "5""x".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}
} // namespace

namespace {
// The criterion in force as the JSON gives it: where it comes from and its choices (the
// record's keys), and why no equivalence was computed when none was.
QJsonObject CriterioJson(const TEquivalenciaEstudio &eq)
{
    const TCriterioVigente &v = eq.vigente;
    QJsonObject c{{QStringLiteral("origen"), v.delRegistro() ? QStringLiteral("registro") : QStringLiteral("linea")},
                  {QStringLiteral("margen"), v.criterio.margen},
                  {QStringLiteral("confianza"), v.criterio.confianza},
                  {QStringLiteral("regla"), ClaveRegla(v.criterio.regla)},
                  {QStringLiteral("lados"), ClaveLados(v.criterio.lados)},
                  {QStringLiteral("modelo"), ClaveModelo(v.criterio.modelo)}};
    // A criterion that does not come from the record has no metodo or version key at all, rather
    // than empty ones; origen tells a reader which case it is.
    if (v.delRegistro()) {
        c.insert(QStringLiteral("metodo"), v.metodo);
        c.insert(QStringLiteral("version"), v.version);
    }
    if (!eq.resultado)
        c.insert(QStringLiteral("error"), eq.error);
    return c;
}

QJsonObject EstableHastaJson(const TEstableHasta &h)
{
    // The unit's name is asked for with a fixed 2, whatever tiempo is, so the same unit gives the
    // same word for 1 as for 12. The degrees of freedom are written as a pair even when F and p
    // are null.
    QJsonObject o{{QStringLiteral("tiempo"), h.tiempo},
                  {QStringLiteral("unidad"), NombreUnidad(h.unidad, 2)},
                  {QStringLiteral("ultimo_estudiado"), h.ultimoEstudiado},
                  {QStringLiteral("texto"), h.texto},
                  {QStringLiteral("falta_ajuste_f"), Opcional(h.faltaAjusteF)},
                  {QStringLiteral("falta_ajuste_gl"), QJsonArray{h.faltaAjusteGl1, h.faltaAjusteGl2}},
                  {QStringLiteral("falta_ajuste_p"), Opcional(h.faltaAjusteP)}};
    return o;
}
} // namespace

// The lists of the detail, of the equivalence and of its blocks are indexed without a check, so
// each one present must hold at least d.comparaciones elements. The parts that a study may lack
// are added as extra keys after the fixed ones.
QJsonObject ResultadosJson(const QString &archivo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas)
{
    const TEstudio &e = calculado.estudio;
    const TResultados &res = calculado.resultados;
    const TDetalleEstadistico &d = calculado.detalle;
    // Null in two cases: no criterion in force, or one whose equivalence could not be computed.
    // The condition objects treat both alike; the criterio key further down tells them apart.
    const TEquivalencia *eq = calculado.equivalencia && calculado.equivalencia->resultado
                                  ? &*calculado.equivalencia->resultado
                                  : nullptr;
    QJsonArray resultados;
    // i is the number of the condition: the arrays of res are read at i, the lists of the detail
    // at i - 1. The first turn reads res.Media[1] together with d.filas[0].
    for (int i = 1; i <= d.comparaciones; ++i) {
        const TFilaDetalle &f = d.filas[i - 1];
        QJsonArray porcentajes;
        for (double p : d.porcentajes[i - 1])
            porcentajes.append(p);
        QJsonObject condicion{
            {QStringLiteral("condicion"), f.condicion},
            {QStringLiteral("media"), res.Media[i]},
            {QStringLiteral("dif_abs"), res.DifAbs[i]},
            {QStringLiteral("lic"), res.LIC[i]},
            {QStringLiteral("lsc"), res.LSC[i]},
            {QStringLiteral("desv_est"), res.DesvEst[i]},
            {QStringLiteral("coef_var"), res.CoefVar[i]},
            {QStringLiteral("t"), Opcional(f.t)},
            {QStringLiteral("p_ajustado"), Opcional(f.pAjustado)},
            {QStringLiteral("estable"), res.Veredicto[i] == TVeredicto::Estable},
            {QStringLiteral("estable_con_valor_exacto"), f.veredictoConExacto == TVeredicto::Estable},
            {QStringLiteral("porcentajes"), porcentajes},
        };
        // Only under a criterion in force, so a study judged by none keeps its bytes.
        if (eq) {
            const TEquivalenciaCondicion &c = eq->condiciones[i - 1];
            condicion.insert(QStringLiteral("equivalencia"),
                             QJsonObject{{QStringLiteral("diferencia"), c.diferencia},
                                         {QStringLiteral("lim_inf"), c.lic},
                                         {QStringLiteral("lim_sup"), Opcional(c.lsc)},
                                         {QStringLiteral("p_tost"), c.p},
                                         {QStringLiteral("demostrada"), c.demostrada}});
            // The blocks belong to the computed equivalence, so a condition has the bloques key
            // only together with equivalencia. Their difference and limits are written apart and
            // do not replace dif_abs, lic and lsc.
            if (eq->bloques) {
                const TComparacionBloques &b = eq->bloques->filas[i - 1];
                condicion.insert(QStringLiteral("bloques"),
                                 QJsonObject{{QStringLiteral("diferencia"), b.diferencia},
                                             {QStringLiteral("lic"), b.lic},
                                             {QStringLiteral("lsc"), b.lsc},
                                             {QStringLiteral("p_ajustado"), Opcional(b.pAjustado)},
                                             {QStringLiteral("estable"), b.veredicto == TVeredicto::Estable}});
            }
        }
        resultados.append(condicion);
    }
    // QJsonObject keeps its keys sorted, so neither the order of this list nor that of the later
    // inserts shows in the written text; renaming a key can move it.
    QJsonObject objeto{
        {QStringLiteral("archivo"), archivo},
        {QStringLiteral("metodo"), e.emetodo},
        {QStringLiteral("analista"), e.eanalista},
        {QStringLiteral("fecha"), e.efecha},
        {QStringLiteral("condiciones"), calculado.numeros.condiciones()},
        {QStringLiteral("replicaciones"), calculado.numeros.replicaciones()},
        {QStringLiteral("comparaciones"), d.comparaciones},
        {QStringLiteral("grados_libertad"), d.grados},
        {QStringLiteral("valor_critico"), d.valorCritico},
        {QStringLiteral("valor_critico_exacto"), d.valorCriticoExacto},
        {QStringLiteral("varianza_comun"), d.varianzaComun},
        {QStringLiteral("resultados"), resultados},
        {QStringLiteral("promedio_total"), res.PromedioTotal},
        {QStringLiteral("desv_est_total"), res.DesvEstTotal},
        {QStringLiteral("coef_var_total"), res.CoefVarTotal},
    };
    // The list of signatures and the verification code come together or not at all, so a reader
    // that finds firmas can count on codigo_verificacion.
    if (!firmas.vacio()) {
        QJsonArray lista;
        // The stored instant is turned to the signature's own offset, in seconds, and written with
        // it: 15:00:00.250Z with an offset of -21600 gives 09:00:00-06:00. The milliseconds are
        // dropped, the instant stays the same.
        for (const TFirma &f : firmas.firmas)
            lista.append(QJsonObject{
                {QStringLiteral("significado"), PalabraSignificado(f.significado)},
                {QStringLiteral("nombre"), f.nombre},
                {QStringLiteral("usuario"), f.usuario},
                {QStringLiteral("fecha_hora"), QDateTime::fromString(f.instante, Qt::ISODateWithMs)
                                                   .toOffsetFromUtc(f.desplazamiento)
                                                   .toString(Qt::ISODate)},
            });
        objeto.insert(QStringLiteral("firmas"), lista);
        objeto.insert(QStringLiteral("codigo_verificacion"), firmas.codigo);
    }
    // Tests the option and not eq, so a criterion that gave no equivalence still writes criterio,
    // with its error inside. estable_hasta needs a result as well.
    if (calculado.equivalencia) {
        objeto.insert(QStringLiteral("criterio"), CriterioJson(*calculado.equivalencia));
        if (eq && eq->estableHasta)
            objeto.insert(QStringLiteral("estable_hasta"), EstableHastaJson(*eq->estableHasta));
    }
    // Only a study with suspect values has the key, so a clean study's object keeps its bytes.
    if (!calculado.sospechosos.isEmpty()) {
        // The condition is named by the heading cell of the suspect value's column in the study's
        // grid, and the replication by its number, so a reader can find the value without knowing
        // the grid's columns.
        QJsonArray lista;
        for (const TValorSospechoso &s : calculado.sospechosos)
            lista.append(QJsonObject{
                {QStringLiteral("condicion"), e.stgdatos.celda(ColumnaDe(s), TRejilla::FilaEncabezados)},
                {QStringLiteral("replicacion"), s.replicacion},
                {QStringLiteral("valor"), s.valor},
                {QStringLiteral("motivo"), MotivoSospecha(s)},
            });
        objeto.insert(QStringLiteral("sospechosos"), lista);
    }
    // Has its own test, outside that of the signatures. The hash is cut to its first CifrasCabeza
    // digits, so it can be compared with a full one only as a prefix.
    if (const TAnclaRegistro &r = firmas.registro; !r.vacio())
        objeto.insert(QStringLiteral("registro"), QJsonObject{
                                                      {QStringLiteral("identidad"), r.identidad},
                                                      {QStringLiteral("local"), r.local},
                                                      {QStringLiteral("ultima_entrada"), r.secuencia},
                                                      {QStringLiteral("huella_ultima_entrada"), r.huella.left(CifrasCabeza)},
                                                  });
    return objeto;
}

// Uses the same archivo key as a study's results, so a failed file can be matched in the array.
// The error key at the top level marks the failure; the one inside criterio only says that no
// equivalence was computed.
QJsonObject ErrorJson(const QString &archivo, const QString &mensaje)
{
    return QJsonObject{{QStringLiteral("archivo"), archivo}, {QStringLiteral("error"), mensaje}};
}

// Gives callers elsewhere the same guard as ResultadosCsv. TablaCsv does not apply it, since by
// then it cannot tell a number such as -1.5 from a text, so whoever builds the rows must.
QString TextoCsv(const QString &texto)
{
    return Texto(texto);
}

QByteArray TablaCsv(const QList<QStringList> &filas, QChar separadorDecimal)
{
    // A decimal comma would split the numbers if commas also parted the fields: 1.5 and 2 are
    // written "1,5;2" for a comma and "1.5,2" for a point.
    const QChar separador = separadorDecimal == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
    // The byte order mark, three bytes once in UTF-8, lets a spreadsheet recognise the encoding,
    // so the accents of the headings are read right.
    QString texto = QChar(0xFEFF);
    for (const QStringList &campos : filas) {
        QStringList c;
        for (const QString &t : campos)
            c << Campo(t, separador);
        // The last row ends in CR LF like the others. A row without cells gives a blank line,
        // which ResultadosCsv uses to set the signature block apart from the table.
        texto += c.join(separador) + QStringLiteral("\r\n");
    }
    return texto.toUtf8();
}

QByteArray ResultadosCsv(const TEstudioCalculado &calculado, QChar separadorDecimal, const TFirmasEstudio &firmas,
                         const QString &archivo)
{
    const TEstudio &e = calculado.estudio;
    const TResultados &res = calculado.resultados;
    const TDetalleEstadistico &d = calculado.detalle;
    const bool coma = separadorDecimal == QLatin1Char(',');
    const auto numero = [&](double v) {
        // The shortest text that reads back as the same double, so no precision is lost: 0.1 stays
        // "0.1" and not a long run of digits. QString::number writes a point whatever the locale,
        // so replacing it is enough for a decimal comma.
        QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
        if (coma)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    };
    QList<QStringList> filas{{QStringLiteral("CONDICIÓN DE ALMACENAJE"), QStringLiteral("MEDIA ARITMÉTICA"),
                              QStringLiteral("DIF. ABS"), QStringLiteral("LIC"), QStringLiteral("LSC"),
                              QStringLiteral("INTERPRETACIÓN"), QStringLiteral("DESVIACIÓN ESTÁNDAR"),
                              QStringLiteral("COEFICIENTE DE VARIACIÓN"), QStringLiteral("P AJUSTADO")}};
    // An absent value is an empty cell, which keeps the later cells of the row under their
    // headings.
    const auto opcional = [&](const std::optional<double> &v) { return v ? numero(*v) : QString(); };
    // Condition i lands in filas[i], because row 0 holds the headings. The criterion's columns are
    // appended by that index, so no row may be put in before or between these until they are done.
    for (int i = 1; i <= d.comparaciones; ++i) {
        const TFilaDetalle &f = d.filas[i - 1];
        filas << QStringList{Texto(e.stgdatos.nombreCondicion(i)), numero(res.Media[i]), numero(res.DifAbs[i]),
                             numero(res.LIC[i]), numero(res.LSC[i]), Texto(Interpretacion(res.Veredicto[i])),
                             numero(res.DesvEst[i]), numero(res.CoefVar[i]), opcional(f.pAjustado)};
    }
    // Under a criterion in force, its columns after the specified ones, each row naming it.
    if (const std::optional<TEquivalenciaEstudio> &eq = calculado.equivalencia) {
        namespace T = TextosEquivalencia;
        // Ten headings: five for the equivalence, four for the blocks and one for the criterion.
        // Each row must add ten cells in this order, blanks included, or its values would stand
        // under the wrong headings.
        filas[0] << T::Diferencia << T::LimiteInferior << T::LimiteSuperior << QStringLiteral("P EQUIVALENCIA")
                 << T::ColumnaEquivalencia << T::ColumnaLicBloques << T::ColumnaLscBloques
                 << QStringLiteral("P AJUSTADO BLOQUES") << T::ColumnaBloques << QStringLiteral("CRITERIO");
        const QString criterio = Texto(T::Criterio.arg(OrigenCriterio(eq->vigente), DescripcionCriterio(eq->vigente.criterio)));
        for (int i = 1; i <= d.comparaciones; ++i) {
            QStringList &fila = filas[i];
            if (eq->resultado) {
                const TEquivalenciaCondicion &c = eq->resultado->condiciones[i - 1];
                fila << numero(c.diferencia) << numero(c.lic) << opcional(c.lsc) << numero(c.p) << Texto(c.veredicto);
            } else {
                // Four blanks for the numbers, and the reason in the cell where the verdict would
                // be, so the row itself explains why it has none.
                fila << QString() << QString() << QString() << QString() << Texto(eq->error);
            }
            if (eq->resultado && eq->resultado->bloques) {
                const TComparacionBloques &b = eq->resultado->bloques->filas[i - 1];
                fila << numero(b.lic) << numero(b.lsc) << opcional(b.pAjustado) << Texto(Interpretacion(b.veredicto));
            } else {
                fila << QString() << QString() << QString() << QString();
            }
            fila << criterio;
        }
    }
    // Turns on registrado, where ResultadosJson asks vacio(): with registrado set and no
    // signatures, the loop adds nothing, but the rows of the file, method, analyst, date and
    // verification code are still written.
    if (firmas.registrado) {
        filas << QStringList{}
              << QStringList{QStringLiteral("ARCHIVO"), Texto(archivo)}
              << QStringList{QStringLiteral("NOMBRE DEL MÉTODO"), Texto(e.emetodo)}
              << QStringList{QStringLiteral("NOMBRE DEL ANALISTA"), Texto(e.eanalista)}
              << QStringList{QStringLiteral("FECHA"), Texto(e.efecha)};
        for (const TFirma &f : firmas.firmas) {
            // Five cells, and a sixth only when restablecidaPor is set. These rows need not be as
            // wide as the table above, since TablaCsv joins each row by its own length.
            QStringList fila{QStringLiteral("FIRMA"), EtiquetaSignificado(f.significado), Texto(f.nombre), Texto(f.usuario),
                             f.fechaHora()};
            if (!f.restablecidaPor.isEmpty())
                fila << Texto(MensajesFirmas::TrasRestablecer.arg(f.restablecidaPor).mid(2));
            filas << fila;
        }
        filas << QStringList{QStringLiteral("CÓDIGO DE VERIFICACIÓN"), firmas.codigo};
        // The record and its head as the signature block names them.
        if (!firmas.registro.vacio())
            filas << QStringList{QStringLiteral("REGISTRO"), Texto(TextoIdentidad(firmas.registro)),
                                 Texto(TextoCabeza(firmas.registro))};
    }
    return TablaCsv(filas, separadorDecimal);
}

namespace {
// An array with an object per study, in order: its results or its error. Written as
// QJsonDocument writes the whole array indented: an element is its own indented text
// four spaces further in, elements apart by ",\n".
QByteArray InicioJson()
{
    return QByteArrayLiteral("[\n");
}

// Returns the element without a final line break. The comma goes before each element but the
// first, so a caller writing one study at a time need not know whether another follows.
QByteArray EstudioJson(const TEstudioExportado &e, bool primero)
{
    const QJsonObject objeto = e.calculado ? ResultadosJson(e.archivo, *e.calculado, e.firmas) : ErrorJson(e.archivo, e.error);
    const QByteArray suelto = QJsonDocument(objeto).toJson(QJsonDocument::Indented);
    QByteArray texto = primero ? QByteArray() : QByteArrayLiteral(",\n");
    // The indented text ends in a line break, so its breaks are as many as its lines, and each
    // line grows by four spaces. Reserving that much avoids growing the buffer line by line.
    texto.reserve(texto.size() + suelto.size() + suelto.count('\n') * 4);
    qsizetype desde = 0;
    while (desde < suelto.size()) {
        qsizetype hasta = suelto.indexOf('\n', desde);
        if (hasta < 0)
            hasta = suelto.size();
        // The break goes before each line but the first, so the final one is not copied: "{\n}\n"
        // has its lines at 0 and 2, then desde reaches 4, the size, and the loop ends. The next
        // element or FinJson writes the missing break.
        if (desde > 0)
            texto += '\n';
        texto += "    ";
        texto += QByteArrayView(suelto).sliced(desde, hasta - desde);
        desde = hasta + 1;
    }
    return texto;
}

QByteArray FinJson(bool ninguno)
{
    // With no elements, InicioJson has already ended its line and the bracket follows at once;
    // otherwise the last element's line must be ended first.
    return ninguno ? QByteArrayLiteral("]\n") : QByteArrayLiteral("\n]\n");
}

// To be called in this order: the start once, then each study with primero true for the first
// alone, then the end, told whether no study was written.
const TEscritorPorPartes PartesJson{InicioJson, EstudioJson, FinJson};

QByteArray EscribeJson(const QList<TEstudioExportado> &estudios)
{
    QByteArray texto = InicioJson();
    // Still true after the loop only when the list was empty, which is what FinJson asks to know.
    bool primero = true;
    for (const TEstudioExportado &e : estudios) {
        texto += EstudioJson(e, primero);
        primero = false;
    }
    return texto + FinJson(primero);
}

// The table of the one study, for the user's decimal separator; a recorded one's names it.
QByteArray EscribeCsv(const QList<TEstudioExportado> &estudios)
{
    // Needs a list that is not empty and a first study with calculado set, since both are used
    // without a check; a study after the first is not written.
    const TEstudioExportado &e = estudios.front();
    return ResultadosCsv(*e.calculado, SeparadorDecimal(), e.firmas, e.archivo);
}
} // namespace

const QList<TFormatoExportacion> &FormatosExportacion()
{
    // Built at the first call and kept until the program ends, so the reference stays valid. The
    // json entry has both writers, whole and in parts; the csv one has null for the parts, so a
    // caller must test that pointer before it writes study by study.
    static const QList<TFormatoExportacion> formatos{
        {QStringLiteral("json"),
         QStringLiteral("Escribe en la salida estándar los resultados de uno o más estudios como un arreglo JSON, un"
                        " objeto por archivo; el estado es 1 si alguno falló."),
         QStringLiteral("escribe, para un sistema de información del laboratorio, un arreglo JSON con un objeto por"
                        " archivo: método, analista, fecha, condiciones, replicaciones, comparaciones, grados de"
                        " libertad, valor crítico usado y exacto, varianza común, los resultados de cada condición"
                        " (con t, p ajustado, si es estable, si lo sería con el valor crítico exacto y los porcentajes del"
                        " tiempo cero de sus valoraciones),"
                        " los totales, sólo si los hay, los valores sospechosos y, sólo con un criterio de aceptación"
                        " en vigor, el criterio y la equivalencia de cada condición. Un archivo que no se puede leer, revisar o calcular da un objeto con su nombre"
                        " y el mensaje de error, y los demás siguen. El estado de salida es 0 si todos salieron bien"
                        " y 1 si no. Todos los archivos se procesan en un solo arranque del programa."),
         Textos::FormatoJson, QStringLiteral("json"), false, true, EscribeJson, &PartesJson,
         true},
        {QStringLiteral("csv"),
         QStringLiteral("Escribe en la salida estándar la tabla de resultados del estudio en CSV para hoja de"
                        " cálculo, con el separador decimal del usuario."),
         QStringLiteral("escribe la misma tabla en la salida estándar."),
         Textos::FormatoCsv, QStringLiteral("csv"), true, false, EscribeCsv, nullptr, true},
    };
    return formatos;
}
