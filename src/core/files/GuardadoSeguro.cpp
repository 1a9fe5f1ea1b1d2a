#include "core/files/GuardadoSeguro.h"
#include "core/comun/Textos.h"
#include "core/files/LlamadasArchivo.h"
#include "core/files/RutasArchivo.h"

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

// One step of the table with errno cleared, so that a failure reports its own code; a
// call the system interrupted is made again. Not for close, which frees the
// descriptor even when interrupted.
template <typename F, typename... A>
auto llama(F funcion, A... argumentos)
{
    for (;;) {
        errno = 0;
        const auto resultado = funcion(argumentos...);
        if (resultado < 0 && errno == EINTR)
            continue;
        return resultado;
    }
}

void compruebaNombre(const QString &ruta)
{
    if (ruta.isEmpty() || ruta.contains(QChar(0)) || QFileInfo(ruta).fileName().isEmpty())
        throw ErrorDeArchivo(EINVAL);
}

const QString &nombreDe(ObjetoGuardado objeto)
{
    return objeto == ObjetoGuardado::Estudio ? Mensajes::ObjetoEstudio : Mensajes::ObjetoArchivo;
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
ErrorAplicacion noEsArchivo(const QString &accion, ObjetoGuardado objeto, mode_t modo)
{
    return ErrorAplicacion(Mensajes::NoEsArchivo.arg(accion, nombreDe(objeto), claseDe(modo)));
}

ErrorAplicacion cicloDeEnlaces(const QString &accion, ObjetoGuardado objeto)
{
    return ErrorAplicacion(Mensajes::CicloDeEnlaces.arg(accion, nombreDe(objeto)));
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
    QByteArray nombre;               // within carpeta
    std::optional<struct stat> info; // the old file's status; none for a new file
};

Destino partesDe(const QByteArray &ruta, const std::optional<struct stat> &info)
{
    const qsizetype barra = ruta.lastIndexOf('/');
    if (barra < 0)
        return {QByteArrayLiteral("."), ruta, info};
    return {barra == 0 ? QByteArrayLiteral("/") : ruta.left(barra), ruta.mid(barra + 1), info};
}

Destino resuelveDestino(const QByteArray &ruta, ObjetoGuardado objeto)
{
    const LlamadasArchivo &l = llamadasArchivo;
    struct stat info;
    if (llama(l.estado, ruta.constData(), &info) != 0) {
        const int codigo = codigoSistema();
        if (codigo == ELOOP)
            throw cicloDeEnlaces(Mensajes::AccionGuardar, objeto);
        if (codigo != ENOENT)
            throw ErrorDeArchivo(codigo);
        // Nothing there: a new file, unless the name is a link that leads nowhere.
        struct stat enlace;
        if (llama(l.estadoEnlace, ruta.constData(), &enlace) == 0) {
            if (S_ISLNK(enlace.st_mode))
                throw ErrorAplicacion(Mensajes::EnlaceRoto.arg(nombreDe(objeto)));
        } else if (errno != ENOENT && errno != ENOTDIR) {
            fallaSistema(); // a missing folder is reported when the folder is checked
        }
        return partesDe(ruta, std::nullopt);
    }
    if (!S_ISREG(info.st_mode))
        throw noEsArchivo(Mensajes::AccionGuardar, objeto, info.st_mode);
    struct stat enlace;
    if (llama(l.estadoEnlace, ruta.constData(), &enlace) != 0)
        fallaSistema();
    if (!S_ISLNK(enlace.st_mode))
        return partesDe(ruta, info);
    char *real = ::realpath(ruta.constData(), nullptr);
    if (!real)
        fallaSistema();
    const QByteArray final(real);
    std::free(real);
    return partesDe(final, info);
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

bool mismoArchivo(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Regular files of the target's temporary pattern that no running save holds: left by
// a save that never ended (killed, power cut). A live save holds an exclusive lock on
// its temporary file from just after creating it until it is renamed or removed, so a
// file that cannot be locked now is someone's work in progress and stays. One that
// cannot go does not stop the save.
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
        const Descriptor resto(::openat(carpeta, nombre.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat abierto, ahora;
        if (resto.fd < 0 || ::fstat(resto.fd, &abierto) != 0 || !S_ISREG(abierto.st_mode)
            || ::flock(resto.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the file locked: not renamed into place meanwhile by the save that held it.
        if (::fstatat(carpeta, nombre.constData(), &ahora, AT_SYMLINK_NOFOLLOW) == 0 && mismoArchivo(abierto, ahora))
            ::unlinkat(carpeta, nombre.constData(), 0);
    }
}

// The folder and temporary file of one save: what is still open or named when the
// save stops is closed and removed, the name before the lock is let go.
struct Temporal {
    int carpeta = -1;
    int fd = -1;
    int cerrojo = -1; // a second opening of the file, whose lock outlives closing fd
    QByteArray nombre;
    Temporal() = default;
    ~Temporal()
    {
        if (fd >= 0)
            ::close(fd);
        if (!nombre.isEmpty())
            ::unlinkat(carpeta, nombre.constData(), 0);
        suelta();
        if (carpeta >= 0)
            ::close(carpeta);
    }
    void suelta()
    {
        if (cerrojo >= 0)
            ::close(cerrojo);
        cerrojo = -1;
    }
    Temporal(const Temporal &) = delete;
    Temporal &operator=(const Temporal &) = delete;
};

// The temporary file of the save whose hook is running on this thread: that save is
// the caller's own, not one running beside it.
thread_local const QByteArray *temporalPropio = nullptr;

// Errors of a lock that the file system or the file's permissions do not allow: the
// save goes on without it (and no clean-up can take such a file either).
bool sinCerrojoPosible(int codigo)
{
    return codigo == EACCES || codigo == EPERM || codigo == ENOLCK || codigo == EOPNOTSUPP || codigo == EINVAL;
}

// Creates the temporary file and takes its lock. False when the name is taken, or when
// a clean-up got to the new file first (it holds the lock, or has removed the file):
// that name is left to it.
bool creaTemporal(Temporal &t, const QByteArray &nombre, mode_t modo)
{
    const LlamadasArchivo &l = llamadasArchivo;
    t.fd = llama(l.creaEn, t.carpeta, nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (t.fd < 0) {
        if (errno != EEXIST)
            fallaSistema();
        return false;
    }
    t.nombre = nombre;
    t.cerrojo = llama(l.creaEn, t.carpeta, nombre.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, mode_t(0));
    if (t.cerrojo < 0) {
        const int codigo = codigoSistema();
        if (sinCerrojoPosible(codigo))
            return true;
        if (codigo != ENOENT) // ENOENT: a clean-up took the unlocked file away
            fallaSistema();
    } else if (llama(l.bloquea, t.cerrojo, LOCK_EX | LOCK_NB) != 0) {
        const int codigo = codigoSistema();
        if (sinCerrojoPosible(codigo)) {
            t.suelta();
            return true;
        }
        if (codigo != EWOULDBLOCK)
            fallaSistema();
    } else {
        struct stat info;
        if (llama(l.estadoDescriptor, t.cerrojo, &info) != 0)
            fallaSistema();
        if (info.st_nlink > 0)
            return true;
    }
    ::close(t.fd);
    t.fd = -1;
    t.suelta();
    t.nombre.clear();
    return false;
}

// Keeps the old file's owner and group where the process may give them: the owner
// takes root; an ordinary account may keep a group it belongs to.
void conservaDueno(int fd, const struct stat &anterior)
{
    const LlamadasArchivo &l = llamadasArchivo;
    if (llama(l.cambiaDueno, fd, anterior.st_uid, anterior.st_gid) == 0)
        return;
    if (errno == EPERM && llama(l.cambiaDueno, fd, uid_t(-1), anterior.st_gid) == 0)
        return;
    if (errno != EPERM && errno != EINVAL) // EINVAL: an id this system does not map
        fallaSistema();
}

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

QString GuardaBytes(const QByteArray &bytes, const QString &ruta, ObjetoGuardado objeto,
                    const std::function<void()> &antesDeReemplazar)
{
    compruebaNombre(ruta);
    const LlamadasArchivo &l = llamadasArchivo;
    const Destino destino = resuelveDestino(RutaEnBytes(ruta), objeto);
    if (destino.info)
        compruebaEscritura(destino.carpeta + '/' + destino.nombre, destino.info->st_mode);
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
    const mode_t modoInicial = destino.info ? S_IRUSR | S_IWUSR : 0666;
    for (int intento = 1; !creaTemporal(t, nombreTemporal(prefijo), modoInicial); ++intento)
        if (intento == 100)
            throw ErrorDeArchivo(EEXIST);
    EscribeTodo(t.fd, bytes);
    if (destino.info) {
        conservaDueno(t.fd, *destino.info); // before the mode: a new owner clears set-id bits
        if (llama(l.cambiaModo, t.fd, mode_t(destino.info->st_mode & 07777)) != 0)
            fallaSistema();
    }
    if (llama(l.sincroniza, t.fd) != 0) // data and permissions on disk before the rename
        fallaSistema();
    errno = 0;
    const int cerrado = l.cierra(t.fd);
    t.fd = -1; // closed even when close fails
    if (cerrado != 0 && errno != EINTR) // interrupted: closed all the same, the data synced
        fallaSistema();
    if (antesDeReemplazar) {
        const QByteArray propio = destino.carpeta + '/' + t.nombre;
        temporalPropio = &propio;
        try {
            antesDeReemplazar();
        } catch (...) {
            temporalPropio = nullptr;
            throw;
        }
        temporalPropio = nullptr;
    }
    if (llama(l.renombra, t.carpeta, t.nombre.constData(), t.carpeta, destino.nombre.constData()) != 0)
        fallaSistema();
    t.nombre.clear(); // it is the target now
    // The rename lasts only once the folder is on disk; EINVAL: a file system that
    // cannot sync a folder. The new file stands either way: no failure, but a warning.
    if (llama(l.sincronizaCarpeta, t.carpeta) != 0 && errno != EINVAL)
        return Mensajes::GuardadoSinConfirmar.arg(nombreDe(objeto), ErrorDeArchivo(codigoSistema()).mensaje());
    return {};
}

bool GuardadoEnCurso(const QString &ruta)
{
    Destino destino;
    try {
        compruebaNombre(ruta);
        destino = resuelveDestino(RutaEnBytes(ruta), ObjetoGuardado::Estudio);
    } catch (const ErrorAplicacion &) {
        return false; // nothing a save could write to
    }
    const Descriptor carpeta(::open(destino.carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (carpeta.fd < 0)
        return false;
    const QByteArray prefijo = prefijoTemporal(destino.nombre);
    const int fd = ::dup(carpeta.fd);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    QList<QByteArray> temporales;
    while (const dirent *e = ::readdir(dir))
        if (esTemporal(QByteArray(e->d_name), prefijo))
            temporales.append(QByteArray(e->d_name));
    ::closedir(dir);
    for (const QByteArray &nombre : std::as_const(temporales)) {
        if (temporalPropio && *temporalPropio == destino.carpeta + '/' + nombre)
            continue;
        const Descriptor t(::openat(carpeta.fd, nombre.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (t.fd < 0) {
            if (errno == ENOENT)
                continue; // gone meanwhile: renamed into place or cleaned up
            return true;
        }
        // A live save holds its temporary file locked until it is renamed or removed.
        if (::flock(t.fd, LOCK_SH | LOCK_NB) != 0)
            return true;
        ::flock(t.fd, LOCK_UN);
    }
    return false;
}

QByteArray LeeBytes(const QString &ruta)
{
    compruebaNombre(ruta);
    const QByteArray r = RutaEnBytes(ruta);
    const LlamadasArchivo &l = llamadasArchivo;
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer. What the
    // descriptor is comes from the descriptor itself, so nothing can change in between.
    const Descriptor archivo(llama(l.abre, r.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (archivo.fd < 0) {
        const int codigo = codigoSistema();
        if (codigo == ELOOP)
            throw cicloDeEnlaces(Mensajes::AccionAbrir, ObjetoGuardado::Estudio);
        struct stat info;
        if (codigo == ENXIO && ::stat(r.constData(), &info) == 0 && !S_ISREG(info.st_mode)) // a socket
            throw noEsArchivo(Mensajes::AccionAbrir, ObjetoGuardado::Estudio, info.st_mode);
        throw ErrorDeArchivo(codigo);
    }
    struct stat info;
    if (llama(l.estadoDescriptor, archivo.fd, &info) != 0)
        fallaSistema();
    if (!S_ISREG(info.st_mode))
        throw noEsArchivo(Mensajes::AccionAbrir, ObjetoGuardado::Estudio, info.st_mode);
    if (info.st_size > Limites::BytesArchivo)
        throw archivoDemasiadoGrande(QString::number(info.st_size));
    return leeHastaLimite(archivo.fd, qsizetype(info.st_size));
}

void EscribeTodo(int fd, const QByteArray &bytes)
{
    // Every byte, through short writes: nothing is buffered above the system.
    for (qsizetype hechos = 0; hechos < bytes.size();) {
        const ssize_t n = llama(llamadasArchivo.escribe, fd, static_cast<const void *>(bytes.constData() + hechos),
                                size_t(bytes.size() - hechos));
        if (n <= 0)
            fallaSistema();
        hechos += n;
    }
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
