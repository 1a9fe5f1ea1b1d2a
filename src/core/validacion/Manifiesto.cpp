/*
 * Compares the files on disk with a manifest of SHA-256 sums, finds those it does not name, and
 * reduces a list of files to one identifying sum. CompruebaManifiesto gives each manifest line a
 * state, and its list is what ArchivosSobrantes takes to know the named files, so it runs first.
 * An unreadable file has an empty sum, which becomes Falta or an empty identifier, whereas an
 * unreadable or malformed manifest throws. One SumasDeArchivos handed to both CompruebaManifiesto
 * and IdentificadorCompilacion spares reading the same file twice.
 */
#include "core/validacion/Manifiesto.h"

#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/Sha256.h"
#include "core/validacion/TextosValidacion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cctype>

QString Sha256DeArchivo(const QString &ruta)
{
    QFile archivo(ruta);
    if (!QFileInfo(ruta).isFile() || !archivo.open(QIODevice::ReadOnly))
        return {};
    Sha256Incremental suma;
    QByteArray bloque(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 leidos = archivo.read(bloque.data(), bloque.size());
        // A read that fails midway gives no sum, since the sum of a part would pass for that of a
        // modified file. An empty file is another matter: its first read returns 0 and it gets the
        // sum of no bytes.
        if (leidos < 0)
            return {};
        if (leidos == 0)
            break;
        suma.agrega(QByteArrayView(bloque.constData(), leidos));
    }
    return QString::fromLatin1(Hexadecimal(suma.resultado()));
}

QString SumasDeArchivos::de(const QString &ruta)
{
    const QString clave = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    if (const auto hecha = sumas_.constFind(clave); hecha != sumas_.cend())
        return *hecha;
    // The empty sum of an unreadable file is kept too, so a file that appears or changes later
    // still gets its first answer: a new check needs a new object.
    return *sumas_.insert(clave, Sha256DeArchivo(ruta));
}

QByteArray LeeDatos(const QString &ruta)
{
    QFile archivo(ruta);
    if (!QFileInfo(ruta).isFile())
        throw ErrorAplicacion(QStringLiteral("no existe"));
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorAplicacion(archivo.errorString());
    QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        throw ErrorAplicacion(archivo.errorString());
    return bytes;
}

QList<TArchivoIQ> CompruebaManifiesto(const QString &manifiesto, const QString &base, SumasDeArchivos *sumas)
{
    QByteArray bytes;
    try {
        bytes = LeeDatos(manifiesto);
    } catch (const ErrorAplicacion &e) {
        throw ErrorAplicacion(MensajesValidacion::ManifiestoIlegible.arg(manifiesto, e.mensaje()));
    }
    const QDir raiz(base);
    QList<TArchivoIQ> archivos;
    int numero = 0;
    for (QByteArray linea : bytes.split('\n')) {
        ++numero;
        if (linea.endsWith('\r'))
            linea.chop(1);
        // The newline that ends the last line leaves an empty piece after the split. Blank lines
        // are skipped but counted, so the number in the error is the one an editor shows.
        if (linea.isEmpty())
            continue;
        // Two blanks (text mode) or a blank and an asterisk (binary mode), as sha256sum writes.
        const QByteArray suma = linea.left(64);
        const bool hexadecimal = suma.size() == 64
            && std::all_of(suma.cbegin(), suma.cend(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        // 64 digits, two separators and at least one character of path make 67; the size is tested
        // before positions 64 and 65 are read.
        if (!hexadecimal || linea.size() < 67 || linea[64] != ' ' || (linea[65] != ' ' && linea[65] != '*'))
            throw ErrorAplicacion(MensajesValidacion::ManifiestoMalFormado.arg(manifiesto).arg(numero));
        TArchivoIQ a;
        a.ruta = QString::fromUtf8(linea.mid(66));
        const QString ruta = raiz.filePath(a.ruta);
        const QString real = sumas ? sumas->de(ruta) : Sha256DeArchivo(ruta);
        // The manifest's digits may be capitals: they are lowered here because the computed sum is
        // in lower case.
        a.estado = real.isEmpty() ? EstadoArchivoIQ::Falta
            : real == QString::fromLatin1(suma.toLower()) ? EstadoArchivoIQ::Correcto
                                                           : EstadoArchivoIQ::Modificado;
        archivos << a;
    }
    if (archivos.isEmpty())
        throw ErrorAplicacion(MensajesValidacion::ManifiestoVacio.arg(manifiesto));
    return archivos;
}

QString TextoEstado(EstadoArchivoIQ estado)
{
    switch (estado) {
    case EstadoArchivoIQ::Correcto:
        return QStringLiteral("correcto");
    case EstadoArchivoIQ::Modificado:
        return QStringLiteral("modificado");
    case EstadoArchivoIQ::Sobrante:
        return QStringLiteral("sobrante");
    case EstadoArchivoIQ::Falta:
        break;
    }
    return QStringLiteral("falta");
}

QList<TArchivoIQ> ArchivosSobrantes(const QList<TArchivoIQ> &manifiesto, const QString &base,
                                    const QStringList &carpetas, const QStringList &excepto)
{
    const QDir raiz(base);
    QSet<QString> nombrados;
    for (const TArchivoIQ &a : manifiesto)
        nombrados.insert(QDir::cleanPath(a.ruta));
    QSet<QString> exceptuados;
    for (const QString &e : excepto)
        exceptuados.insert(QFileInfo(e).absoluteFilePath());
    QStringList sobran;
    for (const QString &carpeta : carpetas) {
        // Without Hidden, a dot-file left in the program's folders would go unlisted.
        QDirIterator it(raiz.filePath(carpeta), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QString relativa = QDir::cleanPath(raiz.relativeFilePath(ruta));
            if (!nombrados.contains(relativa) && !exceptuados.contains(QFileInfo(ruta).absoluteFilePath()))
                sobran << relativa;
        }
    }
    sobran.sort();
    // Folders may overlap: given "lib" and "lib/x", the file lib/x/a is found twice and listed
    // once.
    sobran.removeDuplicates();
    QList<TArchivoIQ> lista;
    for (const QString &ruta : std::as_const(sobran))
        lista << TArchivoIQ{ruta, EstadoArchivoIQ::Sobrante};
    return lista;
}

QString IdentificadorCompilacion(const QStringList &archivos, SumasDeArchivos *sumas)
{
    QByteArray lineas;
    for (const QString &archivo : archivos) {
        const QString suma = sumas ? sumas->de(archivo) : Sha256DeArchivo(archivo);
        if (suma.isEmpty())
            return {};
        // Only the file's name enters the line, so the same files in another folder give the same
        // identifier, while a renamed file or another order changes it.
        lineas += suma.toLatin1() + "  " + QFile::encodeName(QFileInfo(archivo).fileName()) + '\n';
    }
    return QString::fromLatin1(Hexadecimal(Sha256De(lineas)));
}
