#include "ui/print/DocumentoPdf.h"

#include "core/comun/Textos.h"
#include "core/files/GuardadoSeguro.h"
#include "ui/print/LienzoQt.h"

#include <QBuffer>
#include <QDateTime>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {
// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray textoPdf(const QString &texto)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (QChar c : texto) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}
} // namespace

QByteArray ConInformacionPdf(const QByteArray &pdf, const QString &titulo, const QString &autor,
                             const QString &creador)
{
    static const QRegularExpression final(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression tamano(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression raiz(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QString cola = QString::fromLatin1(pdf.right(4096));
    const QRegularExpressionMatch fin = final.match(cola);
    const qsizetype trailer = cola.lastIndexOf(QLatin1String("trailer"));
    if (!fin.hasMatch() || trailer < 0)
        return pdf;
    const QString diccionario = cola.mid(trailer, fin.capturedStart() - trailer);
    const QRegularExpressionMatch n = tamano.match(diccionario);
    const QRegularExpressionMatch r = raiz.match(diccionario);
    if (!n.hasMatch() || !r.hasMatch())
        return pdf;
    const int objeto = n.captured(1).toInt();

    QByteArray salida = pdf;
    if (!salida.endsWith('\n'))
        salida += '\n';
    const qsizetype posicion = salida.size();
    const QDateTime ahora = QDateTime::currentDateTime();
    const int minutos = ahora.offsetFromUtc() / 60;
    const QString fecha = ahora.toString(QStringLiteral("'D:'yyyyMMddHHmmss"))
        + QStringLiteral("%1%2'%3'")
              .arg(minutos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(std::abs(minutos) / 60, 2, 10, QLatin1Char('0'))
              .arg(std::abs(minutos) % 60, 2, 10, QLatin1Char('0'));
    salida += QByteArray::number(objeto) + " 0 obj\n<<\n/Title " + textoPdf(titulo) + "\n/Author " + textoPdf(autor)
        + "\n/Creator " + textoPdf(creador) + "\n/Producer " + textoPdf(QStringLiteral("Qt " QT_VERSION_STR))
        + "\n/CreationDate (" + fecha.toLatin1() + ")\n>>\nendobj\n";
    const qsizetype xref = salida.size();
    salida += "xref\n" + QByteArray::number(objeto) + " 1\n"
        + QByteArray::number(posicion).rightJustified(10, '0') + " 00000 n\r\n";
    salida += "trailer\n<<\n/Size " + QByteArray::number(objeto + 1) + "\n/Root " + r.captured(1).toLatin1()
        + "\n/Info " + QByteArray::number(objeto) + " 0 R\n/Prev " + fin.captured(1).toLatin1() + "\n>>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return salida;
}

void ImprimeDocumentoPdf(const QString &ruta, const QString &titulo, const QString &autor,
                         const std::function<void(Lienzo &, const std::function<void()> &)> &documento)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter escritor(&buffer);
        escritor.setResolution(LienzoQt::Resolucion);
        // The margins of every PDF page of the program, so the pages keep their places.
        escritor.setPageLayout(QPageLayout(TamanoPapelLocal(), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                           QPageLayout::Point));
        escritor.setTitle(titulo);
        escritor.setCreator(Textos::NombreProducto);
        LienzoQt lienzo(escritor, LienzoQt::Resolucion, ruta);
        documento(lienzo, [&] { escritor.newPage(); });
    }
    GuardaBytes(ConInformacionPdf(buffer.data(), titulo, autor, Textos::NombreProducto), ruta);
}
