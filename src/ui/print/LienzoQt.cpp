#include "ui/print/LienzoQt.h"

#include "core/rtl/ErrorAplicacion.h"

#include <QFile>
#include <QFontMetrics>
#include <QPen>
#include <QPrinter>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

LienzoQt::LienzoQt(QPrinter &impresora) : impresora_(impresora)
{
    impresora_.setResolution(Resolucion);
}

LienzoQt::~LienzoQt()
{
    abandona();
}

void LienzoQt::abandona()
{
    // A page left unfinished by an error is dropped, not sent half drawn.
    if (pintor_.isActive()) {
        impresora_.abort();
        pintor_.end();
    }
}

void LienzoQt::iniciaDocumento()
{
    if (!pintor_.begin(&impresora_)) {
        const QString archivo = impresora_.outputFileName();
        throw ErrorAplicacion(archivo.isEmpty()
                                  ? QStringLiteral("The printer could not start the print job")
                                  : QStringLiteral("Cannot create file \"%1\"").arg(archivo));
    }
    iniciado_ = true;
    // Some drivers keep a resolution of their own; draw in 600-dpi pixels anyway.
    escala_ = double(impresora_.resolution()) / Resolucion;
    if (escala_ != 1)
        pintor_.scale(escala_, escala_);
    pintor_.setPen(QPen(Qt::black, 1));
    pintor_.setBrush(Qt::NoBrush);
    posicion_ = QPoint();
}

void LienzoQt::terminaDocumento()
{
    pintor_.end();
}

int LienzoQt::anchoPagina() const
{
    return int(impresora_.width() / escala_);
}

void LienzoQt::fijaFuente(const QString &nombre, int puntos)
{
    puntos_ = puntos;
    fuente_ = QFont(nombre);
    // The character height the point size gives at 600 dpi, as the font's em size.
    fuente_.setPixelSize(-altoFuente());
}

int LienzoQt::altoFuente() const
{
    return AltoDeFuente(puntos_, Resolucion);
}

int LienzoQt::tamanoFuente() const
{
    return PuntosDeAlto(altoFuente(), Resolucion);
}

int LienzoQt::anchoTexto(const QString &texto) const
{
    return QFontMetrics(fuente_, &impresora_).horizontalAdvance(texto);
}

void LienzoQt::escribe(int x, int y, const QString &texto)
{
    // QPainter places text by its baseline; the page places it by its top.
    pintor_.setFont(fuente_);
    pintor_.drawText(QPointF(x, y + QFontMetricsF(fuente_, &impresora_).ascent()), texto);
}

void LienzoQt::mueveA(int x, int y)
{
    posicion_ = QPoint(x, y);
}

void LienzoQt::lineaA(int x, int y)
{
    pintor_.drawLine(posicion_, QPoint(x, y));
    posicion_ = QPoint(x, y);
}

QPageSize TamanoPapelLocal()
{
#if defined(__GLIBC__)
    // glibc answers these two items with a number of millimetres, not a string.
    const auto milimetros = [](nl_item item) {
        union {
            const char *texto;
            unsigned int valor;
        } respuesta;
        respuesta.texto = nl_langinfo(item);
        return respuesta.valor;
    };
    const unsigned ancho = milimetros(_NL_PAPER_WIDTH);
    const unsigned alto = milimetros(_NL_PAPER_HEIGHT);
    if (ancho > 0 && alto > 0 && ancho < 2000 && alto < 2000)
        return QPageSize(QSizeF(ancho, alto), QPageSize::Millimeter);
#endif
    return QPageSize(QPageSize::A4);
}

void ImprimePdf(const QString &ruta, const std::function<void(Lienzo &)> &pagina)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta);
    impresora.setPageSize(TamanoPapelLocal());
    LienzoQt lienzo(impresora);
    try {
        pagina(lienzo);
    } catch (...) {
        // A file is written only once the job has started; an earlier error leaves
        // whatever was there.
        if (lienzo.iniciado()) {
            lienzo.abandona();
            QFile::remove(ruta);
        }
        throw;
    }
}
