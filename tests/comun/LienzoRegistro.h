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
    void rectangulo(int x, int y, int ancho, int alto, bool relleno) override;

    QStringList textos() const;

    // Every pair of texts of one page whose boxes (as this canvas measures them: 1/2 em a
    // character, the font's height) overlap, as "«a» / «b»"; empty texts have no box.
    QStringList textosEncimados() const;

private:
    int dpi_;
    int ancho_;
    int puntos_ = 0;
};
