#include "core/files/GuardadoSeguro.h"
#include "core/comun/Textos.h"
#include "core/files/LlamadasArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>

namespace {
// errno as the failing call left it, or a plain I/O error when the call left none.
int codigoSistema()
{
    return errno != 0 ? errno : EIO;
}

[[noreturn]] void fallaSistema()
{
    throw ErrorDeArchivo(codigoSistema());
}

// One step of the table with errno cleared, so that a failure reports its own code.
template <typename F, typename... A>
auto llama(F funcion, A... argumentos)
{
    errno = 0;
    return funcion(argumentos...);
}

void compruebaNombre(const QString &ruta)
{
    if (ruta.isEmpty() || ruta.contains(QChar(0)) || QFileInfo(ruta).fileName().isEmpty())
        throw ErrorDeArchivo(EINVAL);
}

QString claseDe(mode_t modo)
{
    if (S_ISDIR(modo))
        return Mensajes::ClaseCarpeta;
    if (S_ISFIFO(modo))
        return Mensajes::ClaseTuberia;
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return Mensajes::ClaseDispositivo;
    if (S_ISSOCK(modo))
        return Mensajes::ClaseSocket;
    return Mensajes::ClaseOtra;
}

// accion: Mensajes::AccionAbrir or Mensajes::AccionGuardar.
ErrorAplicacion noEsArchivo(const QString &accion, mode_t modo)
{
    return ErrorAplicacion(Mensajes::NoEsArchivo
                               .arg(accion, claseDe(modo)));
}

ErrorAplicacion cicloDeEnlaces(const QString &accion)
{
    return ErrorAplicacion(
        Mensajes::CicloDeEnlaces
            .arg(accion));
}

// tamano: the digits, or "más de N" when only a lower bound is known.
ErrorAplicacion archivoDemasiadoGrande(const QString &tamano)
{
    return ErrorAplicacion(
        Mensajes::ArchivoDemasiadoGrande
            .arg(tamano)
            .arg(Limites::BytesArchivo));
}

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

// The file that gets the new content: the target itself, or the file at the end of
// its links, in that file's own folder.
struct Destino {
    QByteArray carpeta;
    QByteArray nombre;          // within carpeta
    std::optional<mode_t> modo; // its permissions now; none for a new file
};

Destino partesDe(const QByteArray &ruta, std::optional<mode_t> modo)
{
    const qsizetype barra = ruta.lastIndexOf('/');
    if (barra < 0)
        return {QByteArrayLiteral("."), ruta, modo};
    return {barra == 0 ? QByteArrayLiteral("/") : ruta.left(barra), ruta.mid(barra + 1), modo};
}

Destino resuelveDestino(const QByteArray &ruta)
{
    const LlamadasArchivo &l = llamadasArchivo;
    struct stat info;
    if (llama(l.estado, ruta.constData(), &info) != 0) {
        const int codigo = codigoSistema();
        if (codigo == ELOOP)
            throw cicloDeEnlaces(Mensajes::AccionGuardar);
        if (codigo != ENOENT)
            throw ErrorDeArchivo(codigo);
        // Nothing there: a new file, unless the name is a link that leads nowhere.
        struct stat enlace;
        if (llama(l.estadoEnlace, ruta.constData(), &enlace) == 0) {
            if (S_ISLNK(enlace.st_mode))
                throw ErrorAplicacion(Mensajes::EnlaceRoto);
        } else if (errno != ENOENT && errno != ENOTDIR) {
            fallaSistema(); // a missing folder is reported when the folder is checked
        }
        return partesDe(ruta, std::nullopt);
    }
    if (!S_ISREG(info.st_mode))
        throw noEsArchivo(Mensajes::AccionGuardar, info.st_mode);
    const mode_t modo = info.st_mode & 07777;
    struct stat enlace;
    if (llama(l.estadoEnlace, ruta.constData(), &enlace) != 0)
        fallaSistema();
    if (!S_ISLNK(enlace.st_mode))
        return partesDe(ruta, modo);
    char *real = ::realpath(ruta.constData(), nullptr);
    if (!real)
        fallaSistema();
    const QByteArray final(real);
    std::free(real);
    return partesDe(final, modo);
}

// The write bits as well as access(): without them a file or folder is read-only
// for root too.
void compruebaEscritura(const QByteArray &ruta, mode_t modo)
{
    if (!(modo & (S_IWUSR | S_IWGRP | S_IWOTH)))
        throw ErrorDeArchivo(EACCES);
    if (llama(llamadasArchivo.accede, ruta.constData(), W_OK) != 0)
        fallaSistema();
}

constexpr char MarcaTemporal[] = ".guardando-";
constexpr qsizetype LetrasTemporal = 6;

// ".<name>.guardando-": the start of every temporary name of one target. A name too
// long for that keeps its start and a digest of the whole, always the same one.
QByteArray prefijoTemporal(const QByteArray &nombre)
{
    const QByteArray marca(MarcaTemporal);
    const qsizetype libre = NAME_MAX - 1 - marca.size() - LetrasTemporal;
    if (nombre.size() <= libre)
        return '.' + nombre + marca;
    quint64 resumen = 14695981039346656037ull; // FNV-1a
    for (char c : nombre) {
        resumen ^= static_cast<unsigned char>(c);
        resumen *= 1099511628211ull;
    }
    const QByteArray cola = '~' + QByteArray::number(resumen, 16).rightJustified(16, '0');
    qsizetype corte = libre - cola.size();
    while (corte > 0 && (static_cast<unsigned char>(nombre[corte]) & 0xC0) == 0x80)
        --corte; // at the start of a UTF-8 character
    return '.' + nombre.left(corte) + cola + marca;
}

constexpr char Letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool esTemporal(const QByteArray &nombre, const QByteArray &prefijo)
{
    if (nombre.size() != prefijo.size() + LetrasTemporal || !nombre.startsWith(prefijo))
        return false;
    for (qsizetype i = prefijo.size(); i < nombre.size(); ++i)
        if (!std::memchr(Letras, nombre[i], sizeof Letras - 1))
            return false;
    return true;
}

QByteArray nombreTemporal(const QByteArray &prefijo)
{
    QByteArray nombre = prefijo;
    for (qsizetype i = 0; i < LetrasTemporal; ++i)
        nombre += Letras[QRandomGenerator::global()->bounded(int(sizeof Letras - 1))];
    return nombre;
}

// Regular files of the target's temporary pattern: left by a save that never ended
// (killed, power cut). One that cannot go does not stop the save.
void quitaRestos(int carpeta, const QByteArray &prefijo)
{
    const int fd = ::openat(carpeta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    QList<QByteArray> restos;
    while (const dirent *e = ::readdir(dir))
        if (esTemporal(QByteArray(e->d_name), prefijo))
            restos.append(QByteArray(e->d_name));
    ::closedir(dir);
    for (const QByteArray &nombre : restos) {
        struct stat info;
        if (::fstatat(carpeta, nombre.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(carpeta, nombre.constData(), 0);
    }
}

// The folder and temporary file of one save: what is still open or named when the
// save stops is closed and removed.
struct Temporal {
    int carpeta = -1;
    int fd = -1;
    QByteArray nombre;
    Temporal() = default;
    ~Temporal()
    {
        if (fd >= 0)
            ::close(fd);
        if (!nombre.isEmpty())
            ::unlinkat(carpeta, nombre.constData(), 0);
        if (carpeta >= 0)
            ::close(carpeta);
    }
    Temporal(const Temporal &) = delete;
    Temporal &operator=(const Temporal &) = delete;
};

// The file's bytes, at most one past the bound: a file may hold more than its status
// said (it grew, or it is one of the system's files that report no size).
QByteArray leeHastaLimite(int fd, qsizetype tamano)
{
    constexpr qsizetype BytesMax = Limites::BytesArchivo;
    QByteArray bytes(std::min(tamano, BytesMax) + 1, Qt::Uninitialized);
    qsizetype leidos = 0;
    for (;;) {
        if (leidos == bytes.size()) {
            if (leidos > BytesMax)
                break;
            bytes.resize(std::min(leidos * 2, BytesMax + 1));
        }
        const ssize_t n = llama(llamadasArchivo.lee, fd, static_cast<void *>(bytes.data() + leidos),
                                size_t(bytes.size() - leidos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fallaSistema();
        if (n == 0)
            break;
        leidos += n;
    }
    if (leidos > BytesMax) {
        struct stat info;
        const bool conocido = ::fstat(fd, &info) == 0 && info.st_size > BytesMax;
        throw archivoDemasiadoGrande(conocido ? QString::number(info.st_size)
                                              : Mensajes::TamanoDesconocido.arg(BytesMax));
    }
    bytes.truncate(leidos);
    return bytes;
}
} // namespace

void GuardaBytes(const QByteArray &bytes, const QString &ruta, const std::function<void()> &antesDeReemplazar)
{
    compruebaNombre(ruta);
    const LlamadasArchivo &l = llamadasArchivo;
    const Destino destino = resuelveDestino(QFile::encodeName(ruta));
    if (destino.modo)
        compruebaEscritura(destino.carpeta + '/' + destino.nombre, *destino.modo);
    struct stat carpeta;
    if (llama(l.estado, destino.carpeta.constData(), &carpeta) != 0)
        fallaSistema();
    if (!S_ISDIR(carpeta.st_mode))
        throw ErrorDeArchivo(ENOTDIR);
    compruebaEscritura(destino.carpeta, carpeta.st_mode);

    Temporal t;
    t.carpeta = llama(l.abre, destino.carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (t.carpeta < 0)
        fallaSistema();
    const QByteArray prefijo = prefijoTemporal(destino.nombre);
    quitaRestos(t.carpeta, prefijo);

    // Owner-only until the old file's permissions are copied; a new file takes the
    // default that the umask allows.
    const mode_t modoInicial = destino.modo ? S_IRUSR | S_IWUSR : 0666;
    for (int intento = 1; t.fd < 0; ++intento) {
        const QByteArray nombre = nombreTemporal(prefijo);
        t.fd = llama(l.creaEn, t.carpeta, nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modoInicial);
        if (t.fd >= 0)
            t.nombre = nombre;
        else if (errno != EEXIST || intento == 100)
            fallaSistema();
    }
    // Every byte, through short writes: nothing is buffered above the system.
    for (qsizetype hechos = 0; hechos < bytes.size();) {
        const ssize_t n = llama(l.escribe, t.fd, static_cast<const void *>(bytes.constData() + hechos),
                                size_t(bytes.size() - hechos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fallaSistema();
        hechos += n;
    }
    if (destino.modo && llama(l.cambiaModo, t.fd, *destino.modo) != 0)
        fallaSistema();
    if (llama(l.sincroniza, t.fd) != 0) // data and permissions on disk before the rename
        fallaSistema();
    const int cerrado = llama(l.cierra, t.fd);
    t.fd = -1; // closed even when close fails
    if (cerrado != 0)
        fallaSistema();
    if (antesDeReemplazar)
        antesDeReemplazar();
    if (llama(l.renombra, t.carpeta, t.nombre.constData(), t.carpeta, destino.nombre.constData()) != 0)
        fallaSistema();
    t.nombre.clear(); // it is the study now
    // The rename lasts only once the folder is on disk; EINVAL: a file system that
    // cannot sync a folder.
    if (llama(l.sincronizaCarpeta, t.carpeta) != 0 && errno != EINVAL)
        fallaSistema();
}

QByteArray LeeBytes(const QString &ruta)
{
    compruebaNombre(ruta);
    const QByteArray r = QFile::encodeName(ruta);
    const LlamadasArchivo &l = llamadasArchivo;
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer. What the
    // descriptor is comes from the descriptor itself, so nothing can change in between.
    const Descriptor archivo(llama(l.abre, r.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (archivo.fd < 0) {
        const int codigo = codigoSistema();
        if (codigo == ELOOP)
            throw cicloDeEnlaces(Mensajes::AccionAbrir);
        struct stat info;
        if (codigo == ENXIO && ::stat(r.constData(), &info) == 0 && !S_ISREG(info.st_mode)) // a socket
            throw noEsArchivo(Mensajes::AccionAbrir, info.st_mode);
        throw ErrorDeArchivo(codigo);
    }
    struct stat info;
    if (llama(l.estadoDescriptor, archivo.fd, &info) != 0)
        fallaSistema();
    if (!S_ISREG(info.st_mode))
        throw noEsArchivo(Mensajes::AccionAbrir, info.st_mode);
    if (info.st_size > Limites::BytesArchivo)
        throw archivoDemasiadoGrande(QString::number(info.st_size));
    return leeHastaLimite(archivo.fd, qsizetype(info.st_size));
}


ErrorAplicacion ErrorDeArchivo(int codigo)
{
    switch (codigo) {
    case ENOENT:
    case ENOTDIR:
        return ErrorAplicacion(Mensajes::ArchivoNoEncontrado);
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
    case ELOOP:
        return ErrorAplicacion(Mensajes::NombreInvalido);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ErrorAplicacion(Mensajes::AccesoDenegado);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorAplicacion(Mensajes::DiscoLleno);
    default:
        return ErrorAplicacion(Mensajes::ErrorDeEntradaSalida.arg(codigo));
    }
}

namespace {
int codigoSimulado = 0;
bool mitadEscrita = false;
std::optional<LlamadasArchivo> llamadasSinFallo;

// The first write takes half of what it is given; the next fails: a disk that fills partway.
ssize_t escribeHastaLlenar(int fd, const void *datos, size_t cuantos)
{
    if (!mitadEscrita && cuantos > 1) {
        mitadEscrita = true;
        return llamadasSinFallo->escribe(fd, datos, cuantos / 2);
    }
    errno = codigoSimulado;
    return -1;
}
} // namespace

SimulaFalloEscritura::SimulaFalloEscritura(int codigo)
{
    codigoSimulado = codigo;
    mitadEscrita = false;
    llamadasSinFallo = llamadasArchivo;
    llamadasArchivo.escribe = escribeHastaLlenar;
}

SimulaFalloEscritura::~SimulaFalloEscritura()
{
    llamadasArchivo = *llamadasSinFallo;
    llamadasSinFallo.reset();
}
