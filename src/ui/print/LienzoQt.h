// The canvas over a QPainter on a QPrinter. The printer is driven at 600 dpi so
// that the page's fixed 12-pixel column unit lands where the page was designed on
// every printer; "ARIAL" is whatever fontconfig resolves it to. Needs a
// QGuiApplication (fonts).
#pragma once

#include "core/print/Lienzo.h"

#include <QFont>
#include <QPainter>
#include <QPageSize>
#include <QPoint>
#include <functional>

class QPrinter;

class LienzoQt : public Lienzo {
public:
    static constexpr int Resolucion = 600;

    // Sets the printer's resolution; the printer must outlive the canvas.
    explicit LienzoQt(QPrinter &impresora);
    ~LienzoQt() override;

    // Throws ErrorAplicacion when the printer refuses the job.
    void iniciaDocumento() override;
    void terminaDocumento() override;
    int anchoPagina() const override;
    void fijaFuente(const QString &nombre, int puntos) override;
    int altoFuente() const override;
    int tamanoFuente() const override;
    int anchoTexto(const QString &texto) const override;
    void escribe(int x, int y, const QString &texto) override;
    void mueveA(int x, int y) override;
    void lineaA(int x, int y) override;

    // Whether a job was started; abandons a job left open (also on destruction).
    bool iniciado() const { return iniciado_; }
    void abandona();

private:
    QPrinter &impresora_;
    QPainter pintor_;
    QFont fuente_;
    int puntos_ = 0;
    QPoint posicion_;
    bool iniciado_ = false;
    double escala_ = 1; // printer pixels per 600-dpi pixel, when the driver refuses 600
};

// The paper size of the environment's locale (LC_PAPER), A4 when it says nothing.
QPageSize TamanoPapelLocal();

// Prints one page, drawn by pagina, to a PDF file at 600 dpi on the locale's paper.
// Throws ErrorAplicacion when the file cannot be written or pagina throws; a file
// left half-written is removed.
void ImprimePdf(const QString &ruta, const std::function<void(Lienzo &)> &pagina);
