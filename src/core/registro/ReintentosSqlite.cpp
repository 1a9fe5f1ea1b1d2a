/*
 * Registers a copy of SQLite's default file layer as the new default, in which each open file is a
 * thin shell passing its calls to the real file behind it. xOpen builds the shell and picks the
 * method table that matches the real file's version; after that SQLite reaches the system's file
 * through the forwarding functions here. Only xSync adds behaviour of its own. The globals are
 * filled once by InstalaReintentosSqlite, before any file can be opened through the layer.
 */
#include "core/registro/ReintentosSqlite.h"

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <sqlite3.h>

namespace {
// How many times one sync is made again before its failure stands.
constexpr int Reintentos = 100;

sqlite3_vfs *sistema = nullptr; // the layer this one wraps
// SQLite keeps the pointer it is given at registration, so this must live as long as the program.
sqlite3_vfs propia;

// A file of this layer: the methods SQLite calls, then the system layer's own file.
struct Archivo {
    // Must stay first: SQLite holds a plain sqlite3_file pointer, which real() casts back to
    // Archivo.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<Archivo *>(f)->real; }

int xClose(sqlite3_file *f)
{
    sqlite3_file *r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file *f, void *d, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), d, n, o); }
int xWrite(sqlite3_file *f, const void *d, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), d, n, o); }
int xTruncate(sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
int xSync(sqlite3_file *f, int opciones)
{
    for (int i = 0;; ++i) {
        // Cleared so that an EINTR left by an earlier call is not taken for this sync's.
        errno = 0;
        const int rc = real(f)->pMethods->xSync(real(f), opciones);
        // The low byte is the primary code, so SQLITE_IOERR_FSYNC (1034) counts as SQLITE_IOERR
        // (10). i starts at 0 and stops at 100: at most 101 syncs, the last one's result standing.
        if ((rc & 0xff) != SQLITE_IOERR || errno != EINTR || i == Reintentos)
            return rc;
    }
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); }
int xLock(sqlite3_file *f, int n) { return real(f)->pMethods->xLock(real(f), n); }
int xUnlock(sqlite3_file *f, int n) { return real(f)->pMethods->xUnlock(real(f), n); }
int xCheckReservedLock(sqlite3_file *f, int *n) { return real(f)->pMethods->xCheckReservedLock(real(f), n); }
int xFileControl(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file *f, int i, int n, int e, void volatile **p) { return real(f)->pMethods->xShmMap(real(f), i, n, e, p); }
int xShmLock(sqlite3_file *f, int o, int n, int b) { return real(f)->pMethods->xShmLock(real(f), o, n, b); }
void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file *f, int b) { return real(f)->pMethods->xShmUnmap(real(f), b); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// One table per version the system layer's files may have, each offering what it offers.
sqlite3_io_methods metodos[3];

void preparaMetodos()
{
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods &m = metodos[v - 1];
        m = {v,       xClose,     xRead,     xWrite,       xTruncate,  xSync,    xFileSize,
             xLock,   xUnlock,    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
             nullptr, nullptr,    nullptr,   nullptr,      nullptr,    nullptr};
        // SQLite decides by iVersion which of these it may call, so a table must not offer more
        // than the real file has.
        if (v >= 2) {
            m.xShmMap = xShmMap;
            m.xShmLock = xShmLock;
            m.xShmBarrier = xShmBarrier;
            m.xShmUnmap = xShmUnmap;
        }
        if (v >= 3) {
            m.xFetch = xFetch;
            m.xUnfetch = xUnfetch;
        }
    }
}

int xOpen(sqlite3_vfs *, const char *nombre, sqlite3_file *f, int opciones, int *abiertas)
{
    Archivo *a = reinterpret_cast<Archivo *>(f);
    // The real file lies in the same allocation, right behind the shell; szOsFile below asks for
    // that room.
    a->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + sizeof(Archivo));
    a->real->pMethods = nullptr;
    f->pMethods = nullptr;
    const int rc = sistema->xOpen(sistema, nombre, a->real, opciones, abiertas);
    // SQLite closes a file whose pMethods is set even when its open failed, so the shell gets
    // methods exactly when the real file has them.
    if (a->real->pMethods) {
        const int v = a->real->pMethods->iVersion;
        // Clamped to the tables there are: version 0 takes metodos[0], version 4 takes metodos[2].
        f->pMethods = &metodos[(v < 1 ? 1 : v > 3 ? 3 : v) - 1];
    }
    return rc;
}
} // namespace

void InstalaReintentosSqlite()
{
    static std::once_flag una;
    std::call_once(una, [] {
        sistema = sqlite3_vfs_find(nullptr);
        if (!sistema)
            return;
        preparaMetodos();
        // The copy keeps the system layer's other functions and its private data, so only opening
        // differs.
        propia = *sistema;
        propia.pNext = nullptr;
        propia.zName = "estabilidad-reintentos";
        propia.szOsFile = int(sizeof(Archivo)) + sistema->szOsFile;
        propia.xOpen = xOpen;
        sqlite3_vfs_register(&propia, 1);
    });
}
