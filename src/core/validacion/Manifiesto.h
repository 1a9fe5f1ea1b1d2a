// The installation's check: every file a manifest of SHA-256 sums names, in
// sha256sum's own format ("<64 hex digits>  <path>", paths relative to a base folder),
// so `sha256sum -c` reads the same file. The install writes one for the prefix, the
// build one for the build tree (cmake/Manifiesto.cmake). A manifest anyone who changes
// the files can also rewrite, so the check also names what it does not list in the
// program's own folders, and the build's identifier and the manifest's own sum are
// printed for the laboratory to compare with those the package states.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Sobrante: under the program's own folders and not in the manifest.
enum class EstadoArchivoIQ { Correcto, Modificado, Falta, Sobrante };

struct TArchivoIQ {
    QString ruta; // as the manifest names it
    EstadoArchivoIQ estado = EstadoArchivoIQ::Falta;
};

// The sums one check has taken, by absolute path: a file it names twice (the executable
// and its modules, in the build's identifier and in the manifest) is read once.
class SumasDeArchivos {
public:
    // As Sha256DeArchivo.
    QString de(const QString &ruta);

private:
    QHash<QString, QString> sumas_;
};

// Each file of the manifest, in its order. Throws ErrorAplicacion when the manifest
// cannot be read, holds no file, or a line is not of the form above. sumas: those this
// check took already, kept for it.
QList<TArchivoIQ> CompruebaManifiesto(const QString &manifiesto, const QString &base,
                                      SumasDeArchivos *sumas = nullptr);

// A file's SHA-256 in lower-case hexadecimal; empty when it cannot be read.
QString Sha256DeArchivo(const QString &ruta);

// A data file's whole bytes (a manifest, the expected results), which the study files' size
// limit does not bound. Throws ErrorAplicacion with the system's reason.
QByteArray LeeDatos(const QString &ruta);

// Every file under the folders (relative to base, recursively, links included) that the
// manifest does not name, but for those excepted (absolute paths), in name order, as
// Sobrante. A folder that does not exist holds none.
QList<TArchivoIQ> ArchivosSobrantes(const QList<TArchivoIQ> &manifiesto, const QString &base,
                                    const QStringList &carpetas, const QStringList &excepto);

// The build's identifier: the SHA-256 of one line "<SHA-256>  <file's name>\n" per file,
// in the order given (the executable, then each module in name order), as sha256sum run in
// each file's own folder writes them, all piped to sha256sum; empty when a file cannot be
// read.
QString IdentificadorCompilacion(const QStringList &archivos, SumasDeArchivos *sumas = nullptr);

// "correcto", "modificado", "falta", "sobrante".
QString TextoEstado(EstadoArchivoIQ estado);
