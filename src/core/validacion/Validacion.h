// The validation kit: a heading that says what ran where and when, the installation's
// check (IQ), the operational check (OQ) and, when asked, the laboratory's own studies
// (PQ), computed once as lines that the command line prints, the window shows and the
// PDF page draws; the last line is exactly "Resultado: CONFORME" or
// "Resultado: NO CONFORME".
#pragma once

#include "core/print/Lienzo.h"
#include "core/registro/Registro.h"
#include "core/validacion/CalificacionOperacional.h"
#include "core/validacion/Manifiesto.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Where the running program's manifest and reference studies are. Installed: the
// manifest and the references under the data folder (relative to the program's folder
// as the install lays it out), paths relative to the prefix. In a build tree: the
// build's manifest beside the program, paths relative to the build folder.
struct TUbicacionValidacion {
    QString manifiesto;  // the manifest's path (it may be missing)
    QString base;        // the folder its paths are relative to
    QString referencias; // the reference studies' folder
    bool instalado = true;
    QStringList modulos; // the program's modules (paths), which the build's identifier covers
    QStringList propias; // the program's own folders (relative to base): a file there the manifest lacks is sobrante
    // The page the install writes with the build's identifier and the manifest's sum, which
    // no manifest can list; empty where there is none (a build tree).
    QString identificacion;
};
TUbicacionValidacion UbicacionDe(const QString &carpetaPrograma);

struct TPedidoValidacion {
    TUbicacionValidacion ubicacion;
    QString ejecutable; // the running program's file, whose SHA-256 identifies the build
    QString estudios;   // the laboratory's folder (--estudios); empty for none
    // The record in use that gets the report's entry, and its head before it; none when
    // there is no record.
    QString direccionRegistro;
    TAnclaRegistro registro;
    // That record's store, for the checks of a PostgreSQL record's server; none otherwise.
    AlmacenRegistro *almacen = nullptr;
};

struct TInformeValidacion {
    QStringList lineas;
    bool conforme = false;
    int archivos = 0, archivosMal = 0; // IQ: files checked, modified or missing
    int casos = 0, casosMal = 0;       // OQ and PQ: cases run, cases that differ
    QString instante;                  // the heading's date and time
    QString usuario;                   // who ran it: the PDF's author
};

// The heading's facts (and, with a record in use, the record and its head): name and
// version, the build's identifier (the executable and every module) and the manifest's
// SHA-256, the date and time with its offset, machine, operating system, user, and the
// versions of Qt, SQLite, libsodium and the PostgreSQL client library found now (the last
// only when present). sumas: the files' sums this check takes, kept for it.
QList<QPair<QString, QString>> DatosDeEjecucion(const QString &ejecutable, const TUbicacionValidacion &ubicacion,
                                                SumasDeArchivos *sumas = nullptr);

// The installation's check: each file of the manifest, then each file of the program's own
// folders it does not list (sobrante), then the identification page, which must state the
// build's identifier and the manifest's sum as the heading gives them ("SHA-256 …"). Throws
// ErrorAplicacion when the manifest cannot be read.
QList<TArchivoIQ> CalificaInstalacion(const TUbicacionValidacion &ubicacion, const QString &compilacion,
                                     const QString &sumaManifiesto, SumasDeArchivos *sumas = nullptr);

// Runs every check and lays out the report. Never throws: a check that cannot run is a
// difference of the report, which then does not conform.
TInformeValidacion Valida(const TPedidoValidacion &pedido);

// The report's entry in the record: action "validación de la instalación", its result
// and counts in the details, the report's SHA-256.
TEntrada RegistraValidacion(Registro &registro, const TInformeValidacion &informe);

// The report as pages: the pages' header, the lines in a fixed-pitch font, as many pages
// as they take, each with "Página n de m" in its foot. One job.
void ImprimeValidacion(Lienzo &lienzo, const QStringList &lineas);
