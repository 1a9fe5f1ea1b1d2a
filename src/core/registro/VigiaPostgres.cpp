/*
 * Runs one watcher thread that sleeps until a statement starts, then waits for its end or the
 * limit. On the limit it shuts the connection's socket down, which frees the call blocked in
 * libpq. The thread running statements and the watcher share the flags, the counter and the socket
 * under one mutex, and wake each other through one condition variable. Until vigila has found a
 * socket, a limit that passes cuts nothing off.
 */
#include "core/registro/VigiaPostgres.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <chrono>
#include <dlfcn.h>
#include <sys/socket.h>

namespace {
// libpq's PQsocket, from the library the Qt driver already loaded (never loaded here).
int socketDe(void *pgconn)
{
    // Resolved once and kept, a null result too, so the first call must come after the driver has
    // loaded libpq; vigila calls it only with a PGconn handle in hand.
    static const auto pqSocket = [] {
        void *libpq = ::dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        return libpq ? reinterpret_cast<int (*)(const void *)>(::dlsym(libpq, "PQsocket")) : nullptr;
    }();
    return pqSocket && pgconn ? pqSocket(pgconn) : -1;
}
} // namespace

// hilo_ is the last member declared, so the mutex, the flags and the counter exist before the
// thread that reads them starts.
VigiaPostgres::VigiaPostgres(int segundos) : segundos_(segundos), hilo_([this] { espera(); }) {}

VigiaPostgres::~VigiaPostgres()
{
    {
        std::lock_guard<std::mutex> l(m_);
        fin_ = true;
    }
    cambio_.notify_all();
    hilo_.join();
}

void VigiaPostgres::vigila(const QSqlDatabase &conexion)
{
    const QVariant manejador = conexion.driver()->handle();
    int socket = -1;
    // libpq's PGconn, as the driver names the type of its handle.
    if (manejador.isValid()
        && (qstrcmp(manejador.typeName(), "PGconn*") == 0 || qstrcmp(manejador.typeName(), "pg_conn*") == 0))
        socket = socketDe(*static_cast<void *const *>(manejador.data()));
    std::lock_guard<std::mutex> l(m_);
    socket_ = socket;
}

void VigiaPostgres::empieza()
{
    {
        std::lock_guard<std::mutex> l(m_);
        enCurso_ = true;
        ++vez_;
    }
    cambio_.notify_all();
}

void VigiaPostgres::termina()
{
    {
        std::lock_guard<std::mutex> l(m_);
        enCurso_ = false;
    }
    cambio_.notify_all();
}

bool VigiaPostgres::vencido() const
{
    std::lock_guard<std::mutex> l(m_);
    return vencido_;
}

void VigiaPostgres::espera()
{
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cambio_.wait(l, [&] { return fin_ || enCurso_; });
        if (fin_)
            return;
        // If one statement ends and the next starts before this thread wakes, enCurso_ is true
        // again; the changed vez_ still ends the wait, and the next statement gets its full limit.
        const unsigned long vez = vez_;
        const bool termino = cambio_.wait_for(l, std::chrono::seconds(segundos_),
                                              [&] { return fin_ || !enCurso_ || vez_ != vez; });
        if (fin_)
            return;
        if (!termino && socket_ >= 0) {
            // The answer never came: the waiting call returns with the socket shut.
            ::shutdown(socket_, SHUT_RDWR);
            vencido_ = true;
            // Sends the loop back to sleep until the next empieza, or the same statement would be
            // timed again.
            enCurso_ = false;
        }
    }
}
