#include "ui/print/LienzoQt.h"

#include "core/comun/Textos.h"
#include "core/files/GuardadoSeguro.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QPen>
#include <QSvgGenerator>

#include <algorithm>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

LienzoQt::LienzoQt(QPaintDevice &dispositivo, int resolucion, const QString &archivo)
    : dispositivo_(dispositivo), resolucion_(resolucion), archivo_(archivo)
{
}

LienzoQt::~LienzoQt()
{
    abandona();
}

void LienzoQt::abandona()
{
    // A page left unfinished by an error is dropped, not sent half drawn.
    if (pintor_.isActive()) {
        if (impresora_)
            impresora_->aborta();
        pintor_.end();
    }
}

void LienzoQt::iniciaDocumento()
{
    if (!pintor_.begin(&dispositivo_)) {
        const QString archivo = impresora_ ? impresora_->archivo() : archivo_;
        throw ErrorAplicacion(archivo.isEmpty()
                                  ? QStringLiteral("The printer could not start the print job")
                                  : QStringLiteral("Cannot create file \"%1\"").arg(CitaEnMensaje(archivo)));
    }
    iniciado_ = true;
    // Some drivers keep a resolution of their own; draw in canvas pixels anyway.
    escala_ = double(impresora_ ? impresora_->resolucion() : dispositivo_.logicalDpiY()) / resolucion_;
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

void LienzoQt::nuevaPagina()
{
    if (auto *paginado = dynamic_cast<QPagedPaintDevice *>(&dispositivo_))
        paginado->newPage();
}

int LienzoQt::anchoPagina() const
{
    return int(dispositivo_.width() / escala_);
}

void LienzoQt::fijaFuente(const QString &nombre, int puntos)
{
    puntos_ = puntos;
    fuente_ = QFont(nombre);
    // The character height the point size gives at the canvas's resolution, as the
    // font's em size.
    fuente_.setPixelSize(-altoFuente());
}

int LienzoQt::altoFuente() const
{
    return AltoDeFuente(puntos_, resolucion_);
}

int LienzoQt::tamanoFuente() const
{
    return PuntosDeAlto(altoFuente(), resolucion_);
}

int LienzoQt::anchoTexto(const QString &texto) const
{
    return QFontMetrics(fuente_, &dispositivo_).horizontalAdvance(texto);
}

void LienzoQt::escribe(int x, int y, const QString &texto)
{
    // QPainter places text by its baseline; the page places it by its top.
    pintor_.setFont(fuente_);
    pintor_.drawText(QPointF(x, y + QFontMetricsF(fuente_, &dispositivo_).ascent()), texto);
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

void LienzoQt::fijaColor(TColor color)
{
    QPen pluma = pintor_.pen();
    pluma.setColor(QColor(color.rojo, color.verde, color.azul));
    pintor_.setPen(pluma);
}

void LienzoQt::fijaGrosor(int pixeles)
{
    QPen pluma = pintor_.pen();
    pluma.setWidth(std::max(1, pixeles));
    // A wide line ends where it is told to, not half its width beyond.
    pluma.setCapStyle(Qt::FlatCap);
    pintor_.setPen(pluma);
}

void LienzoQt::rectangulo(int x, int y, int ancho, int alto, bool relleno)
{
    if (relleno)
        pintor_.fillRect(QRect(x, y, ancho, alto), pintor_.pen().color());
    else
        pintor_.drawRect(QRect(x, y, ancho, alto));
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

QString CreadorPdf()
{
    return Textos::TituloPrincipal + QLatin1Char(' ') + Textos::Version;
}

namespace {
// A text string of the PDF format: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray CadenaPdf(const QString &texto)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : texto) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return '<' + bytes.toHex().toUpper() + '>';
}
} // namespace

QByteArray ConDatosPdf(const QByteArray &pdf, const TDatosPdf &datos)
{
    // The last cross-reference table and its trailer: the update points back to them.
    static const QRegularExpression Inicio(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression Tamano(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression Raiz(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const QString texto = QString::fromLatin1(pdf);
    const auto inicio = Inicio.match(texto);
    const qsizetype trailer = texto.lastIndexOf(QStringLiteral("trailer"));
    if (!inicio.hasMatch() || trailer < 0)
        return pdf;
    const auto tamano = Tamano.match(texto, trailer);
    const auto raiz = Raiz.match(texto, trailer);
    if (!tamano.hasMatch() || !raiz.hasMatch())
        return pdf;
    const int objeto = tamano.captured(1).toInt();
    QByteArray agregado = "\n";
    const qsizetype lugar = pdf.size() + agregado.size();
    agregado += QByteArray::number(objeto) + " 0 obj\n<< /Title " + CadenaPdf(datos.titulo) + " /Author "
        + CadenaPdf(datos.autor) + " /Creator " + CadenaPdf(CreadorPdf()) + " /Producer "
        + CadenaPdf(CreadorPdf()) + " >>\nendobj\n";
    const qsizetype tabla = pdf.size() + agregado.size();
    agregado += "xref\n" + QByteArray::number(objeto) + " 1\n"
        + QByteArray::number(lugar).rightJustified(10, '0') + " 00000 n \n";
    agregado += "trailer\n<< /Size " + QByteArray::number(objeto + 1) + " /Root " + raiz.captured(1).toLatin1()
        + " /Info " + QByteArray::number(objeto) + " 0 R /Prev " + inicio.captured(1).toLatin1() + " >>\nstartxref\n"
        + QByteArray::number(tabla) + "\n%%EOF\n";
    return pdf + agregado;
}

QPageLayout DisposicionPdf()
{
    return QPageLayout(TamanoPapelLocal(), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

QByteArray PdfDePagina(const std::function<void(Lienzo &)> &pagina, const TDatosPdf &datos,
                       const QPageLayout &disposicion)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter escritor(&bytes);
        escritor.setTitle(datos.titulo);
        escritor.setCreator(CreadorPdf());
        escritor.setResolution(LienzoQt::Resolucion);
        escritor.setPageLayout(disposicion);
        LienzoQt lienzo(escritor, LienzoQt::Resolucion);
        pagina(lienzo);
    }
    return ConDatosPdf(bytes.data(), datos);
}

QString ImprimePdf(const QString &ruta, const std::function<void(Lienzo &)> &pagina, const TDatosPdf &datos,
                   const QPageLayout &disposicion)
{
    return GuardaBytes(PdfDePagina(pagina, datos, disposicion), ruta, ObjetoGuardado::Archivo);
}

namespace {
// Characters XML 1.0 does not allow: C0 controls but tab, LF and CR; U+FFFE, U+FFFF.
bool noAdmitidoEnXml(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// A text as XML character data: markup escaped, characters XML cannot hold (and
// unpaired surrogates) as U+FFFD.
QString TextoXml(const QString &texto)
{
    QString limpio = texto;
    for (qsizetype i = 0; i < limpio.size(); ++i) {
        const QChar c = limpio[i];
        if (c.isHighSurrogate() && i + 1 < limpio.size() && limpio[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || noAdmitidoEnXml(c.unicode()))
            limpio[i] = QChar::ReplacementCharacter;
    }
    return limpio.toHtmlEscaped();
}

// The generator's UTF-8 with every character XML cannot hold as U+FFFD: control bytes
// never occur inside a multi-byte sequence, so each is one character.
QByteArray XmlAdmitido(const QByteArray &xml)
{
    static const QByteArray sustituto = QStringLiteral("\uFFFD").toUtf8();
    QByteArray limpio;
    limpio.reserve(xml.size());
    for (qsizetype i = 0; i < xml.size(); ++i) {
        const char c = xml[i];
        if (noAdmitidoEnXml(static_cast<unsigned char>(c))) {
            limpio += sustituto;
        } else if (c == '\xEF' && i + 2 < xml.size() && xml[i + 1] == '\xBF' && (xml[i + 2] == '\xBE' || xml[i + 2] == '\xBF')) {
            limpio += sustituto; // U+FFFE, U+FFFF
            i += 2;
        } else {
            limpio += c;
        }
    }
    return limpio;
}
} // namespace

QByteArray SvgDeDibujo(QSize tamano, const QString &titulo, const std::function<void(Lienzo &)> &dibujo)
{
    constexpr int Pantalla = 96;
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generador;
        generador.setOutputDevice(&bytes);
        generador.setSize(tamano);
        generador.setViewBox(QRect(QPoint(0, 0), tamano));
        generador.setResolution(Pantalla);
        // The generator writes the title as it is given, the drawn texts escaped.
        generador.setTitle(TextoXml(titulo));
        LienzoQt lienzo(generador, Pantalla);
        lienzo.iniciaDocumento();
        lienzo.fijaColor(TColor{255, 255, 255});
        lienzo.rectangulo(0, 0, tamano.width(), tamano.height(), true);
        dibujo(lienzo);
        lienzo.terminaDocumento();
    }
    return XmlAdmitido(bytes.data());
}

QString ImprimeSvg(const QString &ruta, QSize tamano, const QString &titulo,
                   const std::function<void(Lienzo &)> &dibujo)
{
    return GuardaBytes(SvgDeDibujo(tamano, titulo, dibujo), ruta, ObjetoGuardado::Archivo);
}
