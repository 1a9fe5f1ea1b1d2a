// Build tool: draws a square SVG picture as a PNG of the given side, for the icon theme's
// fixed sizes (desktops without an SVG loader take those).
//   pinta_icono ENTRADA.svg SALIDA.png LADO
// Exit status 0 when the PNG is written, 1 otherwise, with the reason on standard error.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("Uso: pinta_icono ENTRADA.svg SALIDA.png LADO\n", stderr);
        return 1;
    }
    const QString entrada = QString::fromLocal8Bit(argv[1]);
    const QString salida = QString::fromLocal8Bit(argv[2]);
    bool numero = false;
    const int lado = QString::fromLocal8Bit(argv[3]).toInt(&numero);
    if (!numero || lado < 1 || lado > 1024) {
        std::fprintf(stderr, "pinta_icono: lado no válido: %s\n", argv[3]);
        return 1;
    }
    QSvgRenderer dibujo(entrada);
    if (!dibujo.isValid()) {
        std::fprintf(stderr, "pinta_icono: no se pudo leer %s\n", argv[1]);
        return 1;
    }
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        dibujo.setAspectRatioMode(Qt::KeepAspectRatio);
        dibujo.render(&pintor, QRectF(0, 0, lado, lado));
    }
    if (!imagen.save(salida, "PNG")) {
        std::fprintf(stderr, "pinta_icono: no se pudo escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}
