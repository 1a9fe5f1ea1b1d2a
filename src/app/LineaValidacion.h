// The validation kit on the command line: --validar [--pdf OUT.pdf] [--estudios FOLDER].
// The report to standard output (and as a PDF), its result added to the record in use
// when there is one; status 0 only when the report conforms.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

struct TDibujo;

class OpcionesValidacion {
public:
    void agrega(QCommandLineParser &lector) const;
    bool pedido(const QCommandLineParser &lector) const;
    // Whether the PDF is asked for: it needs the Gui application.
    bool conPdf(const QCommandLineParser &lector) const;
    // --pdf or --estudios without --validar.
    bool sueltas(const QCommandLineParser &lector) const;
    // dibujo: the modes that draw, needed only for the PDF.
    int ejecuta(const QCommandLineParser &lector, const QString &registro, QTextStream &salida,
                QTextStream &errores, const TDibujo *dibujo) const;

private:
    QCommandLineOption validar_{QStringLiteral("validar"),
                                QStringLiteral("Valida la instalación: comprueba cada archivo instalado contra su"
                                               " manifiesto (IQ) y los estudios de referencia y el registro (OQ);"
                                               " el estado es 0 sólo si el resultado es CONFORME.")};
    QCommandLineOption pdf_{QStringLiteral("pdf"),
                            QStringLiteral("Con --validar, escribe también el informe en el archivo PDF."),
                            QStringLiteral("PDF")};
    QCommandLineOption estudios_{QStringLiteral("estudios"),
                                 QStringLiteral("Con --validar, corre también los estudios del laboratorio de la"
                                                " carpeta con los veredictos de su veredictos.txt (PQ)."),
                                 QStringLiteral("CARPETA")};
};

struct TOpcionesValidar {
    QString pdf;      // empty: no PDF
    QString estudios; // empty: no laboratory studies
    QString registro; // --registro's address; empty for the one in force
};

// The mode's whole work, given its options and the streams; the PDF is drawn through
// dibujo, which a PDF asks for.
int ValidaEnSalida(const TOpcionesValidar &opciones, QTextStream &salida, QTextStream &errores,
                   const TDibujo *dibujo);
