// A canvas that records every operation as a line of text, for comparing a page
// with its model. Texts are 1/2 em wide per character, so widths are predictable.
#pragma once

#include "core/print/Lienzo.h"

#include <QRegularExpression>
#include <QStringList>

class LienzoRegistro : public Lienzo {
public:
    explicit LienzoRegistro(int dpi = 600, int ancho = 4800) : dpi_(dpi), ancho_(ancho) {}

    QStringList operaciones;
    int trabajos = 0;  // jobs started
    int abiertos = 0;  // jobs started and not ended

    void iniciaDocumento() override { operaciones << QStringLiteral("inicia"); ++trabajos; ++abiertos; }
    void terminaDocumento() override { operaciones << QStringLiteral("termina"); --abiertos; }
    void nuevaPagina() override { operaciones << QStringLiteral("pagina"); }
    int anchoPagina() const override { return ancho_; }
    void fijaFuente(const QString &nombre, int puntos) override
    {
        puntos_ = puntos;
        operaciones << QStringLiteral("fuente %1 %2").arg(nombre).arg(puntos);
    }
    int altoFuente() const override { return AltoDeFuente(puntos_, dpi_); }
    int tamanoFuente() const override { return PuntosDeAlto(altoFuente(), dpi_); }
    int anchoTexto(const QString &texto) const override { return int(texto.size()) * -altoFuente() / 2; }
    // "texto <points> <x> <y> <text>"
    void escribe(int x, int y, const QString &texto) override
    {
        operaciones << QStringLiteral("texto %1 %2 %3 %4").arg(puntos_).arg(x).arg(y).arg(texto);
    }
    void mueveA(int x, int y) override { operaciones << QStringLiteral("mueve %1 %2").arg(x).arg(y); }
    void lineaA(int x, int y) override { operaciones << QStringLiteral("linea %1 %2").arg(x).arg(y); }
    void fijaColor(TColor c) override
    {
        operaciones << QStringLiteral("color %1 %2 %3").arg(c.rojo).arg(c.verde).arg(c.azul);
    }
    void fijaGrosor(int pixeles) override { operaciones << QStringLiteral("grosor %1").arg(pixeles); }
    // "rectangulo <x> <y> <width> <height> relleno|borde"
    void rectangulo(int x, int y, int ancho, int alto, bool relleno) override
    {
        operaciones << QStringLiteral("rectangulo %1 %2 %3 %4 %5")
                           .arg(x)
                           .arg(y)
                           .arg(ancho)
                           .arg(alto)
                           .arg(relleno ? QStringLiteral("relleno") : QStringLiteral("borde"));
    }

    QStringList textos() const { return operaciones.filter(QRegularExpression(QStringLiteral("^texto "))); }

    // Every pair of texts of one page whose boxes (as this canvas measures them: 1/2 em a
    // character, the font's height) overlap, as "«a» / «b»"; empty texts have no box.
    QStringList textosEncimados() const
    {
        struct Caja {
            int x, y, ancho, alto;
            QString texto;
        };
        QStringList encimados;
        QList<Caja> pagina;
        for (const QString &op : operaciones) {
            if (op == QLatin1String("pagina") || op == QLatin1String("inicia")) {
                pagina.clear();
                continue;
            }
            if (!op.startsWith(QLatin1String("texto ")))
                continue;
            const QStringList p = op.split(QLatin1Char(' '));
            const QString texto = op.section(QLatin1Char(' '), 4);
            const int alto = -AltoDeFuente(p[1].toInt(), dpi_);
            const Caja caja{p[2].toInt(), p[3].toInt(), int(texto.size()) * alto / 2, alto, texto};
            if (texto.isEmpty())
                continue;
            for (const Caja &otra : std::as_const(pagina))
                if (caja.x < otra.x + otra.ancho && otra.x < caja.x + caja.ancho && caja.y < otra.y + otra.alto
                    && otra.y < caja.y + caja.alto)
                    encimados << QStringLiteral("«%1» / «%2»").arg(otra.texto, caja.texto);
            pagina << caja;
        }
        return encimados;
    }

private:
    int dpi_;
    int ancho_;
    int puntos_ = 0;
};
