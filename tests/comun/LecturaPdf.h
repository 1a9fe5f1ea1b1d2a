// What the tests read back from the PDF files the program writes, with poppler-utils'
// tools: the text (pdftotext) and the first page's pixels (pdftoppm).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text pdftotext reads with these options ("-layout": laid out as on the page;
// "-bbox": every word with its box, as HTML); empty when pdftotext is missing or fails.
QString TextoPdf(const QString &ruta, const QStringList &opciones = {QStringLiteral("-layout")});

// A page as grey pixels: a byte a pixel (0 black, 255 white), row by row.
struct TPaginaGris {
    int ancho = 0, alto = 0;
    QByteArray pixeles;

    bool isNull() const { return pixeles.isEmpty(); }
    bool operator==(const TPaginaGris &) const = default;
    int gris(int x, int y) const { return quint8(pixeles[qsizetype(y) * ancho + x]); }
    // The rows above fila.
    QByteArray arriba(int fila) const { return pixeles.left(qsizetype(fila) * ancho); }
};

// The first page of a PDF as pdftoppm renders it in grey at ppp dots per inch, with
// these options more (as "-aa no"); written beside it (PDF.pgm). Null when pdftoppm is
// missing or fails.
TPaginaGris PaginaEnGris(const QString &pdf, int ppp, const QStringList &opciones = {});
