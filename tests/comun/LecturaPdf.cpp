/*
 * Runs poppler's tools through Ejecuta and turns what they write into a string or a block of grey
 * pixels. A tool that is not found and a run that fails give the same empty result.
 */
#include "LecturaPdf.h"
#include "Ejecucion.h"
#include "Prueba.h"

#include <QStandardPaths>

QString TextoPdf(const QString &ruta, const QStringList &opciones)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return {};
    // The final "-" sends the text to standard output, where salida collects it.
    const TEjecucion r = Ejecuta(pdftotext, QStringList(opciones) << ruta << QStringLiteral("-"));
    return r.estado == 0 ? QString::fromUtf8(r.salida) : QString();
}

TPaginaGris PaginaEnGris(const QString &pdf, int ppp, const QStringList &opciones)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        return {};
    // The second pdf is the output root: -singlefile adds no page number, so x.pdf gives
    // x.pdf.pgm.
    const QStringList argumentos = QStringList{QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-gray")}
                                   << opciones << QStringLiteral("-singlefile") << pdf << pdf;
    if (Ejecuta(pdftoppm, argumentos).estado != 0)
        return {};
    // A binary grey map: "P5", its width and height, its largest value, then the pixels.
    const QByteArray pgm = ContenidoDe(pdf + QStringLiteral(".pgm"));
    const QList<QByteArray> cabecera = pgm.left(64).split('\n');
    if (cabecera.size() < 4 || cabecera[0] != "P5")
        return {};
    const QList<QByteArray> medidas = cabecera[1].split(' ');
    TPaginaGris p{medidas.value(0).toInt(), medidas.value(1).toInt(), {}};
    // Counted from the end, so the header's exact length is not needed: 4 by 3 takes the last 12
    // bytes.
    p.pixeles = pgm.right(qsizetype(p.ancho) * p.alto);
    return p;
}
