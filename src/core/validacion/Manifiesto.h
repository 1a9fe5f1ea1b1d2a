// The installation's check: every file a manifest of SHA-256 sums names, in
// sha256sum's own format ("<64 hex digits>  <path>", paths relative to a base folder),
// so `sha256sum -c` reads the same file. The install writes one for the prefix, the
// build one for the build tree (cmake/Manifiesto.cmake).
#pragma once

#include <QHash>
#include <QList>
#include <QString>

enum class EstadoArchivoIQ { Correcto, Modificado, Falta };

struct TArchivoIQ {
    QString ruta; // as the manifest names it
    EstadoArchivoIQ estado = EstadoArchivoIQ::Falta;
};

// Each file of the manifest, in its order. Throws ErrorAplicacion when the manifest
// cannot be read, holds no file, or a line is not of the form above.
// hechas: files this run hashed already (absolute path, sum), not read again.
QList<TArchivoIQ> CompruebaManifiesto(const QString &manifiesto, const QString &base,
                                      const QHash<QString, QString> &hechas = {});

// A file's SHA-256 in lower-case hexadecimal; empty when it cannot be read.
QString Sha256DeArchivo(const QString &ruta);

// A data file's whole bytes (a manifest, the expected results), which the study files' size
// limit does not bound. Throws ErrorAplicacion with the system's reason.
QByteArray LeeDatos(const QString &ruta);

// "correcto", "modificado", "falta".
QString TextoEstado(EstadoArchivoIQ estado);
