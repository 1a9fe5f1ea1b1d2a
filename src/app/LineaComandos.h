// Batch work from the command line, with no window and no display: the report of a
// study file on standard output, one printed page of it as a PDF file, its interval
// plot as SVG, or an export of one or more files in a format of the export table. Each
// returns the process's exit status and writes the system's message to the error stream
// on any failure (file, completeness check, calculation, printing); an export of several
// files carries each file's message in its own output instead. A PDF or SVG named "-"
// goes to standard output; any other goes through the checked save. A study that may
// be cut short is read with one warning line on the error stream.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>

struct TFormatoExportacion;
class CriteriosDeLectura;
class FirmasDeLectura;
class Lienzo;
class QCoreApplication;

// What the modes that draw take from Qt Gui, given by the program's drawing part: the
// command line itself loads Qt Core only.
struct TDibujo {
    // The application object the drawing needs (a QGuiApplication: fonts).
    std::unique_ptr<QCoreApplication> (*aplicacion)(int &argc, char *argv[]);
    // The pages as a PDF's bytes, with the file's title and author (PdfDePagina).
    QByteArray (*pdf)(const std::function<void(Lienzo &)> &paginas, const QString &titulo, const QString &autor);
    // One picture as an SVG file's bytes (SvgDeDibujo).
    QByteArray (*svg)(QSize tamano, const QString &titulo, const std::function<void(Lienzo &)> &dibujo);
    // A document of several pages into a PDF file (ImprimeDocumentoPdf).
    QString (*documentoPdf)(const QString &ruta, const QString &titulo, const QString &autor,
                            const std::function<void(Lienzo &, const std::function<void()> &nuevaPagina)> &documento);
};

// Standard output for the batch modes: every byte goes to the system at once through
// the checked write; the first failure (a full disk, a closed pipe's reader gone) is
// kept for the mode to report, and nothing more is written after it.
class SalidaEstandar : public QIODevice {
public:
    SalidaEstandar();
    // The message of the first failure, as the error box shows it.
    const std::optional<QString> &fallo() const { return fallo_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *datos, qint64 cuantos) override;

private:
    std::optional<QString> fallo_;
};

// The report, the results page and the JSON of a study carry its signatures when firmas
// finds them in the record (the study's bytes are read once, for both). Every mode that
// shows results judges the study by the criterion criterios gives for it, when it gives one.
int InformeEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores,
                    FirmasDeLectura *firmas = nullptr, CriteriosDeLectura *criterios = nullptr);

// One page, or all of them in one file (the equivalence page among them only when a
// criterion is in force). Every mode runs the completeness check first, so a draft is
// refused with its message. Every page carries the signatures firmas finds, and a
// recorded study's PDF is recorded as its issue. The equivalence page alone needs a
// criterion in force.
enum class PaginaPdf { InfoGeneral, Resultados, Grafica, Todas, Equivalencia };
int PaginaEnPdf(const TDibujo &dibujo, PaginaPdf pagina, const QString &pdf, const QString &archivo,
                QTextStream &salida, QTextStream &errores, FirmasDeLectura *firmas = nullptr,
                CriteriosDeLectura *criterios = nullptr);

int GraficaEnSvg(const TDibujo &dibujo, const QString &svg, const QString &archivo, QTextStream &salida,
                 QTextStream &errores, FirmasDeLectura *registro = nullptr, CriteriosDeLectura *criterios = nullptr);

// The files in the format, on standard output as its bytes, all in this one process.
// Without variosEstudios the one file's failure goes to the error stream instead, with
// status 1; with it every file is written and the status is 1 when any failed.
int ExportaEnSalida(const TFormatoExportacion &formato, const QStringList &archivos, QTextStream &salida,
                    QTextStream &errores, FirmasDeLectura *firmas = nullptr, CriteriosDeLectura *criterios = nullptr);

// Qt's own notices (a missing runtime folder, a font it had to replace) kept off the
// terminal: a batch mode's error stream holds its messages and nothing else.
void CallaAvisosDeQt();
