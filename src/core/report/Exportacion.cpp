#include "core/report/Exportacion.h"

#include <QJsonArray>
#include <QLocale>
#include <QStringList>

namespace {
QJsonValue Opcional(const std::optional<double> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// RFC 4180: quoted only when it must be.
QString Campo(const QString &texto, QChar separador)
{
    if (!texto.contains(separador) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\r'))
        && !texto.contains(QLatin1Char('\n')))
        return texto;
    QString t = texto;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}
} // namespace

QJsonObject ResultadosJson(const QString &archivo, const TEstudio &e, const TResultados &res,
                           const TDetalleEstadistico &d)
{
    QJsonArray resultados;
    for (int i = 1; i <= d.comparaciones; ++i) {
        const TFilaDetalle &f = d.filas[i - 1];
        resultados.append(QJsonObject{
            {QStringLiteral("condicion"), f.condicion},
            {QStringLiteral("media"), res.Media[i]},
            {QStringLiteral("dif_abs"), res.DifAbs[i]},
            {QStringLiteral("lic"), res.LIC[i]},
            {QStringLiteral("lsc"), res.LSC[i]},
            {QStringLiteral("desv_est"), res.DesvEst[i]},
            {QStringLiteral("coef_var"), res.CoefVar[i]},
            {QStringLiteral("t"), Opcional(f.t)},
            {QStringLiteral("p_ajustado"), Opcional(f.pAjustado)},
            {QStringLiteral("estable"), f.estable},
        });
    }
    return QJsonObject{
        {QStringLiteral("archivo"), archivo},
        {QStringLiteral("metodo"), e.emetodo},
        {QStringLiteral("analista"), e.eanalista},
        {QStringLiteral("fecha"), e.efecha},
        {QStringLiteral("condiciones"), res.Comparaciones},
        {QStringLiteral("replicaciones"), res.Replicaciones},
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
}

QJsonObject ErrorJson(const QString &archivo, const QString &mensaje)
{
    return QJsonObject{{QStringLiteral("archivo"), archivo}, {QStringLiteral("error"), mensaje}};
}

QByteArray ResultadosCsv(const TEstudio &e, const TResultados &res, const TDetalleEstadistico &d,
                         QChar separadorDecimal)
{
    const bool coma = separadorDecimal == QLatin1Char(',');
    const QChar separador = coma ? QLatin1Char(';') : QLatin1Char(',');
    const auto numero = [&](double v) {
        QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
        if (coma)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    };
    const auto fila = [&](const QStringList &campos) {
        QStringList c;
        for (const QString &t : campos)
            c << Campo(t, separador);
        return c.join(separador) + QStringLiteral("\r\n");
    };

    QString texto = QChar(0xFEFF);
    texto += fila({QStringLiteral("CONDICIÓN DE ALMACENAJE"), QStringLiteral("MEDIA ARITMÉTICA"),
                   QStringLiteral("DIF. ABS"), QStringLiteral("LIC"), QStringLiteral("LSC"),
                   QStringLiteral("INTERPRETACIÓN"), QStringLiteral("DESVIACIÓN ESTÁNDAR"),
                   QStringLiteral("COEFICIENTE DE VARIACIÓN"), QStringLiteral("P AJUSTADO")});
    for (int i = 1; i <= d.comparaciones; ++i) {
        const TFilaDetalle &f = d.filas[i - 1];
        texto += fila({e.stgdatos.nombreCondicion(i), numero(res.Media[i]), numero(res.DifAbs[i]),
                       numero(res.LIC[i]), numero(res.LSC[i]), Interpretacion(res.LIC[i], res.LSC[i]),
                       numero(res.DesvEst[i]), numero(res.CoefVar[i]),
                       f.pAjustado ? numero(*f.pAjustado) : QString()});
    }
    return texto.toUtf8();
}
